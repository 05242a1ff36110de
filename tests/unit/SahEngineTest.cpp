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

//==============================================================================
TEST_F (SahFixture, RateLawsThroughTheirMiddles)
{
    // Free: source 0.01 x 2000^v Hz, clock 0.01 x 30000^v Hz. Synced: the note length
    // of index int(v x 26.9999) at the tempo, times 1.0001 when both rates are set.
    const struct { bool sourceSync; float source; bool clockSync; float clock; float bpm; double sourceHz, clockHz; } cases[] = {
        { false, 0.1f, false, 0.1f, 120.0f, 0.0213847, 0.0280357 },
        { false, 0.25f, false, 0.25f, 120.0f, 0.0668740, 0.1316074 },
        { false, 0.75f, false, 0.75f, 120.0f, 2.9906976, 22.7950706 },
        { false, 0.9f, false, 0.9f, 120.0f, 9.3524845, 107.0062462 },
        { true, 0.2f, false, 0.5f, 100.0f, 0.2083333 * 1.0001, 1.7320508 },    // 2 bars
        { true, 0.62f, true, 0.4f, 100.0f, 2.5 * 1.0001, 0.625 * 1.0001 },       // 1/4 triplet; 1 bar triplet
        { false, 0.5f, true, 0.7f, 100.0f, 0.4472136, 4.4444467 * 1.0001 },     // 1/16 dotted
        { true, 0.85f, true, 0.33f, 137.0f, 13.7 * 1.0001, 0.5708333 * 1.0001 } // 1/16 triplet; 1 bar
    };

    for (auto c : cases)
    {
        SetUp();
        set ("_sah_srcsync", c.sourceSync ? 1.0f : 0.0f);
        set ("_sah_srcrate", c.source);
        set ("_sah_dstsync", c.clockSync ? 1.0f : 0.0f);
        set ("_sah_dstrate", c.clock);
        engine->setBpm (c.bpm);
        ModTest::render (*engine, 16);

        EXPECT_NEAR (engine->getSourceGenerator().getRateTarget(), c.sourceHz, c.sourceHz * 2.0e-6) << c.source;
        EXPECT_NEAR (engine->getClockGenerator().getRateTarget(), c.clockHz, c.clockHz * 2.0e-6) << c.clock;
        EXPECT_FALSE (engine->getSourceGenerator().rateSmoother.isSmoothing());

        // The source rate alone takes the same law, without the 1.0001 of a synced rate.
        set ("_sah_srcrate", c.source);
        ModTest::render (*engine, 16);
        const double alone = c.sourceSync ? c.sourceHz / 1.0001 : c.sourceHz;
        EXPECT_NEAR (engine->getSourceGenerator().getRateTarget(), alone, alone * 2.0e-6) << c.source;
    }
}

TEST_F (SahFixture, SmoothingLawThroughItsMiddle)
{
    // t = 0.003 + 0.597 s^3 seconds and c = 1 / max(t x rate, 10): from the tick on, the
    // output climbs from 0 towards the held value H as H (1 - (1 - c)^(m + 1)).
    const struct { double sampleRate; float smooth; double c; } cases[] = {
        { 48000.0, 0.1f, 0.0057918636 },
        { 48000.0, 0.25f, 0.0016899028 },
        { 48000.0, 0.5f, 0.0002683843 },
        { 48000.0, 0.8f, 0.0000674952 },
        { 2000.0, 0.1f, 0.1 },            // 7.2 samples: held to 10
        { 2000.0, 0.25f, 0.0405576679 },
        { 96000.0, 0.5f, 0.0001341922 }
    };

    for (auto c : cases)
    {
        params.init (0);
        params.sourceWave = 3;   // falling saw: close to 1 at the first tick
        params.smooth = c.smooth;
        engine = std::make_unique<KsMod_SahEngine> (params, 0);
        engine->prepare (ModTest::specOf (c.sampleRate, 480, 1));

        const auto out = ModTest::renderFree (*engine, 4800, 480);
        const double held = engine->getHeldValue();
        ASSERT_GT (held, 0.99);

        size_t tick = 0;
        while (tick < out.size() && out[tick] == 0.0f)
            ++tick;
        ASSERT_LT (tick, 2u) << c.smooth;

        double worst = 0.0;
        for (size_t m = 0; tick + m < out.size(); ++m)
            worst = std::max (worst, std::abs (out[tick + m] - held * (1.0 - std::pow (1.0 - c.c, (double) m + 1.0))));

        EXPECT_LT (worst, 1.0e-5) << "smoothing " << c.smooth << " at " << c.sampleRate;
    }
}

TEST_F (SahFixture, SourceWavesThroughTheirMiddles)
{
    // Waves 0 to 3 are shape types 0, 2, 6 and 9 written out here, read from 128 points,
    // at the source phase plus the phase offset (wrapped). A 300 Hz clock takes one
    // value a block; the 20 Hz source moves about a fifth of a cycle a block.
    using Wave = double (*) (double);
    const Wave waves[] = {
        [] (double x)
        {
            constexpr double pi = juce::MathConstants<double>::pi;
            return juce::jlimit (0.0, 1.0, 0.46 - 0.5 * std::cos (2.0 * pi * x) + 0.04 * std::cos (4.0 * pi * x));
        },
        [] (double x) { return x <= 0.5 ? 2.0 * x : 2.0 - 2.0 * x; },
        [] (double x) { return x; },
        [] (double x) { return 1.0 - x; }
    };

    const auto tabulated = [] (Wave f, double x)
    {
        const double scaled = x * 127.0;
        const int k = juce::jlimit (0, 126, (int) scaled);
        return f (k / 127.0) + (f ((k + 1) / 127.0) - f (k / 127.0)) * (scaled - k);
    };

    const struct { int wave; float offset; } cases[] = {
        { 0, 0.0f }, { 0, 0.35f }, { 1, 0.0f }, { 1, 0.6f }, { 2, 0.0f }, { 2, 0.25f }, { 3, 0.0f }, { 3, 0.8f }
    };

    constexpr int n = 512;
    const double increment = 20.0 / rate;

    for (auto c : cases)
    {
        SetUp();
        set ("_sah_srcwave", (float) c.wave);
        set ("_sah_srcrate", 1.0f);
        set ("_sah_dstrate", 1.0f);
        set ("_sah_srcph", c.offset);
        ModTest::render (*engine, n);   // sets the rates

        int checked = 0;

        for (int b = 0; b < 30; ++b)
        {
            const double startPhase = engine->getSourceGenerator().phase;
            const auto out = ModTest::render (*engine, n);
            const float held = engine->getHeldValue();

            int k = n - 1;
            while (k > 0 && out[(size_t) k - 1] == held)
                --k;

            if (k == 0)   // the value taken equals the one before: no way to tell where
                continue;

            double x = startPhase + k * increment + c.offset;
            x -= std::floor (x);
            EXPECT_NEAR (held, tabulated (waves[c.wave], x), 2.0e-4) << "wave " << c.wave << " at " << x;
            ++checked;
        }

        EXPECT_GT (checked, 25) << "wave " << c.wave;
    }
}
