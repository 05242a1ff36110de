// The delay-time glide rests once it has arrived; the rest must not change a
// single sample of the glide.
#include "engine/Zentavo_DelayProcBase.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct GlideProbe : Zentavo_DelayProcBase
{
    using Zentavo_DelayProcBase::TimeSmoother;
};

TEST (DelayTimeGlide, RestingOnTheTargetChangesNoSample)
{
    // Targets that jump, including back to where it came from, held long
    // enough for the glide to arrive and rest in between.
    const float targets[] { 0.3f, 0.75f, 0.3f, 0.3f, 2.9f, 0.031f, 0.5f };
    constexpr int block = 256;
    constexpr int blocksPerTarget = 1500;   // 8 s at 48 kHz

    GlideProbe::TimeSmoother resting, plain;
    resting.setup (48000.0, 1.0, 1.4);
    plain.setup (48000.0, 1.0, 1.4);

    for (int ch = 0; ch < 2; ++ch)
    {
        resting.jumpTo (ch, 0.1f);
        plain.jumpTo (ch, 0.1f);
    }

    std::vector<float> a (block), b (block);
    auto restedBlocks = 0;

    for (auto target : targets)
    {
        for (int n = 0; n < blocksPerTarget; ++n)
        {
            const auto wasResting = resting.low1[1] == (double) target && resting.low2[1] == (double) target;
            restedBlocks += wasResting ? 1 : 0;

            resting.glideTo (a.data(), 1, target, block);
            std::fill (b.begin(), b.end(), target);
            plain.process (b.data(), 1, block);

            for (int i = 0; i < block; ++i)
                ASSERT_EQ (a[(size_t) i], b[(size_t) i]) << "target " << target << ", block " << n << ", sample " << i;
        }

        EXPECT_EQ (a.back(), target) << "arrives";
    }

    EXPECT_GT (restedBlocks, (int) std::size (targets) * blocksPerTarget / 4) << "the rest is reached";
}
}
