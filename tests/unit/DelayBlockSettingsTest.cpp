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

namespace
{
// What happens to an engine between blocks besides its settings.
enum class Event { none, reset, clear, prepareAtNewRate, monoBlock, sampleBySample, staged };

// Between two blocks with the same settings the engine may be reset,
// cleared, prepared again, fed a mono block or switched between its loop
// forms. Each must be taken up exactly as by an engine that works its
// settings out in every block.
TEST (DelayBlockSettingsAtRest, EventsBetweenQuietBlocksAreTakenUp)
{
    constexpr int block = 64;
    DelayTestRig quiet (48000.0, block), busy (48000.0, block);

    for (auto* rig : { &quiet, &busy })
    {
        for (const auto& [id, value] : linked)
            rig->set (id, value);
        rig->set ("simpl_timerng", 0.0f);   // echoes about 60 ms apart, heard between the events
        rig->set ("simpl_timel", 0.3f);
    }

    // Each event comes once both engines have long been at rest.
    const std::vector<std::pair<int, Event>> events { { 100, Event::reset }, { 200, Event::clear },
                                                      { 300, Event::prepareAtNewRate }, { 400, Event::monoBlock },
                                                      { 500, Event::sampleBySample }, { 600, Event::staged } };
    constexpr int numBlocks = 700;
    const auto length = numBlocks * block;
    auto input = quiet.silence (length);
    juce::Random random (5);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            if ((i / 600) % 4 == 0)
                input.setSample (ch, i, random.nextFloat() * 1.2f - 0.6f);

    std::vector<juce::AudioBuffer<float>> outputs (2, input);
    DelayTestRig* rigs[] { &quiet, &busy };
    auto nonZero = 0;

    for (int b = 0; b < numBlocks; ++b)
    {
        auto event = Event::none;
        for (const auto& [at, e] : events)
            if (at == b)
                event = e;

        busy.set ("simpl_timer", b % 2 == 0 ? 0.25f : 0.75f);

        for (int r = 0; r < 2; ++r)
        {
            auto& engine = rigs[r]->engine;

            switch (event)
            {
                case Event::reset:            engine.reset(); break;
                case Event::clear:            rigs[r]->params.clearRequested = true; break;
                case Event::prepareAtNewRate: engine.prepare ({ 44100.0, (juce::uint32) block, 2 }); break;
                case Event::sampleBySample:   engine.setSampleBySampleLoop (true); break;
                case Event::staged:           engine.setSampleBySampleLoop (false); break;
                case Event::monoBlock:
                case Event::none:             break;
            }

            juce::dsp::AudioBlock<float> all (outputs[(size_t) r]);
            auto sub = all.getSubBlock ((size_t) (b * block), (size_t) block);
            if (event == Event::monoBlock)
                sub = sub.getSingleChannelBlock (0);
            engine.process (juce::dsp::ProcessContextReplacing<float> (sub));
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int i = b * block; i < (b + 1) * block; ++i)
            {
                ASSERT_EQ (outputs[0].getSample (ch, i), outputs[1].getSample (ch, i))
                    << "channel " << ch << ", block " << b << ", sample " << i;
                nonZero += outputs[0].getSample (ch, i) != 0.0f ? 1 : 0;
            }
    }

    EXPECT_GT (nonZero, length / 2) << "the echoes are heard";
}
}
