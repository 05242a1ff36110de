// The delay-time glide rests once it has arrived; the rest must not change a
// single sample of the glide.
#include "engine/Zentavo_DelayProcBase.h"

#include <gtest/gtest.h>

#include <utility>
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

TEST (DelayTimeGlide, BothChannelsAtOnceEqualEachChannelOnItsOwn)
{
    // Left and right targets that move at different times, so that one side
    // rests while the other glides, and both glide at once.
    const std::pair<float, float> targets[] { { 0.3f, 0.3f }, { 0.75f, 0.3f }, { 0.75f, 0.031f }, { 2.9f, 3.9f },
                                              { 2.9f, 3.9f }, { 0.1f, 0.1f } };
    constexpr int block = 200;
    constexpr int blocksPerTarget = 700;   // about 3 s at 48 kHz: some arrive, some do not

    GlideProbe::TimeSmoother both, single;
    for (auto* s : { &both, &single })
    {
        s->setup (48000.0, 1.0, 1.4);
        s->jumpTo (0, 0.5f);
        s->jumpTo (1, 0.2f);
    }

    std::vector<float> left (block), right (block), expectedLeft (block), expectedRight (block);
    int movedBlocks[2] {};

    for (auto [leftTarget, rightTarget] : targets)
    {
        for (int n = 0; n < blocksPerTarget; ++n)
        {
            // Lengths that leave 0 to 3 samples after the last group of four.
            const auto length = block - n % 4;
            bool moved[2] {};
            both.glideBoth (left.data(), right.data(), leftTarget, rightTarget, length, moved);
            const bool expectedMoved[2] { single.glideTo (expectedLeft.data(), 0, leftTarget, length),
                                          single.glideTo (expectedRight.data(), 1, rightTarget, length) };

            for (int c = 0; c < 2; ++c)
            {
                ASSERT_EQ (moved[c], expectedMoved[c]) << "channel " << c << ", block " << n;
                ASSERT_EQ (both.low1[c], single.low1[c]);
                ASSERT_EQ (both.low2[c], single.low2[c]);
                movedBlocks[c] += moved[c] ? 1 : 0;
            }

            for (int i = 0; i < length; ++i)
            {
                ASSERT_EQ (left[(size_t) i], expectedLeft[(size_t) i]) << "left, block " << n << ", sample " << i;
                ASSERT_EQ (right[(size_t) i], expectedRight[(size_t) i]) << "right, block " << n << ", sample " << i;
            }
        }
    }

    // Both sides spent blocks gliding and blocks at rest.
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_GT (movedBlocks[c], blocksPerTarget);
        EXPECT_LT (movedBlocks[c], (int) std::size (targets) * blocksPerTarget);
    }
}

TEST (DelayTimeGlide, EveryTimeLiesBetweenTheBoundsTakenBeforeTheBlock)
{
    // Targets that jump both ways, at the lowest rate (the largest step per
    // sample) and a usual one, in blocks long enough for a stage to cross the
    // other: a bound that missed one side would show within the first moves.
    const std::pair<float, float> targets[] { { 0.3f, 0.3f }, { 3.9f, 0.021f }, { 0.021f, 3.9f }, { 0.5f, 0.5001f },
                                              { 0.5f, 0.4999f }, { 2.0f, 2.0f } };

    for (const auto rate : { 1000.0, 48000.0 })
    {
        GlideProbe::TimeSmoother glide;
        glide.setup (rate, 1.0, 1.4);
        glide.jumpTo (0, 1.0f);
        glide.jumpTo (1, 0.05f);
        std::vector<float> times[2] { std::vector<float> (300), std::vector<float> (300) };
        int blocksOnABound = 0;

        for (auto [leftTarget, rightTarget] : targets)
        {
            for (int n = 0; n < 200; ++n)
            {
                const float target[2] { leftTarget, rightTarget };
                float lowest[2], highest[2];
                for (int c = 0; c < 2; ++c)
                {
                    lowest[c] = glide.lowestTowards (c, target[c]);
                    highest[c] = glide.highestTowards (c, target[c]);
                }

                const auto length = 300 - n % 4;
                bool moved[2] {};
                glide.glideBoth (times[0].data(), times[1].data(), leftTarget, rightTarget, length, moved);

                for (int c = 0; c < 2; ++c)
                {
                    auto low = times[c][0], high = times[c][0];
                    for (int i = 0; i < length; ++i)
                    {
                        low = juce::jmin (low, times[c][(size_t) i]);
                        high = juce::jmax (high, times[c][(size_t) i]);
                    }

                    ASSERT_LE (lowest[c], low) << rate << " Hz, channel " << c << ", block " << n;
                    ASSERT_GE (highest[c], high) << rate << " Hz, channel " << c << ", block " << n;
                    blocksOnABound += (low == lowest[c] || high == highest[c]) ? 1 : 0;
                }
            }
        }

        EXPECT_GT (blocksOnABound, 0) << "the bounds are tight where a block reaches them";
    }
}
}
