#include "engine/KsLimiter.h"
#include "engine/LimiterLaws.h"

#include "support/LimiterLatencyCases.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Sets the limiter up as the main engine does: ceiling first, so the reset
// in prepare already rests on it.
void setUp (KsLimiter& limiter, double sampleRate, int blockSize, int channels = 2)
{
    limiter.setCeiling (-0.1f);
    limiter.prepare ({ sampleRate, (juce::uint32) blockSize, (juce::uint32) channels });
    limiter.setAttack (0.001f);
    limiter.setRelease (0.01f);
}

void runBlocks (KsLimiter& limiter, juce::AudioBuffer<float>& b, int blockSize)
{
    juce::dsp::AudioBlock<float> whole (b);

    for (int start = 0; start < b.getNumSamples(); start += blockSize)
    {
        const auto n = juce::jmin (blockSize, b.getNumSamples() - start);
        auto part = whole.getSubBlock ((size_t) start, (size_t) n);
        limiter.process (juce::dsp::ProcessContextReplacing<float> (part));
    }
}

juce::AudioBuffer<float> sine (int channels, int numSamples, double frequency, double rate, float amplitude)
{
    juce::AudioBuffer<float> b (channels, numSamples);

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            b.setSample (ch, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate + ch));

    return b;
}

// The gain covers 99 % of its way down during the look-ahead: a peak leaves
// at most by the remaining 1 % of its envelope overshoot above the ceiling.
float largestOutput (float peak, float ceiling)
{
    return peak * ceiling / (peak - 0.01f * (peak - ceiling)) + 1.0e-6f;
}

const auto& rates = limiterLatencyCases;

TEST (KsLimiter, LookAheadIsOneMillisecond)
{
    for (const auto& c : rates)
    {
        KsLimiter limiter;
        setUp (limiter, c.sampleRate, 512);
        EXPECT_EQ (limiter.getLookAheadSamples(), c.lookAhead) << c.sampleRate;
    }
}

TEST (KsLimiter, QuietSignalPassesUnchangedDelayedByTheLookAhead)
{
    for (const auto& c : rates)
    {
        SCOPED_TRACE (c.sampleRate);
        KsLimiter limiter;
        setUp (limiter, c.sampleRate, 256);

        const auto input = sine (2, 4000, 997.0, c.sampleRate, 0.5f);   // -6 dBFS
        auto output = input;
        runBlocks (limiter, output, 100);   // blocks that cut across the ring

        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < c.lookAhead; ++i)
                ASSERT_EQ (output.getSample (ch, i), 0.0f) << i;

            for (int i = c.lookAhead; i < output.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (ch, i), input.getSample (ch, i - c.lookAhead)) << ch << " " << i;
        }
    }
}

TEST (KsLimiter, PrepareKeepsTheCeilingForQuietSignals)
{
    KsLimiter limiter;
    setUp (limiter, 48000.0, 256);
    limiter.prepare ({ 44100.0, 256, 2 });   // a second prepare, ceiling kept
    limiter.setAttack (0.001f);

    const auto input = sine (2, 2000, 440.0, 44100.0, 0.5f);
    auto output = input;
    runBlocks (limiter, output, 256);

    for (int i = 44; i < 2000; ++i)
        ASSERT_EQ (output.getSample (0, i), input.getSample (0, i - 44)) << i;

    // Also when the ceiling is only set after prepare.
    KsLimiter late;
    late.prepare ({ 44100.0, 256, 2 });
    late.setAttack (0.001f);
    late.setRelease (0.01f);
    late.setCeiling (-0.1f);
    output = input;
    runBlocks (late, output, 256);

    for (int i = 44; i < 2000; ++i)
        ASSERT_EQ (output.getSample (1, i), input.getSample (1, i - 44)) << i;
}

TEST (KsLimiter, StepIsHeldUnderTheCeilingAndReleasesToUnity)
{
    for (const auto& c : rates)
    {
        SCOPED_TRACE (c.sampleRate);
        KsLimiter limiter;
        setUp (limiter, c.sampleRate, 512);
        const auto ceiling = limiter.getCeilingGain();

        // 10 ms of quiet, 20 ms of full scale, 100 ms of quiet again.
        const auto ms = c.sampleRate * 0.001;
        const auto stepStart = (int) (10 * ms), stepEnd = (int) (30 * ms), total = (int) (130 * ms);
        juce::AudioBuffer<float> b (2, total);

        for (int i = 0; i < total; ++i)
        {
            const auto v = i >= stepStart && i < stepEnd ? 1.0f : 0.25f;
            b.setSample (0, i, v);
            b.setSample (1, i, -v);
        }

        runBlocks (limiter, b, 512);
        const auto la = c.lookAhead;

        // The gain moves 99 % of the way to the ceiling during the look-ahead,
        // so the step arrives at most 1 % of its overshoot above the ceiling.
        auto peak = 0.0f;

        for (int i = 0; i < total; ++i)
            peak = juce::jmax (peak, std::abs (b.getSample (0, i)), std::abs (b.getSample (1, i)));

        EXPECT_LE (peak, largestOutput (1.0f, ceiling));
        EXPECT_NEAR (b.getSample (0, stepStart + la + (int) (5 * ms)), ceiling, 1.0e-5f);

        // Back to unity once the hold and the 10 ms release have passed.
        const auto back = stepEnd + la + la + (int) (60 * ms);
        EXPECT_NEAR (b.getSample (0, back) / 0.25f, 1.0f, 1.0e-4f);
        EXPECT_NEAR (b.getSample (1, total - 1), -0.25f, 1.0e-5f);
    }
}

TEST (KsLimiter, LoudSinesStayUnderTheCeiling)
{
    // Driven 16 dB over full scale, every peak still leaves at the ceiling:
    // the hold covers every sample that is still in the delay line.
    for (const auto& c : rates)
    {
        for (double hz : { 40.0, 220.0, 1000.0, 5000.0 })
        {
            SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz " << hz);
            KsLimiter limiter;
            setUp (limiter, c.sampleRate, 256);
            auto b = sine (2, (int) (c.sampleRate * 0.2), hz, c.sampleRate, 6.3f);
            runBlocks (limiter, b, 256);

            const auto ceiling = limiter.getCeilingGain();
            EXPECT_LE (b.getMagnitude (0, b.getNumSamples()), largestOutput (6.3f, ceiling));
        }
    }
}

TEST (KsLimiter, EveryChannelIsDelayedByTheSameLookAhead)
{
    KsLimiter limiter;
    setUp (limiter, 48000.0, 64);

    juce::AudioBuffer<float> b (2, 64);
    b.clear();
    b.setSample (0, 20, 0.5f);
    b.setSample (1, 30, -0.5f);

    juce::dsp::AudioBlock<float> block (b);
    limiter.process (juce::dsp::ProcessContextReplacing<float> (block));
    EXPECT_EQ (b.getMagnitude (0, 64), 0.0f);

    b.clear();
    limiter.process (juce::dsp::ProcessContextReplacing<float> (block));

    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ (b.getSample (0, i), i == 20 + 48 - 64 ? 0.5f : 0.0f) << i;
        EXPECT_EQ (b.getSample (1, i), i == 30 + 48 - 64 ? -0.5f : 0.0f) << i;
    }
}

TEST (KsLimiter, MonoUsesChannelZeroAlone)
{
    KsLimiter limiter;
    setUp (limiter, 44100.0, 512, 1);

    juce::AudioBuffer<float> b (1, 2000);

    for (int i = 0; i < 2000; ++i)
        b.setSample (0, i, i >= 1000 ? 2.0f : 0.1f);

    runBlocks (limiter, b, 512);
    EXPECT_EQ (b.getSample (0, 500), 0.1f);
    EXPECT_NEAR (b.getSample (0, 1999), limiter.getCeilingGain(), 1.0e-5f);
}

TEST (KsLimiter, BlocksLongerThanPreparedAreStillDelayedExactly)
{
    KsLimiter limiter;
    setUp (limiter, 48000.0, 64);

    const auto input = sine (2, 5000, 300.0, 48000.0, 0.5f);
    auto output = input;
    runBlocks (limiter, output, 5000);

    for (int i = 48; i < 5000; ++i)
        ASSERT_EQ (output.getSample (1, i), input.getSample (1, i - 48)) << i;
}

TEST (KsLimiter, ResetClearsTheRing)
{
    KsLimiter limiter;
    setUp (limiter, 48000.0, 64);

    auto b = sine (2, 64, 300.0, 48000.0, 0.5f);
    juce::dsp::AudioBlock<float> block (b);
    limiter.process (juce::dsp::ProcessContextReplacing<float> (block));
    limiter.reset();

    b = sine (2, 64, 300.0, 48000.0, 0.5f);
    juce::dsp::AudioBlock<float> again (b);
    limiter.process (juce::dsp::ProcessContextReplacing<float> (again));

    for (int i = 0; i < 48; ++i)
        ASSERT_EQ (b.getSample (0, i), 0.0f) << i;
}

TEST (KsLimiter, BypassedContextDelaysWithoutLimitingYetKeepsFollowing)
{
    // A loud sine processed bypassed comes out only delayed; the detector
    // still follows it, so the same limiter limits at once when the bypass
    // ends.
    KsLimiter limiter;
    setUp (limiter, 48000.0, 256);
    const auto input = sine (2, 2048, 440.0, 48000.0, 1.5f);
    auto output = input;
    juce::dsp::AudioBlock<float> whole (output);

    for (size_t start = 0; start < 2048; start += 256)
    {
        auto part = whole.getSubBlock (start, 256);
        juce::dsp::ProcessContextReplacing<float> context (part);
        context.isBypassed = true;
        limiter.process (context);
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 48; i < 2048; ++i)
            ASSERT_EQ (output.getSample (ch, i), input.getSample (ch, i - 48)) << ch << " " << i;

    EXPECT_GT (limiter.getEnvelope(), limiter.getCeilingGain());

    auto after = sine (2, 256, 440.0, 48000.0, 1.5f);
    runBlocks (limiter, after, 256);
    EXPECT_LT (after.findMinMax (0, 0, 256).getEnd(), largestOutput (1.5f, limiter.getCeilingGain()));
}
}
