/*
 * Checks, bit for bit, that the gain ramps in KsGainRamp produce the same samples and ramp state
 * as framework smoothers stepped once per sample. Each case gives four ramps and four smoothers
 * the same start values and step count. Then, for 60 blocks, one seeded generator draws targets, a
 * block length and samples. The smoothers compute the expected block, apply and applyMixThenGain
 * run on the wet block, and every sample is compared, along with each ramp's current value, target
 * and smoothing flag. The whole sweep runs once plainly and once with denormals flushed.
 */
#include "FloatBits.h"
#include "engine/KsGainRamp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

TEST (KsGainRamp, MasterPassesMatchSmoothersSteppedPerSample)
{
    // The input gain on the wet block, then the mix and output gain, against
    // four framework smoothers stepped once per sample, over random targets
    // and block lengths (ramps landing inside a block, on its first or last
    // sample, or blocks later; new targets while a ramp runs; some resting),
    // and every channel layout the chain can meet: more wet channels than
    // dry ones, dry ones left out, mono, none. Samples include -0 and
    // subnormals.
    struct Case
    {
        const char* name;
        // Channel counts of the wet and dry buffers; with no wet channel, the tested wet block has
        // zero channels.
        int wetChannels, dryBlockChannels;
        // Dry count handed to applyMixThenGain; only the smaller of it and dryBlockChannels is
        // mixed in.
        size_t dryChannels;
        // Step count given to setSteps for all eight ramps; the no-ramp case uses 0.
        int steps;
        std::vector<int> blockLengths;
        // Chance, out of ten, that each ramp gets a new target in a block: 10 moves every block, 4
        // about two blocks in five.
        int movesInTen;
    };

    const Case cases[] {
        { "stereo, every block moves",    2, 2, 2, 239, { 1, 3, 4, 5, 7, 31, 32, 33 }, 10 },
        { "stereo, some blocks move",     2, 2, 2, 239, { 0, 64, 100, 238, 239, 240, 256 }, 4 },
        { "stereo, short ramps",          2, 2, 2, 3,   { 1, 2, 4, 5, 9, 16 }, 5 },
        { "stereo, no ramp",              2, 2, 2, 0,   { 5, 32 }, 5 },
        { "mono",                         1, 1, 1, 17,  { 1, 4, 6, 13, 40 }, 5 },
        { "three wet, two dry",           3, 2, 2, 17,  { 1, 4, 6, 13, 40 }, 5 },
        { "stereo wet, one dry",          2, 2, 1, 17,  { 1, 4, 6, 13, 40 }, 5 },
        { "stereo wet, dry block mono",   2, 1, 2, 17,  { 1, 4, 6, 13, 40 }, 5 },
        { "stereo wet, no dry",           2, 2, 0, 17,  { 1, 4, 6, 13, 40 }, 5 },
        { "no wet channel",               0, 2, 2, 17,  { 1, 4, 6, 13, 40 }, 5 },
    };

    // Each case runs with flush-to-zero off and on; the expected values are computed in the same
    // mode, so subnormal samples must come out the same way on both paths.
    for (const auto flushDenormals : { false, true })
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.name << (flushDenormals ? ", flushing denormals" : ""));
        // Held in an optional so the guard exists only in the flushing pass and ends with each
        // iteration.
        std::optional<juce::ScopedNoDenormals> noDenormals;

        if (flushDenormals)
            noDenormals.emplace();

        // Input, wet, dry, output.
        const float start[4] { 1.0f, 0.5f, 0.5f, 1.0f };
        std::array<KsGainRamp::LinearRamp, 4> ramps;
        std::array<KsGainRamp::Smoother, 4> smoothers;

        for (size_t k = 0; k < 4; ++k)
        {
            ramps[k] = KsGainRamp::LinearRamp (start[k]);
            smoothers[k].setCurrentAndTargetValue (start[k]);
            KsGainRamp::setSteps (ramps[k], c.steps);
            KsGainRamp::setSteps (smoothers[k], c.steps);
        }

        constexpr int capacity = 256;
        // The wet buffer keeps at least one channel so expected can be sized from it; the block
        // under test is still cut down to wetChannels.
        juce::AudioBuffer<float> wet (juce::jmax (1, c.wetChannels), capacity), dry (c.dryBlockChannels, capacity);
        juce::AudioBuffer<float> expected (wet.getNumChannels(), capacity);
        // Fixed seed: every run draws the same targets, lengths and samples, so failures
        // reproduce.
        juce::Random random (3);

        const auto sample = [&random]
        {
            const auto pick = random.nextInt (10);
            // One sample in ten is -0, one in ten the subnormal 1e-40, and the rest lie in [-0.5,
            // 0.5).
            return pick == 0 ? -0.0f : pick == 1 ? 1.0e-40f : random.nextFloat() - 0.5f;
        };

        for (int block = 0; block < 60; ++block)
        {
            for (size_t k = 0; k < 4; ++k)
            {
                if (random.nextInt (10) >= c.movesInTen)
                    continue;

                // One target in eight repeats the current target, so a duplicate target must
                // behave alike on both sides; the others lie in [0, 2).
                const auto target = random.nextInt (8) == 0 ? ramps[k].getTargetValue() : random.nextFloat() * 2.0f;
                ramps[k].setTargetValue (target);
                smoothers[k].setTargetValue (target);
            }

            // Drawn per block; a 0 in the list gives an empty block, during which neither side may
            // advance.
            const auto n = c.blockLengths[(size_t) random.nextInt ((int) c.blockLengths.size())];

            for (auto* b : { &wet, &dry })
                for (int ch = 0; ch < b->getNumChannels(); ++ch)
                    for (int i = 0; i < n; ++i)
                        b->setSample (ch, i, sample());

            // Dry channels actually mixed: for example, 2 requested with a mono dry block gives 1,
            // and 0 requested gives 0.
            const auto usedDry = (int) juce::jmin (c.dryChannels, (size_t) c.dryBlockChannels);

            // The input gain's apply() on no channel jumps the ramp in one
            // multiply, as the framework smoother's does.
            if (c.wetChannels == 0)
                smoothers[0].skip (n);

            // Smoothers advance in the order input, wet, dry, output on every sample, even with no
            // wet channel, so their state tracks what the ramps must do.
            for (int i = 0; i < n; ++i)
            {
                const auto in = c.wetChannels > 0 ? smoothers[0].getNextValue() : 0.0f;
                const auto w = smoothers[1].getNextValue();
                const auto d = smoothers[2].getNextValue(), o = smoothers[3].getNextValue();

                for (int ch = 0; ch < c.wetChannels; ++ch)
                {
                    const auto x = wet.getSample (ch, i) * in;
                    // The multiply order the engine has to match: input gain, then wet times its
                    // gain plus dry times its gain, then output gain; channels past usedDry get no
                    // dry term.
                    expected.setSample (ch, i, ch < usedDry ? (x * w + dry.getSample (ch, i) * d) * o : (x * w) * o);
                }
            }

            const auto wetBlock = juce::dsp::AudioBlock<float> (wet).getSubsetChannelBlock (0, (size_t) c.wetChannels)
                                                                  .getSubBlock (0, (size_t) n);
            const auto dryBlock = juce::dsp::AudioBlock<float> (dry).getSubBlock (0, (size_t) n);
            KsGainRamp::apply (ramps[0], wetBlock);
            // Input gain first, then mix and output, in the same order the expected loop applied
            // them.
            KsGainRamp::applyMixThenGain (ramps[1], ramps[2], ramps[3], wetBlock, dryBlock, c.dryChannels);

            // Bit patterns rather than float equality, so -0 against +0, or a kept subnormal
            // against a flushed one, counts as a mismatch.
            for (int ch = 0; ch < c.wetChannels; ++ch)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (bitsOf (wet.getSample (ch, i)), bitsOf (expected.getSample (ch, i)))
                        << "block " << block << " channel " << ch << " sample " << i << " of " << n;

            // State must also agree after every block, so a drift that leaves the samples equal
            // still fails.
            for (size_t k = 0; k < 4; ++k)
            {
                ASSERT_EQ (bitsOf (ramps[k].getCurrentValue()), bitsOf (smoothers[k].getCurrentValue())) << "block " << block << " ramp " << k;
                ASSERT_EQ (bitsOf (ramps[k].getTargetValue()), bitsOf (smoothers[k].getTargetValue())) << "block " << block << " ramp " << k;
                ASSERT_EQ (ramps[k].isSmoothing(), smoothers[k].isSmoothing()) << "block " << block << " ramp " << k;
            }
        }
    }
}
