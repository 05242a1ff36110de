#include <gtest/gtest.h>

#include "engine/mod/KsMod_SahEngine.h"
#include "ModTestSupport.h"

#include <cmath>
#include <map>

namespace
{
    constexpr double rate = 48000.0;

    struct SahFixture : ::testing::Test
    {
        SahParams params;
        std::unique_ptr<KsMod_SahEngine> engine;

        void SetUp() override
        {
            params.init (0);
            engine = std::make_unique<KsMod_SahEngine> (params, 0);
            engine->prepare (ModTest::specOf (rate, 512, 2));
        }

        void set (const char* suffix, float x)
        {
            ASSERT_TRUE (params.setParameterIfOwned (juce::String ("mod1") + suffix, x));
        }

        // Indices where the output changes by more than a smoothing step would.
        static std::vector<int> jumps (const std::vector<float>& v)
        {
            std::vector<int> at;
            for (size_t i = 1; i < v.size(); ++i)
                if (v[i] != v[i - 1])
                    at.push_back ((int) i);
            return at;
        }
    };
}

TEST_F (SahFixture, RatesFromTheBlock)
{
    ModTest::render (*engine, 16);   // the block's raised flags set both rates
    EXPECT_NEAR (engine->getClockGenerator().getRateTarget(), 1.732f, 1.0e-3f);
    EXPECT_NEAR (engine->getSourceGenerator().getRateTarget(), 0.4472f, 1.0e-4f);

    set ("_sah_dstrate", 0.0f);
    ModTest::render (*engine, 16);
    EXPECT_NEAR (engine->getClockGenerator().getRateTarget(), 0.01f, 1.0e-6f);

    set ("_sah_dstrate", 1.0f);
    ModTest::render (*engine, 16);
    EXPECT_NEAR (engine->getClockGenerator().getRateTarget(), 300.0f, 0.01f);
}

TEST_F (SahFixture, SyncedSourceThroughEitherUpdate)
{
    set ("_sah_srcsync", 1.0f);
    engine->setBpm (120.0f);
    ModTest::render (*engine, 16);
    const float throughBoth = engine->getSourceGenerator().getRateTarget();
    EXPECT_NEAR (throughBoth, 1.5f * 1.0001f, 1.0e-5f);

    set ("_sah_srcrate", 0.5f);   // only the source rate: no 1.0001
    ModTest::render (*engine, 16);
    EXPECT_NEAR (throughBoth / engine->getSourceGenerator().getRateTarget(), 1.0001f, 1.0e-6f);
}

TEST_F (SahFixture, HoldsForOneClockPeriod)
{
    set ("_sah_srcwave", 2.0f);   // saw: the source value is its phase
    set ("_sah_dstsync", 1.0f);
    set ("_sah_dstrate", 1.0f);   // 1/64 at 120 bpm: 32 Hz, 1500 samples
    engine->setBpm (120.0f);

    const auto out = ModTest::renderFree (*engine, 48000, 256);
    const auto at = jumps (out);
    ASSERT_GE (at.size(), 20u);

    for (size_t j = 1; j < at.size(); ++j)
        EXPECT_NEAR (at[j] - at[j - 1], 1500 / 1.0001, 1.0) << j;

    // Each held value is the source at its tick: the saw at 0.4472 Hz.
    for (auto k : at)
    {
        const double phase = std::fmod (k * 0.4472136 / rate, 1.0);
        EXPECT_NEAR (out[(size_t) k], phase, 2.0e-3) << k;
    }

    EXPECT_TRUE (ModTest::allWithin (out, 0.0f, 1.0f));
}

TEST_F (SahFixture, WithoutATickTheBlockIsHeld)
{
    set ("_sah_srcwave", 2.0f);
    ModTest::render (*engine, 256);   // ticks once at the start
    const float held = engine->getHeldValue();

    const auto out = ModTest::render (*engine, 256);   // 1.7 Hz: no tick here
    for (auto v : out)
        ASSERT_EQ (v, held);
}

TEST_F (SahFixture, FastClockTakesOneTickPerBlock)
{
    set ("_sah_srcwave", 2.0f);
    set ("_sah_srcrate", 1.0f);
    set ("_sah_dstrate", 1.0f);   // 300 Hz: three ticks in 512 samples

    // The phase ends 0.2 cycles further on each block: every block still ticks once.
    for (int b = 0; b < 20; ++b)
    {
        const auto out = ModTest::render (*engine, 512);
        EXPECT_EQ (jumps (out).size(), 1u) << b;
    }
}

TEST_F (SahFixture, RandomSourceRenewsOnlyWhenItWraps)
{
    set ("_sah_srcwave", 4.0f);
    set ("_sah_dstrate", 1.0f);   // 300 Hz

    // Which sample a block's tick takes, and the value it held there.
    const auto collect = [this] (int blocks)
    {
        std::vector<std::pair<int, float>> taken;
        for (int b = 0; b < blocks; ++b)
        {
            const auto out = ModTest::render (*engine, 512);
            const auto at = jumps (out);
            if (at.size() == 1)
                taken.emplace_back (at[0], out[(size_t) at[0]]);
        }
        return taken;
    };

    const auto consistent = [] (const std::vector<std::pair<int, float>>& taken)
    {
        std::map<int, float> byPosition;
        int repeats = 0, mismatches = 0;
        for (auto [k, v] : taken)
        {
            auto it = byPosition.find (k);
            if (it == byPosition.end())
                byPosition[k] = v;
            else if (++repeats; it->second != v)
                ++mismatches;
        }
        return std::pair { repeats, mismatches };
    };

    set ("_sah_srcrate", 0.0f);   // 0.01 Hz: one set of random values for the whole test
    ModTest::render (*engine, 512);
    auto [repeats, mismatches] = consistent (collect (100));
    EXPECT_GT (repeats, 10);
    EXPECT_EQ (mismatches, 0);

    set ("_sah_srcrate", 1.0f);   // 20 Hz: new values every 2400 samples
    ModTest::render (*engine, 2048);
    std::tie (repeats, mismatches) = consistent (collect (100));
    EXPECT_GT (mismatches, 0);
}

TEST_F (SahFixture, SmoothingSlewsTheSteps)
{
    set ("_sah_srcwave", 2.0f);
    set ("_sah_srcrate", 1.0f);
    set ("_sah_dstrate", 0.8f);   // about 37 Hz

    const auto largestStep = [] (const std::vector<float>& v)
    {
        float largest = 0.0f;
        for (size_t i = 1; i < v.size(); ++i)
            largest = std::max (largest, std::abs (v[i] - v[i - 1]));
        return largest;
    };

    const auto sharp = ModTest::renderFree (*engine, 24000, 256);
    EXPECT_GT (largestStep (sharp), 0.1f);

    set ("_sah_smth", 1.0f);   // 600 ms
    const auto smooth = ModTest::renderFree (*engine, 24000, 256);
    EXPECT_LT (largestStep (smooth), 1.0f / (0.6f * 48000.0f) + 1.0e-6f);
}

TEST_F (SahFixture, OffsetsTempoAndReset)
{
    engine->setParameterById ("mod1_sah_srcph", 1.0f);
    EXPECT_FLOAT_EQ (engine->getSourceGenerator().phaseOffset, 0.9999f);

    engine->setBpm (0.0f);
    EXPECT_EQ (engine->getClockGenerator().bpm, 10.0f);
    EXPECT_EQ (engine->getSourceGenerator().bpm, 10.0f);

    ModTest::render (*engine, 300);
    engine->reset();
    EXPECT_EQ (engine->getClockGenerator().phase, 0.0f);
    EXPECT_EQ (engine->getSourceGenerator().phase, 0.0f);
}

TEST_F (SahFixture, PublishesTwoSamples)
{
    set ("_sah_srcwave", 2.0f);
    set ("_sah_dstrate", 1.0f);
    const auto out = ModTest::render (*engine, 512);
    EXPECT_EQ (params.displayValue1.load(), out[0]);
    EXPECT_EQ (params.displayValue2.load(), out[256]);
}

TEST_F (SahFixture, EveryWaveStaysInRangeAndLongBlocksFit)
{
    set ("_sah_srcrate", 0.9f);
    set ("_sah_dstrate", 0.9f);
    engine->prepare (ModTest::specOf (rate, 64, 2));

    for (int wave = 0; wave <= 6; ++wave)
    {
        params.sourceWave = wave;
        const auto out = ModTest::render (*engine, 5000);
        EXPECT_TRUE (ModTest::allWithin (out, 0.0f, 1.0f)) << wave;
    }
}
