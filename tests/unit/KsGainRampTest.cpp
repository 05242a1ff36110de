#include "FloatBits.h"
#include "engine/KsGainRamp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

TEST (KsGainRamp, FillMatchesFourSmoothersSteppedPerSample)
{
    // Four ramps filled side by side against four framework smoothers stepped
    // once per sample, over random target sequences and block lengths: ramps
    // landing inside a block, on its first or last sample, or blocks later;
    // new targets while a ramp runs; some ramps at rest while others move
    // (values 1, 0, -0); steps that are subnormal.
    struct Case
    {
        const char* name;
        int steps;
        float start[4];
        std::vector<int> blockLengths;
        int movesInTen;   // how often, in ten blocks, a ramp takes a new target
        bool tinyMoves;   // targets so close to 0 that the steps are subnormal
    };

    const Case cases[] {
        { "master ramp, short blocks",     239, { 1.0f, 0.5f, 0.5f, 1.0f },   { 1, 3, 4, 5, 7, 31, 32, 33 }, 5, false },
        { "master ramp, long blocks",      239, { 0.2f, 0.0f, 1.0f, 6.3f },   { 238, 239, 240, 256, 512, 1024 }, 3, false },
        { "every block moves",             239, { 1.0f, 0.5f, 0.5f, 1.0f },   { 32, 64, 17 }, 10, false },
        { "rarely moves",                  132, { -0.0f, 0.0f, 1.0f, 0.7f },  { 0, 1, 2, 8, 100, 300 }, 1, false },
        { "ramps of one step",             1,   { 0.3f, 0.3f, 0.3f, 0.3f },   { 1, 2, 4, 9 }, 6, false },
        { "ramps of two steps",            2,   { 1.0f, 2.0f, 3.0f, 4.0f },   { 1, 3, 4, 5, 8 }, 6, false },
        { "no ramp",                       0,   { 1.0f, 0.5f, 0.5f, 1.0f },   { 5, 32, 100 }, 5, false },
        { "subnormal steps",               239, { 1.0e-38f, 0.0f, 1.0f, 0.5f }, { 4, 13, 64, 250 }, 5, true },
    };

    for (const auto flushDenormals : { false, true })
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.name << (flushDenormals ? ", flushing denormals" : ""));
        std::optional<juce::ScopedNoDenormals> noDenormals;

        if (flushDenormals)
            noDenormals.emplace();

        std::array<KsGainRamp::LinearRamp, 4> ramps;
        std::array<KsGainRamp::Smoother, 4> smoothers;

        for (size_t k = 0; k < 4; ++k)
        {
            ramps[k] = KsGainRamp::LinearRamp (c.start[k]);
            smoothers[k].setCurrentAndTargetValue (c.start[k]);
            KsGainRamp::setSteps (ramps[k], c.steps);
            KsGainRamp::setSteps (smoothers[k], c.steps);
        }

        constexpr size_t capacity = 1024, guard = 4;
        constexpr float unwritten = 123.0f;
        std::vector<float> memory (4 * (capacity + guard));
        juce::Random random (7);

        for (int block = 0; block < 60; ++block)
        {
            for (size_t k = 0; k < 4; ++k)
            {
                if (random.nextInt (10) >= c.movesInTen)
                    continue;

                auto target = random.nextFloat() * (c.tinyMoves ? 1.0e-36f : 4.0f);

                if (random.nextInt (8) == 0)
                    target = ramps[k].getTargetValue();   // the same target again: no new ramp

                ramps[k].setTargetValue (target);
                smoothers[k].setTargetValue (target);
            }

            const auto n = (size_t) c.blockLengths[(size_t) random.nextInt ((int) c.blockLengths.size())];
            std::fill (memory.begin(), memory.end(), unwritten);
            const std::array<float*, 4> arrays { &memory[0], &memory[capacity + guard],
                                                 &memory[2 * (capacity + guard)], &memory[3 * (capacity + guard)] };
            KsGainRamp::fill ({ &ramps[0], &ramps[1], &ramps[2], &ramps[3] }, arrays, n);

            for (size_t k = 0; k < 4; ++k)
            {
                for (size_t i = 0; i < n; ++i)
                    ASSERT_EQ (bitsOf (arrays[k][i]), bitsOf (smoothers[k].getNextValue()))
                        << "block " << block << " ramp " << k << " sample " << i << " of " << n;

                for (size_t i = n; i < n + guard; ++i)
                    ASSERT_EQ (arrays[k][i], unwritten) << "block " << block << " ramp " << k << " wrote past its end";

                ASSERT_EQ (bitsOf (ramps[k].getCurrentValue()), bitsOf (smoothers[k].getCurrentValue())) << "block " << block;
                ASSERT_EQ (bitsOf (ramps[k].getTargetValue()), bitsOf (smoothers[k].getTargetValue())) << "block " << block;
                ASSERT_EQ (ramps[k].isSmoothing(), smoothers[k].isSmoothing()) << "block " << block;
            }
        }
    }
}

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
        int wetChannels, dryBlockChannels;
        size_t dryChannels;
        int steps;
        std::vector<int> blockLengths;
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

    for (const auto flushDenormals : { false, true })
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.name << (flushDenormals ? ", flushing denormals" : ""));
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
        juce::AudioBuffer<float> wet (juce::jmax (1, c.wetChannels), capacity), dry (c.dryBlockChannels, capacity);
        juce::AudioBuffer<float> expected (wet.getNumChannels(), capacity);
        juce::Random random (3);

        const auto sample = [&random]
        {
            const auto pick = random.nextInt (10);
            return pick == 0 ? -0.0f : pick == 1 ? 1.0e-40f : random.nextFloat() - 0.5f;
        };

        for (int block = 0; block < 60; ++block)
        {
            for (size_t k = 0; k < 4; ++k)
            {
                if (random.nextInt (10) >= c.movesInTen)
                    continue;

                const auto target = random.nextInt (8) == 0 ? ramps[k].getTargetValue() : random.nextFloat() * 2.0f;
                ramps[k].setTargetValue (target);
                smoothers[k].setTargetValue (target);
            }

            const auto n = c.blockLengths[(size_t) random.nextInt ((int) c.blockLengths.size())];

            for (auto* b : { &wet, &dry })
                for (int ch = 0; ch < b->getNumChannels(); ++ch)
                    for (int i = 0; i < n; ++i)
                        b->setSample (ch, i, sample());

            const auto usedDry = (int) juce::jmin (c.dryChannels, (size_t) c.dryBlockChannels);

            // The input gain's apply() on no channel jumps the ramp in one
            // multiply, as the framework smoother's does.
            if (c.wetChannels == 0)
                smoothers[0].skip (n);

            for (int i = 0; i < n; ++i)
            {
                const auto in = c.wetChannels > 0 ? smoothers[0].getNextValue() : 0.0f;
                const auto w = smoothers[1].getNextValue();
                const auto d = smoothers[2].getNextValue(), o = smoothers[3].getNextValue();

                for (int ch = 0; ch < c.wetChannels; ++ch)
                {
                    const auto x = wet.getSample (ch, i) * in;
                    expected.setSample (ch, i, ch < usedDry ? (x * w + dry.getSample (ch, i) * d) * o : (x * w) * o);
                }
            }

            const auto wetBlock = juce::dsp::AudioBlock<float> (wet).getSubsetChannelBlock (0, (size_t) c.wetChannels)
                                                                  .getSubBlock (0, (size_t) n);
            const auto dryBlock = juce::dsp::AudioBlock<float> (dry).getSubBlock (0, (size_t) n);
            KsGainRamp::apply (ramps[0], wetBlock);
            KsGainRamp::applyMixThenGain (ramps[1], ramps[2], ramps[3], wetBlock, dryBlock, c.dryChannels);

            for (int ch = 0; ch < c.wetChannels; ++ch)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (bitsOf (wet.getSample (ch, i)), bitsOf (expected.getSample (ch, i)))
                        << "block " << block << " channel " << ch << " sample " << i << " of " << n;

            for (size_t k = 0; k < 4; ++k)
            {
                ASSERT_EQ (bitsOf (ramps[k].getCurrentValue()), bitsOf (smoothers[k].getCurrentValue())) << "block " << block << " ramp " << k;
                ASSERT_EQ (bitsOf (ramps[k].getTargetValue()), bitsOf (smoothers[k].getTargetValue())) << "block " << block << " ramp " << k;
                ASSERT_EQ (ramps[k].isSmoothing(), smoothers[k].isSmoothing()) << "block " << block << " ramp " << k;
            }
        }
    }
}
