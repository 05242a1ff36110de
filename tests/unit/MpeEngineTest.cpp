/*
 * Unit tests for KsMod_MpeEngine. MpeFixture initialises an MpeParams, builds the engine on it and
 * prepares it at 48 kHz with 512-sample blocks and one channel. Each test changes fields of that
 * shared params object, renders through the ModTest helpers and then checks one of three things:
 * the phase generator's rate target, the rendered samples or params.displayValue. A curve reaches
 * the engine only as text. A float vector is encoded with MpeTableText and passed to
 * params.tableFromString, and the engine takes it on a later render.
 */
#include <gtest/gtest.h>

#include "engine/mod/KsMod_MpeEngine.h"
#include "engine/mod/ModSyncRate.h"
#include "ModTestSupport.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
    constexpr double rate = 48000.0;

    // Builds a full table rising linearly as i / 1023; the tests expect it to play back as a ramp
    // from 0 towards 1 over each cycle.
    std::vector<float> rampValues()
    {
        std::vector<float> v ((size_t) MpeParams::tableSize);
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = (float) i / 1023.0f;
        return v;
    }

    juce::String textOf (const std::vector<float>& v)
    {
        return MpeTableText::encode (v.data(), (int) v.size());
    }

    struct MpeFixture : ::testing::Test
    {
        MpeParams params;
        std::unique_ptr<KsMod_MpeEngine> engine;

        void SetUp() override
        {
            params.init (0);
            engine = std::make_unique<KsMod_MpeEngine> (params, 0);
            engine->prepare (ModTest::specOf (rate, 512, 1));
        }
    };
}

TEST_F (MpeFixture, FreeRateFromTheBlock)
{
    EXPECT_NEAR (engine->updateRate(), 0.3162f, 1.0e-4f);   // the block's start values

    // The free rate spans 0.01 Hz at freeRate 0 up to 10 Hz at freeRate 1, and a new value is
    // taken on the next render.
    params.freeRate = 0.0f;
    ModTest::render (*engine, 16);
    EXPECT_NEAR (engine->getPhaseGenerator().getRateTarget(), 0.01f, 1.0e-6f);

    params.freeRate = 1.0f;
    ModTest::render (*engine, 16);
    EXPECT_NEAR (engine->getPhaseGenerator().getRateTarget(), 10.0f, 1.0e-4f);
}

TEST_F (MpeFixture, SyncedRateIndexRunsBackwards)
{
    params.sync = true;
    engine->setBpm (120.0f);

    for (int s = 0; s <= 27; ++s)
    {
        params.syncRate = (float) s;
        ModTest::render (*engine, 1);

        // Sync indices run in reverse, so s = 0 maps to index 26 (normalised 26.5 / 26.9999), and
        // s = 27 wraps round to index 0.
        const int index = s == 27 ? 0 : 26 - s;
        const float expected = modSyncRateToHz (((float) index + 0.5f) / 26.9999f, 120.0f);
        EXPECT_FLOAT_EQ (engine->getPhaseGenerator().getRateTarget(), expected) << s;
    }

    params.syncRate = 12.0f;   // a quarter note
    ModTest::render (*engine, 1);
    // At 120 bpm a beat lasts half a second, so one cycle per quarter note is 2 Hz.
    EXPECT_NEAR (engine->getPhaseGenerator().getRateTarget(), 2.0f, 1.0e-5f);
}

TEST_F (MpeFixture, TempoRules)
{
    // The test expects a tempo of 0 to fall back to 120 and a tempo of 5 to be raised to 10.
    engine->setBpm (0.0f);
    EXPECT_EQ (engine->getPhaseGenerator().bpm, 120.0f);
    engine->setBpm (5.0f);
    EXPECT_EQ (engine->getPhaseGenerator().bpm, 10.0f);

    // A synced engine follows the new tempo at once.
    params.sync = true;
    params.syncRate = 12.0f;
    ModTest::render (*engine, 1);
    engine->setBpm (60.0f);
    // A quarter note at 60 bpm is one beat per second, i.e. 1 Hz, with no render needed in
    // between.
    EXPECT_NEAR (engine->getPhaseGenerator().getRateTarget(), 1.0f, 1.0e-5f);
}

TEST_F (MpeFixture, RampCurvePlaysAsARampEachCycle)
{
    ASSERT_TRUE (params.tableFromString (textOf (rampValues())));
    params.freeRate = 1.0f;   // 10 Hz: 4800 samples a cycle

    const auto out = ModTest::renderFree (*engine, 9600, 512);
    // Samples are checked every 97 across both cycles, so the wrap is covered; for example i =
    // 4850 expects 50 / 4800 ≈ 0.0104.
    for (int i = 0; i < 9600; i += 97)
        EXPECT_NEAR (out[(size_t) i], (float) (i % 4800) / 4800.0f, 1.0e-3f) << i;
    EXPECT_TRUE (ModTest::allWithin (out, 0.0f, 1.0f));

    // A prepare starts the curve again from its first point.
    engine->prepare (ModTest::specOf (rate, 512, 1));
    EXPECT_NEAR (ModTest::render (*engine, 1)[0], 0.0f, 1.0e-6f);
}

TEST_F (MpeFixture, SyncedCurveLocksToThePosition)
{
    ASSERT_TRUE (params.tableFromString (textOf (rampValues())));
    params.sync = true;
    params.syncRate = 12.0f;   // one cycle per beat at 120 bpm
    engine->setBpm (120.0f);

    ModTest::RenderArgs args;
    args.playing = true;
    args.ppq = 7.3;
    // With one cycle per beat the phase is the fractional part of ppq, so 7.3 gives 0.3 on the
    // ramp.
    EXPECT_NEAR (ModTest::render (*engine, 4, args)[0], 0.3f, 1.0e-3f);
}

TEST_F (MpeFixture, DisplayPublishesEveryThousandSamples)
{
    const auto changesOver = [this] (int blockSize, int blocks)
    {
        // Each run prepares afresh, which resets the publishing counter, so both block sizes start
        // from the same point.
        engine->prepare (ModTest::specOf (rate, 2048, 1));
        int changes = 0;
        double last = params.displayValue.getValue();
        for (int b = 0; b < blocks; ++b)
        {
            ModTest::render (*engine, blockSize);
            const double now = params.displayValue.getValue();
            changes += now != last ? 1 : 0;
            last = now;
        }
        return changes;
    };

    // With 512-sample blocks only every second block passes another 1000 samples, giving 5 changes
    // in 10; 2048-sample blocks publish every time.
    EXPECT_EQ (changesOver (512, 10), 5);
    EXPECT_EQ (changesOver (2048, 10), 10);
}

TEST_F (MpeFixture, NewCurveIsTakenAtTheNextBlockButNotWhileHeld)
{
    // At the lowest rate the phase barely moves over 8 samples, so the output shows the table's
    // value directly.
    params.freeRate = 0.0f;
    std::vector<float> half ((size_t) MpeParams::tableSize, 0.5f);

    ASSERT_TRUE (params.tableFromString (textOf (half)));
    params.tableBusy = true;   // the writer holds it
    // While tableBusy is set the old curve keeps playing and tableReady stays pending.
    EXPECT_EQ (ModTest::render (*engine, 8)[0], 0.0f);
    EXPECT_TRUE (params.tableReady.load());

    params.tableBusy = false;
    EXPECT_EQ (ModTest::render (*engine, 8)[0], 0.5f);
    EXPECT_FALSE (params.tableReady.load());
}

// The writer thread keeps posting flat tables of k / 8. Because each table is flat, every sample
// in a block must match the first unless the curve changed partway through the block.
TEST_F (MpeFixture, CurveWrittenWhilePlayingIsNeverTorn)
{
    engine->prepare (ModTest::specOf (rate, 64, 1));
    std::atomic<bool> done { false };

    std::thread writer ([&]
    {
        for (int i = 0; ! done.load(); ++i)
        {
            std::vector<float> v ((size_t) MpeParams::tableSize, (float) (i % 8) / 8.0f);
            params.tableFromString (textOf (v));
        }
    });

    int torn = 0;
    for (int b = 0; b < 3000; ++b)
    {
        const auto out = ModTest::render (*engine, 64);
        for (auto v : out)
            torn += v != out[0] ? 1 : 0;
    }

    done = true;
    writer.join();
    EXPECT_EQ (torn, 0);
}

TEST_F (MpeFixture, LongerBlockThanPreparedRendersInPieces)
{
    ASSERT_TRUE (params.tableFromString (textOf (rampValues())));
    params.freeRate = 1.0f;
    engine->prepare (ModTest::specOf (rate, 64, 1));
    // The first render takes the new rate and table; the second prepare restarts the phase so the
    // long render begins at 0.
    ModTest::render (*engine, 1);   // takes the rate and the table
    engine->prepare (ModTest::specOf (rate, 64, 1));

    const auto out = ModTest::render (*engine, 4000);
    // All 4000 samples lie within the first 4800-sample cycle, so the ramp value is simply i /
    // 4800.
    for (int i = 0; i < 4000; i += 101)
        EXPECT_NEAR (out[(size_t) i], (float) i / 4800.0f, 1.0e-3f) << i;
}
