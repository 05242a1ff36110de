// A block whose settings have the same bits as the last block's skips working
// them out; it must sound exactly as a block that works them out again.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/unit/DelayTestRig.h"

namespace
{
using Settings = std::vector<std::pair<const char*, float>>;

struct ChangeCase
{
    const char* name;
    Settings start;                    // from the first block on
    Settings change;                   // at the change block
    float tempo = 0.0f;                // a tempo change at the change block, if above 0
    const char* unusedBefore;          // a setting the sound does not depend on, before the change
    const char* unusedAfter;           // and after it
};

void PrintTo (const ChangeCase& c, std::ostream* os) { *os << c.name; }

class DelayBlockSettings : public ::testing::TestWithParam<ChangeCase> {};

// `quiet` sees the settings under test and nothing else. `busy` also gets a
// setting moved every block that the sound does not depend on (the right
// time while the sides are linked, the offset while they are not), so it
// works every setting out again in every block. `unchanged` never sees the
// change: it shows that the change is heard at all.
TEST_P (DelayBlockSettings, AQuietBlockEqualsOneThatWorksItsSettingsOut)
{
    const auto& tc = GetParam();
    constexpr int block = 64;
    DelayTestRig quiet (48000.0, block), busy (48000.0, block), unchanged (48000.0, block);

    for (auto* rig : { &quiet, &busy, &unchanged })
        for (const auto& [id, value] : tc.start)
            rig->set (id, value);

    const auto length = quiet.seconds (1.2);
    const auto changeBlock = quiet.seconds (0.3) / block;
    auto input = quiet.silence (length);
    juce::Random random (9);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            if ((i / 2400) % 6 == 0)
                input.setSample (ch, i, random.nextFloat() * 1.2f - 0.6f);

    std::vector<juce::AudioBuffer<float>> outputs (3, input);
    DelayTestRig* rigs[] { &quiet, &busy, &unchanged };
    auto heard = false;

    for (int b = 0; b * block < length; ++b)
    {
        if (b == changeBlock)
        {
            // The setting moved so far may be heard from now on: it goes
            // back to the value the quiet engine has.
            const auto& q = quiet.params;
            busy.set (tc.unusedBefore, juce::String (tc.unusedBefore) == "simpl_timer" ? q.simplTimeR.load()
                                                                                       : q.simplOffset.load());

            for (auto* rig : { &quiet, &busy })
            {
                for (const auto& [id, value] : tc.change)
                    rig->set (id, value);
                if (tc.tempo > 0.0f)
                    rig->engine.setTempo (tc.tempo);
            }
        }

        busy.set (b < changeBlock ? tc.unusedBefore : tc.unusedAfter, b % 2 == 0 ? 0.25f : 0.75f);

        const auto n = juce::jmin (block, length - b * block);

        for (int r = 0; r < 3; ++r)
        {
            juce::dsp::AudioBlock<float> all (outputs[(size_t) r]);
            auto sub = all.getSubBlock ((size_t) (b * block), (size_t) n);
            rigs[r]->engine.process (juce::dsp::ProcessContextReplacing<float> (sub));
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int i = b * block; i < b * block + n; ++i)
            {
                ASSERT_EQ (outputs[0].getSample (ch, i), outputs[1].getSample (ch, i))
                    << "channel " << ch << ", block " << b << ", sample " << i;
                heard = heard || outputs[0].getSample (ch, i) != outputs[2].getSample (ch, i);
            }
    }

    EXPECT_TRUE (heard) << "the change is heard";
}

const Settings linked { { "simpl_fb", 0.7f }, { "simpl_xfb", 0.3f }, { "simpl_offst", 0.6f },
                        { "simpl_hp", 0.2f }, { "simpl_lp", 0.8f } };
const Settings unlinked { { "simpl_unlink", 1.0f }, { "simpl_fb", 0.7f }, { "simpl_timer", 0.3f } };
const Settings syncedLeft { { "simpl_timel_sync", 1.0f }, { "simpl_timel", 0.5f }, { "simpl_fb", 0.7f },
                            { "simpl_offst", 0.4f } };

INSTANTIATE_TEST_SUITE_P (Cases, DelayBlockSettings, ::testing::Values (
    ChangeCase { "LeftTime", linked, { { "simpl_timel", 0.3f } }, 0.0f, "simpl_timer", "simpl_timer" },
    ChangeCase { "Offset", linked, { { "simpl_offst", 0.8f } }, 0.0f, "simpl_timer", "simpl_timer" },
    ChangeCase { "Feedback", linked, { { "simpl_fb", 0.2f } }, 0.0f, "simpl_timer", "simpl_timer" },
    ChangeCase { "CrossFeedback", linked, { { "simpl_xfb", 0.9f } }, 0.0f, "simpl_timer", "simpl_timer" },
    ChangeCase { "HighPass", linked, { { "simpl_hp", 0.7f } }, 0.0f, "simpl_timer", "simpl_timer" },
    ChangeCase { "LowPass", linked, { { "simpl_lp", 0.2f } }, 0.0f, "simpl_timer", "simpl_timer" },
    ChangeCase { "FeedbackInvert", linked, { { "simpl_fbinv", 1.0f } }, 0.0f, "simpl_timer", "simpl_timer" },
    ChangeCase { "TimeRange", linked, { { "simpl_timerng", 2.0f } }, 0.0f, "simpl_timer", "simpl_timer" },
    ChangeCase { "LeftSync", linked, { { "simpl_timel_sync", 1.0f } }, 0.0f, "simpl_timer", "simpl_timer" },
    ChangeCase { "PingPong", linked, { { "simpl_pingpong", 1.0f } }, 0.0f, "simpl_timer", "simpl_timer" },
    ChangeCase { "Unlink", linked, { { "simpl_unlink", 1.0f } }, 0.0f, "simpl_timer", "simpl_offst" },
    ChangeCase { "Relink", unlinked, { { "simpl_unlink", 0.0f } }, 0.0f, "simpl_offst", "simpl_timer" },
    ChangeCase { "RightTime", unlinked, { { "simpl_timer", 0.8f } }, 0.0f, "simpl_offst", "simpl_offst" },
    ChangeCase { "RightSync", unlinked, { { "simpl_timer_sync", 1.0f } }, 0.0f, "simpl_offst", "simpl_offst" },
    ChangeCase { "Tempo", syncedLeft, {}, 90.0f, "simpl_timer", "simpl_timer" }),
    [] (const auto& info) { return std::string (info.param.name); });
}
