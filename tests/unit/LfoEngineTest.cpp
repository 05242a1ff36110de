/*
 * Tests the LFO modulation engine with parameters for unit 0, whose IDs carry the mod1 prefix. The
 * engine is prepared for 48 kHz, 512-sample blocks and one channel. Cases cover the free and
 * synced rate, wave shape, phase offset, squaring, inversion, saturation, width, offset,
 * smoothing, jitter, output range, the tempo floor, the display value, and splitting long blocks.
 * Parameter changes made through set() or direct field writes reach the engine on the next render,
 * and the rate needs one render before it plays.
 */
#include <gtest/gtest.h>

#include "engine/mod/KsMod_LfoEngine.h"
#include "ModTestSupport.h"

#include <cmath>

namespace
{
    constexpr double rate = 48000.0;

    struct LfoFixture : ::testing::Test
    {
        LfoParams params;
        std::unique_ptr<KsMod_LfoEngine> engine;

        void SetUp() override
        {
            params.init (0);
            params.width = 1.0f;   // a full-swing wave unless a test says otherwise
            engine = std::make_unique<KsMod_LfoEngine> (params, 0);
            // One channel at 48 kHz with 512-sample blocks.
            engine->prepare (ModTest::specOf (rate, 512, 1));
        }

        // Goes through the parameter ID and fails the test if the ID is not owned, unlike direct
        // writes such as params.rate.
        void set (const char* suffix, float x)
        {
            ASSERT_TRUE (params.setParameterIfOwned (juce::String ("mod1") + suffix, x));
        }

        // The LFO takes a rate change in one block and plays it from the next.
        void applyRate()  { ModTest::render (*engine, 1); }
    };
}

TEST_F (LfoFixture, DefaultWidthIsFlatAtTheCentre)
{
    // Width 0 collapses the swing to 0.5: kept as the block's built-in value.
    params.width = 0.0f;
    const auto out = ModTest::renderFree (*engine, 4096, 512);
    for (auto v : out)
        ASSERT_EQ (v, 0.5f);
}

TEST_F (LfoFixture, FreeRates)
{
    // The pairs fit 0.01 * 2000^value Hz: 0.5 gives 0.01 * sqrt(2000) ≈ 0.4472.
    for (auto [value, hz] : { std::pair { 0.0f, 0.01f }, { 0.25f, 0.066874f }, { 0.5f, 0.4472f },
                                            { 0.75f, 2.99070f }, { 1.0f, 20.0f } })
    {
        params.rate = value;
        // Preparing again reads the new rate at once, without a render.
        engine->prepare (ModTest::specOf (rate, 512, 1));
        EXPECT_NEAR (engine->getPhaseGenerator().getRateTarget(), hz, hz * 1.0e-3f) << value;
        EXPECT_FALSE (engine->getPhaseGenerator().synced);
    }
}

TEST_F (LfoFixture, FreePeriodOfTheTriangle)
{
    set ("_lfo_wave", 1.0f);   // triangle 0, 1, 0
    params.rate = 1.0f;        // 20 Hz: 2400 samples a cycle
    engine->prepare (ModTest::specOf (rate, 512, 1));

    // 4800 samples hold two cycles, with peaks at 1200 and 3600, a zero at 2400, and 0.5 at the
    // quarter point 600.
    const auto out = ModTest::renderFree (*engine, 4800, 512);
    EXPECT_NEAR (out[0], 0.0f, 1.0e-3f);
    // 128-point tables: the peak between two points reads 0.992.
    EXPECT_NEAR (out[1200], 1.0f, 1.0e-2f);
    EXPECT_NEAR (out[2400], 0.0f, 2.0e-3f);
    EXPECT_NEAR (out[3600], 1.0f, 1.0e-2f);
    EXPECT_NEAR (out[600], 0.5f, 2.0e-3f);
    EXPECT_TRUE (ModTest::allWithin (out, 0.0f, 1.0f));
}

TEST_F (LfoFixture, RateChangeAppliesFromTheNextBlock)
{
    set ("_lfo_wave", 2.0f);   // saw
    params.rate = 1.0f;
    // Sampled before any render, when the new rate has not yet been taken.
    const float before = engine->getPhaseGenerator().getRateTarget();
    // This render takes the rate and clears the changed flag.
    ModTest::render (*engine, 64);
    EXPECT_NEAR (engine->getPhaseGenerator().getRateTarget(), 20.0f, 1.0e-3f);
    EXPECT_NE (before, 20.0f);
    EXPECT_FALSE (params.changed.load());
}

TEST_F (LfoFixture, SyncedRateLocksToThePosition)
{
    set ("_lfo_wave", 2.0f);    // saw: the output is the phase
    set ("_lfo_sync", 1.0f);
    // At 150 bpm the same index gives 1.5 * 150 / 120 = 1.875 Hz.
    params.rate = 0.5f;         // index 13: 1.5 Hz at 120 bpm
    engine->setBpm (120.0f);
    applyRate();

    EXPECT_NEAR (engine->getPhaseGenerator().getRateTarget(), 1.5f * 1.0001f, 1.0e-5f);

    engine->setBpm (150.0f);
    applyRate();
    EXPECT_NEAR (engine->getPhaseGenerator().getRateTarget(), 1.875f * 1.0001f, 1.0e-5f);

    // At 150 bpm, position 3.3 beats = 1.32 s = 2.475... cycles.
    ModTest::RenderArgs args;
    args.playing = true;
    args.ppq = 3.3;
    const auto out = ModTest::render (*engine, 16, args);
    const double cycles = 3.3 * 60.0 / 150.0 * 1.875 * 1.0001;
    EXPECT_NEAR (out[0], (float) (cycles - std::floor (cycles)), 1.0e-4f);

    // A stopped transport does not relock.
    args.playing = false;
    args.ppq = 0.0;
    // With the transport stopped, the phase continues from the last sample by one step of 1.875 *
    // 1.0001 / 48000.
    const auto free = ModTest::render (*engine, 1, args);
    EXPECT_NEAR (free[0], out[15] + 1.875f * 1.0001f / 48000.0f, 1.0e-4f);
}

TEST_F (LfoFixture, PhaseOffsetInvertSquareAndReset)
{
    set ("_lfo_wave", 2.0f);
    params.rate = 0.0f;   // 0.01 Hz: practically still over a few samples

    set ("_lfo_ph", 0.25f);
    // At 0.01 Hz the saw reads its phase offset, 0.25.
    EXPECT_NEAR (ModTest::render (*engine, 1)[0], 0.25f, 1.0e-3f);

    set ("_lfo_squ", 1.0f);
    // reset restarts the phase so the first sample reads the offset again; squared it gives 0.25^2
    // = 0.0625.
    engine->reset();
    EXPECT_NEAR (ModTest::render (*engine, 1)[0], 0.0625f, 1.0e-3f);

    set ("_lfo_squ", 0.0f);
    set ("_lfo_inv", 1.0f);
    engine->reset();
    // Inverted, 1 - 0.25 gives 0.75.
    EXPECT_NEAR (ModTest::render (*engine, 1)[0], 0.75f, 1.0e-3f);

    // Offsets outside the cycle are held inside it.
    engine->setParameterById ("mod1_lfo_ph", 1.0f);
    EXPECT_FLOAT_EQ (engine->getPhaseGenerator().phaseOffset, 0.9999f);
    engine->setParameterById ("mod1_lfo_ph", -0.5f);
    EXPECT_FLOAT_EQ (engine->getPhaseGenerator().phaseOffset, 0.0f);
    set ("_lfo_ph", -0.5f);
    ModTest::render (*engine, 1);
    EXPECT_FLOAT_EQ (engine->getPhaseGenerator().phaseOffset, 0.0f);
}

TEST_F (LfoFixture, SaturationOfFullScale)
{
    set ("_lfo_wave", 5.0f);   // soft square: high in the second half
    // Phase 0.75 lands in the high half, which full saturation brings to 0.964.
    set ("_lfo_ph", 0.75f);
    params.rate = 0.0f;
    set ("_lfo_sat", 1.0f);
    EXPECT_NEAR (ModTest::render (*engine, 1)[0], 0.964f, 1.0e-3f);
}

TEST_F (LfoFixture, WidthAndOffset)
{
    set ("_lfo_wave", 2.0f);
    params.rate = 1.0f;
    applyRate();

    // Width 0.5 halves the swing around 0.5, to 0.25..0.75.
    params.width = 0.5f;
    auto out = ModTest::renderFree (*engine, 2400, 512);
    EXPECT_TRUE (ModTest::allWithin (out, 0.25f, 0.75f));

    params.width = 1.0f;
    // The offset pushes every sample to exactly 1, and below to exactly 0.
    set ("_lfo_offst", 1.0f);   // stored as +1
    out = ModTest::renderFree (*engine, 2400, 512);
    for (auto v : out)
        ASSERT_EQ (v, 1.0f);

    set ("_lfo_offst", 0.0f);   // stored as -1
    out = ModTest::renderFree (*engine, 2400, 512);
    for (auto v : out)
        ASSERT_EQ (v, 0.0f);
}

TEST_F (LfoFixture, SmoothingSlowsASquare)
{
    set ("_lfo_wave", 5.0f);
    params.rate = 1.0f;   // 20 Hz square: 1200-sample halves
    applyRate();

    // Blocks of 480 samples; swings are measured after the first 2400 samples.
    const auto sharp = ModTest::renderFree (*engine, 4800, 480);
    set ("_lfo_smth", 1.0f);   // 600 ms
    engine->reset();
    const auto smooth = ModTest::renderFree (*engine, 4800, 480);

    // 600 ms at 48 kHz gives a per-sample coefficient of 1 / 28800.
    EXPECT_NEAR (engine->getSmoother().risingCoefficient, 1.0f / (0.6f * 48000.0f), 1.0e-9f);
    const auto swing = [] (const std::vector<float>& v, int from)
    {
        auto [lo, hi] = std::minmax_element (v.begin() + from, v.end());
        return *hi - *lo;
    };
    EXPECT_GT (swing (sharp, 2400), 0.95f);
    EXPECT_LT (swing (smooth, 2400), 0.1f);
}

TEST_F (LfoFixture, JitterStaysWithinItsDepth)
{
    set ("_lfo_wave", 2.0f);
    params.rate = 0.0f;
    applyRate();
    engine->reset();
    set ("_lfo_ph", 0.5f);   // a saw near 0.5 that moves 0.01 in this second
    set ("_lfo_jit", 0.5f);  // 100 * 0.5^2.5 Hz = 17.7 Hz, depth 0.118

    const auto out = ModTest::renderFree (*engine, 48000, 256);
    const float depth = engine->getJitter().getDepth();
    // 100 * 0.5^2.5 ≈ 17.68, times 0.0066666 ≈ 0.118.
    EXPECT_NEAR (depth, 100.0f * std::pow (0.5f, 2.5f) * 0.0066666f, 1.0e-5f);

    float largest = 0.0f;
    for (auto v : out)
        largest = std::max (largest, std::abs (v - 0.5f));

    EXPECT_GT (largest, 0.1f * depth);
    // The margin covers the saw's own drift of about 0.01 over the second.
    EXPECT_LE (largest, depth + 0.011f);   // blocks do not pile up
}

TEST_F (LfoFixture, EveryWaveStaysInRange)
{
    params.rate = 0.8f;
    set ("_lfo_jit", 1.0f);
    set ("_lfo_smth", 0.2f);

    for (int wave = -1; wave <= 8; ++wave)   // outside 0..7 plays wave 0
    {
        params.wave = wave;
        // 333-sample blocks do not divide 512, so block edges fall at varying points.
        const auto out = ModTest::renderFree (*engine, 4096, 333);
        EXPECT_TRUE (ModTest::allWithin (out, 0.0f, 1.0f)) << wave;
    }
}

TEST_F (LfoFixture, TempoFloorAndDisplay)
{
    engine->setBpm (5.0f);
    // Tempi below 10 bpm are raised to 10, so samplesPerBeat = 48000 * 60 / 10 = 288000.
    EXPECT_EQ (engine->getPhaseGenerator().bpm, 10.0f);
    EXPECT_NEAR (engine->getPhaseGenerator().samplesPerBeat, 48000.0f * 6.0f, 1.0f);

    params.rate = 1.0f;
    applyRate();
    ModTest::render (*engine, 100);
    // After rendering, the display value mirrors the phase.
    EXPECT_NEAR ((double) params.displayValue.getValue(), engine->getPhaseGenerator().phase, 1.0e-7);
}

TEST_F (LfoFixture, LongerBlockThanPreparedRendersInPieces)
{
    set ("_lfo_wave", 1.0f);
    params.rate = 1.0f;

    LfoParams bigParams;
    bigParams.init (0);
    bigParams.width = 1.0f;
    bigParams.wave = 1;
    bigParams.rate = 1.0f;
    // A reference engine prepared for 4096-sample blocks renders the 3000 samples in one piece.
    KsMod_LfoEngine big (bigParams, 0);
    big.prepare (ModTest::specOf (rate, 4096, 1));

    // Prepared for only 64 samples, the engine must render the same 3000 in pieces and match
    // within 1e-3.
    engine->prepare (ModTest::specOf (rate, 64, 1));
    const auto pieces = ModTest::render (*engine, 3000);
    const auto whole = ModTest::render (big, 3000);

    for (size_t i = 0; i < whole.size(); ++i)
        ASSERT_NEAR (pieces[i], whole[i], 1.0e-3f) << i;
}
