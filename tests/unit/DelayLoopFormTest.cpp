// The delay loop's fast forms against the plain ones: the loop filters' state
// recursion against the filter's exact arithmetic over every cutoff the loop
// can reach, and the staged stereo loop against the sample-by-sample loop.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <utility>
#include <vector>

#include "engine/OnePoleFilter.h"
#include "tests/unit/DelayTestRig.h"

namespace
{
// The loop's cutoff laws: high-pass 35 to 1400 Hz, low-pass 250 Hz up to
// 17 kHz or half the rate, exponential in the knob position.
float cutoffAt (float position, float lowest, float highest)
{
    return lowest * std::pow (highest / lowest, position);
}

struct FilterPair
{
    FilterPair (float rate, float highPassHz, float lowPassHz)
        : highPass (rate, highPassHz), lowPass (rate, lowPassHz) {}

    float exact (float x)    { return lowPass.processLowPass (0, highPass.processHighPass (0, x)); }
    float loopForm (float x) { return lowPass.processLowPassLoopForm (0, highPass.processHighPassLoopForm (0, x)); }

    OnePoleFilter highPass, lowPass;
};

TEST (DelayLoopForm, LoopFiltersFollowTheExactFormOverEveryReachableCutoff)
{
    // Full-scale noise after an impulse and a step: the slow high-pass states
    // carry large values for hundreds of samples, where rounding would add up.
    std::vector<float> input (24000);
    juce::Random random (5);
    for (auto& x : input)
        x = random.nextFloat() * 2.0f - 1.0f;
    input[0] = 1.0f;
    std::fill (input.begin() + 100, input.begin() + 4000, 1.0f);

    for (const auto rate : { 32000.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f })
    {
        const auto lowPassTop = juce::jmax (250.0f, juce::jmin (17000.0f, rate * 0.5f));
        double worst[2] {};

        // Each filter over its whole range, against the other at both ends
        // and in the middle, up to the 0.999999 position the engine allows.
        for (int step = 0; step <= 64; ++step)
        {
            const auto p = juce::jmin (0.999999f, (float) step / 64.0f);

            for (const auto other : { 0.0f, 0.5f, 0.999999f })
            {
                int swept = 0;
                for (const auto [hpPosition, lpPosition] : { std::pair { p, other }, std::pair { other, p } })
                {
                    auto& w = worst[swept++];
                    FilterPair exact (rate, cutoffAt (hpPosition, 35.0f, 1400.0f), cutoffAt (lpPosition, 250.0f, lowPassTop));
                    FilterPair fast = exact;

                    for (auto x : input)
                        w = juce::jmax (w, std::abs ((double) fast.loopForm (x) - (double) exact.exact (x)));
                }
            }
        }

        // The two forms round differently (each stalls within a few millionths
        // of a slowly moving input, the exact one too), so they part by that
        // much; a pass through the loop stays well inside the 1e-4 allowed
        // for echo levels.
        EXPECT_LT (worst[0], 2.5e-5) << rate << " Hz, high-pass swept";
        EXPECT_LT (worst[1], 2.5e-5) << rate << " Hz, low-pass swept";
    }
}

TEST (DelayLoopForm, CutoffLawFollowsTheExactLawOverTheWholeSweep)
{
    // The exact law in double precision: cutoff lowest x (highest / lowest)^p,
    // coefficient g / (1 + g) with g = tan (pi cutoff / rate), and 1 (the
    // filter passes everything) from half the rate on, where the tangent
    // would turn negative and then, past the rate itself, positive again.
    const auto exactCoefficient = [] (double hz, double rate)
    {
        const auto theta = juce::MathConstants<double>::pi * hz / rate;
        const auto g = std::tan (theta);
        return theta < juce::MathConstants<double>::halfPi ? g / (1.0 + g) : 1.0;
    };

    for (const auto rate : { 1000.0f, 32000.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f })
    {
        const std::pair<float, float> ranges[] { { 35.0f, 1400.0f }, { 250.0f, juce::jmax (250.0f, juce::jmin (17000.0f, rate * 0.5f)) } };

        for (const auto [lowest, highest] : ranges)
        {
            OnePoleCutoffLaw law;
            law.build (lowest, highest, rate);
            double worstCutoff = 0.0, worstCoefficient = 0.0;

            for (int step = 0; step <= 100000; ++step)
            {
                const auto p = (float) step / 100000.0f;
                const auto hz = (double) lowest * std::pow ((double) highest / (double) lowest, (double) p);
                const auto g = exactCoefficient (hz, (double) rate);

                worstCutoff = juce::jmax (worstCutoff, std::abs (law.cutoffAt (p) / hz - 1.0));
                worstCoefficient = juce::jmax (worstCoefficient, std::abs (law.coefficientAt (p) / g - 1.0));
            }

            // A relative coefficient error moves the loop's gain by no more
            // than itself: far inside the 1e-4 allowed for echo levels. Only a
            // range that runs past half the rate (the high-pass below 2.8 kHz
            // rates) has a kink where the law reaches 1, which a segment
            // straddles.
            const auto pastHalfTheRate = highest > rate * 0.5f;
            EXPECT_LT (worstCutoff, 5.0e-6) << rate << " Hz, range from " << lowest;
            EXPECT_LT (worstCoefficient, pastHalfTheRate ? 1.0e-3 : 5.0e-6) << rate << " Hz, range from " << lowest;
        }
    }
}

TEST (DelayLoopForm, FreeTimesEqualTheSharedConversion)
{
    // The engine takes the range ends' logarithms once; the times must still
    // be those the editor's read-outs show.
    for (int range = 0; range < 3; ++range)
    {
        for (const auto value : { 0.0f, 0.013f, 0.25f, 0.5f, 0.77f, 0.999f, 1.0f })
        {
            DelayTestRig rig;
            rig.set ("simpl_timerng", (float) range);
            rig.set ("simpl_timel", value);
            rig.render (rig.silence (64));

            const auto& r = Zentavo_SimpleDelayEngine::timeRanges[range];
            EXPECT_EQ (rig.engine.getLeftTargetTime(), Zentavo_SimpleDelayEngine::delayTimeFromNormalised (value, r.minimum, r.maximum))
                << "range " << range << ", value " << value;
        }
    }
}

//==============================================================================
struct LoopCase
{
    const char* name;
    double rate;
    int maxBlock, hostBlock;
    std::vector<std::pair<const char*, float>> settings;
    std::vector<std::pair<const char*, float>> laterSettings;   // halfway through: a glide
    float laterTempo = 0.0f;
    double seconds = 3.0;
};

void PrintTo (const LoopCase& c, std::ostream* os) { *os << c.name; }

class StagedDelayLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P (StagedDelayLoop, EqualsTheSampleBySampleLoopBitForBit)
{
    const auto& tc = GetParam();
    DelayTestRig staged (tc.rate, tc.maxBlock), plain (tc.rate, tc.maxBlock);
    plain.engine.setSampleBySampleLoop (true);

    for (auto* rig : { &staged, &plain })
        for (const auto& [id, value] : tc.settings)
            rig->set (id, value);

    // Noise bursts with silence between them, so echoes and their feedback
    // run through both the loud and the decaying parts of the loop.
    const auto length = (int) (tc.rate * tc.seconds);
    auto input = staged.silence (length);
    juce::Random random (3);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            if ((i / (int) (tc.rate * 0.05)) % 7 == 0)
                input.setSample (ch, i, random.nextFloat() * 1.6f - 0.8f);

    const auto half = length / 2;
    juce::AudioBuffer<float> first (2, half), second (2, length - half);
    for (int ch = 0; ch < 2; ++ch)
    {
        first.copyFrom (ch, 0, input, ch, 0, half);
        second.copyFrom (ch, 0, input, ch, half, length - half);
    }

    std::vector<juce::AudioBuffer<float>> outputs;

    for (auto* rig : { &staged, &plain })
    {
        auto a = rig->render (first, tc.hostBlock);

        for (const auto& [id, value] : tc.laterSettings)
            rig->set (id, value);
        if (tc.laterTempo > 0.0f)
            rig->engine.setTempo (tc.laterTempo);

        auto b = rig->render (second, tc.hostBlock);

        juce::AudioBuffer<float> all (2, length);
        for (int ch = 0; ch < 2; ++ch)
        {
            all.copyFrom (ch, 0, a, ch, 0, half);
            all.copyFrom (ch, half, b, ch, 0, length - half);
        }
        outputs.push_back (std::move (all));
    }

    ASSERT_GT (peakMagnitude (outputs[1], 0, 0, length), 0.01f) << "the echoes come through";

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            ASSERT_EQ (outputs[0].getSample (ch, i), outputs[1].getSample (ch, i)) << "channel " << ch << ", sample " << i;
}

INSTANTIATE_TEST_SUITE_P (Cases, StagedDelayLoop, ::testing::Values (
    LoopCase { "Defaults", 48000.0, 512, 512, {}, {} },
    LoopCase { "FeedbackAndFiltersOddBlocks", 48000.0, 512, 37,
               { { "simpl_fb", 0.9f }, { "simpl_xfb", 0.4f }, { "simpl_hp", 0.3f }, { "simpl_lp", 0.6f } }, {} },
    LoopCase { "SaturatingFullFeedback", 44100.0, 256, 256,
               { { "simpl_fb", 1.0f }, { "simpl_xfb", 1.0f }, { "simpl_hp", 0.0f }, { "simpl_lp", 1.0f } }, {} },
    LoopCase { "PingPongInverted", 48000.0, 512, 100,
               { { "simpl_pingpong", 1.0f }, { "simpl_fbinv", 1.0f }, { "simpl_offst", 0.2f }, { "simpl_fb", 0.8f } }, {} },
    LoopCase { "UnlinkedTimes", 96000.0, 1024, 1024,
               { { "simpl_unlink", 1.0f }, { "simpl_timel", 0.1f }, { "simpl_timer", 0.9f }, { "simpl_fb", 0.7f } }, {} },
    // Delays shorter than the block: the loop must go in pieces no longer
    // than the shortest delay.
    LoopCase { "DelaysShorterThanTheBlock", 1000.0, 512, 512,
               { { "simpl_timerng", 0.0f }, { "simpl_timel", 0.0f }, { "simpl_offst", 0.0f }, { "simpl_fb", 0.9f } }, {} },
    LoopCase { "LongestTimesAtTheRingEnd", 1000.0, 512, 500,
               { { "simpl_timel_sync", 1.0f }, { "simpl_timel", 1.0f }, { "simpl_offst", 1.0f }, { "simpl_fb", 0.9f } }, {},
               0.0f, 12.0 },
    LoopCase { "HostBlocksLongerThanPrepared", 48000.0, 64, 1000,
               { { "simpl_fb", 0.8f }, { "simpl_offst", 0.7f } }, {} },
    // Gliding times: each sample reads at its own position.
    LoopCase { "GlideOfBothTimes", 48000.0, 512, 256,
               { { "simpl_fb", 0.7f }, { "simpl_xfb", 0.3f }, { "simpl_offst", 0.8f } },
               { { "simpl_timel", 0.05f }, { "simpl_offst", 0.1f } } },
    LoopCase { "GlideWhileBothSidesShareOneTime", 48000.0, 512, 61,
               { { "simpl_fb", 0.7f }, { "simpl_pingpong", 1.0f } }, { { "simpl_timel", 0.95f } } },
    LoopCase { "GlideOfTheRightTimeOnly", 48000.0, 512, 128,
               { { "simpl_unlink", 1.0f }, { "simpl_fb", 0.6f } }, { { "simpl_timer", 0.02f } } },
    // Gliding delays shorter than a piece, then longer: the loop goes from
    // planning each piece's shortest read to reading its glide as it goes.
    LoopCase { "GlideOfDelaysShorterThanAPiece", 1000.0, 256, 256,
               { { "simpl_timerng", 0.0f }, { "simpl_timel", 0.0f }, { "simpl_offst", 0.0f }, { "simpl_fb", 0.9f } },
               { { "simpl_timel", 1.0f }, { "simpl_offst", 0.3f } }, 0.0f, 8.0 },
    LoopCase { "GlideFromATempoChangeAtALowRate", 1000.0, 256, 256,
               { { "simpl_timel_sync", 1.0f }, { "simpl_timel", 0.3f }, { "simpl_fb", 0.8f } }, {}, 300.0f },
    // A long glide at a low rate, in odd blocks: gliding reads cross the ring's
    // end (both taps, and the last one to three samples of a piece).
    // A glide that comes to rest: from then on the staged loop reads its
    // times from the targets, the plain loop from buffers it fills itself.
    LoopCase { "GlideComesToRestAtALowRate", 1000.0, 128, 37,
               { { "simpl_fb", 0.8f }, { "simpl_offst", 0.7f } }, { { "simpl_timel", 0.2f } }, 0.0f, 24.0 },
    LoopCase { "GlideAcrossTheRingEnd", 1000.0, 256, 37,
               { { "simpl_timel", 1.0f }, { "simpl_offst", 0.3f }, { "simpl_fb", 0.8f } },
               { { "simpl_timel", 0.0f }, { "simpl_offst", 0.4f } }, 0.0f, 10.0 }),
    [] (const auto& info) { return std::string (info.param.name); });
}
