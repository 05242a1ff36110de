/*
 * Tests the building blocks of the modulation engines, each driven directly without a host:
 * tempo-synced rate conversion, the shape factory and its cubic Bezier, the float and double phase
 * generators, and the slew smoother. The tests check fixed points, ranges, ordering and wrap
 * reports. The shape factory is shared through a juce::SharedResourcePointer, so its reference
 * count shows how many engines hold it. PhaseFixture owns one two-channel 8192-sample buffer and
 * wraps each run in an AudioBlock of exactly n samples. Every PhaseGenerator test therefore reads
 * the generator's per-sample phase back from channel 0.
 */
#include <gtest/gtest.h>

#include "engine/mod/ModSyncRate.h"
#include "engine/mod/ShapeFactory.h"
#include "engine/mod/PhaseGenerator.h"
#include "engine/mod/SlewSmoother.h"
#include "engine/mod/KsMod_LfoEngine.h"
#include "ModTestSupport.h"

#include <cmath>

//==============================================================================
TEST (ModSyncRate, KeyNoteLengths)
{
    // Each case pairs a normalised value and a tempo with the expected rate. At 120 bpm a bar
    // lasts 2 s, which gives 0.5 Hz, so 16 bars give 0.03125 Hz. A 1/64 note lasts 0.03125 s,
    // which gives 32 Hz. A half note lasts 1 s, so its triplet runs at 1.5 Hz. The noted indices
    // show the value is truncated toward zero into one of 27 lengths. So 1.0 still reaches the
    // last length, while 1.001 and -0.05 fall one past either end and give 0 Hz.
    const struct { float value, bpm, hz; } cases[] = {
        { 0.0f, 120.0f, 0.03125f },    // 16 bars
        { 1.0f, 120.0f, 32.0f },       // 1/64
        { 0.5f, 120.0f, 1.5f },        // index 13, 1/2 triplet
        { 0.3f, 120.0f, 0.5f },        // index 8, one bar
        { 0.3f, 60.0f, 0.25f },
        { -0.01f, 120.0f, 0.03125f },  // truncation toward zero keeps index 0
        { -0.05f, 120.0f, 0.0f },      // index -1
        { 1.001f, 120.0f, 0.0f },      // index 27
        { std::nanf (""), 120.0f, 0.0f },
        { 0.5f, 0.0f, 0.0f }           // no tempo gives no rate, not infinity
    };

    // The tolerance scales with the expected rate, so each 0 Hz case demands an exact zero rather
    // than a near one.
    for (auto c : cases)
        EXPECT_NEAR (modSyncRateToHz (c.value, c.bpm), c.hz, c.hz * 1.0e-5f) << c.value << " at " << c.bpm;
}

// At 120 bpm, two bars last 4 s, which is 0.25 Hz. The dotted length runs at about 0.1667 Hz and
// the triplet at 0.375 Hz.
TEST (ModSyncRate, DottedAndTripletFollowTheirPlainLengths)
{
    std::vector<float> rates;
    // Each probe, (i + 0.5) / 26.9999, aims at the middle of the i-th of 27 slots, so truncation
    // at a slot edge cannot select a neighbour.
    for (int i = 0; i < 27; ++i)
        rates.push_back (modSyncRateToHz (((float) i + 0.5f) / 26.9999f, 120.0f));

    // Every rate must be strictly above the one before, so the 27 lengths run from slowest to
    // fastest with no repeats.
    for (int i = 1; i < 27; ++i)
        EXPECT_GT (rates[(size_t) i], rates[(size_t) i - 1]) << i;

    // A dotted or triplet length runs at its plain length's rate times 0.666667 or 1.5.
    EXPECT_NEAR (rates[3], rates[5] * 0.666667f, 1.0e-6f);    // 2 bars dotted, 2 bars
    EXPECT_NEAR (rates[7], rates[5] * 1.5f, 1.0e-6f);         // 2 bars triplet
    // Here the tolerance is wider because the rates are near 32 Hz. There, 0.666667 differs from
    // 2/3 by about 3.3e-7, which grows to about 1.1e-5 Hz, more than 1e-6 allows.
    EXPECT_NEAR (rates[24], rates[26] * 0.666667f, 1.0e-4f);  // 1/64 dotted, 1/64
}

//==============================================================================
TEST (ShapeSet, KeyPoints)
{
    ShapeFactory shapes;
    // Shape types are plain integer indices. Types 42 and -1 are outside the factory's range, and
    // the cases pin the values that such indices still evaluate to.
    const struct { int type; float x, y; } cases[] = {
        { 0, 0.0f, 0.0f }, { 0, 1.0f, 0.0f }, { 0, 0.5f, 1.0f },
        { 1, 0.0f, 1.0f }, { 1, 1.0f, 1.0f }, { 1, 0.5f, 0.0f },
        { 2, 0.5f, 1.0f }, { 2, 0.25f, 0.5f }, { 3, 0.5f, 0.0f }, { 3, 0.0f, 1.0f },
        { 6, 0.3f, 0.3f }, { 7, 0.5f, 0.5f }, { 7, 1.0f, 1.0f }, { 9, 0.3f, 0.7f },
        { 10, 0.5f, 0.5f }, { 11, 0.5f, 0.9375f },
        { 12, 0.35f, 0.65f }, { 12, 0.65f, 0.35f }, { 12, 1.0f, 1.0f },
        { 13, 0.0f, 1.0f }, { 13, 0.5f, 0.5f },
        { 14, 0.5f, 1.0f }, { 14, 0.51f, 0.0f },
        { 15, 0.25f, 0.0032f }, { 15, 0.75f, 0.9968f }, { 16, 0.75f, 0.9968f }, { 17, 0.3f, 1.0f },
        { 18, 0.5f, 1.0f }, { 42, 0.5f, 1.0f }, { -1, 0.0f, 0.0f },
        { 19, 0.5f, 0.5f }, { 19, 0.2f, 0.0f }, { 19, 0.9f, 1.0f },
        { 20, 0.5f, 0.333333f }, { 20, 0.7f, 0.666666f }, { 20, 0.8f, 1.0f },
        { 8, 0.0f, 0.0f }, { 8, 1.0f, 1.0f }
    };

    // The single 2e-3 tolerance covers every type, so values such as 0.9968 are checked only to
    // about three decimals.
    for (auto c : cases)
        EXPECT_NEAR (shapes.makeShapeFunction (c.type) (c.x), c.y, 2.0e-3f) << "type " << c.type << " at " << c.x;
}

TEST (ShapeSet, TabulatedShapesStayInUnitRange)
{
    ShapeFactory shapes;

    for (int type = 0; type < ShapeFactory::numShapeTypes; ++type)
    {
        // This is the only type skipped, so every other index below numShapeTypes must stay inside
        // [0, 1].
        if (type == 8)   // the Bezier shape overshoots by design and no engine tabulates it
            continue;

        const auto f = shapes.makeShapeFunction (type);

        // The loop takes 1001 points, and both ends, 0 and 1, are included.
        for (int i = 0; i <= 1000; ++i)
        {
            const float y = f ((float) i / 1000.0f);
            // Each side of the range allows 1e-6 of slack for float rounding at the ends.
            EXPECT_TRUE (y >= -1.0e-6f && y <= 1.0f + 1.0e-6f) << "type " << type << " at " << i;
        }
    }
}

TEST (ShapeSet, BezierEndsAndStraightLine)
{
    // The ends hold at 0 and 1 even though the control points lie outside the unit square (y
    // values 1.5 and -0.5).
    EXPECT_NEAR (evaluateCubicBezier (0.0f, 0.1f, 1.5f, 0.9f, -0.5f), 0.0f, 1.0e-6f);
    EXPECT_NEAR (evaluateCubicBezier (1.0f, 0.1f, 1.5f, 0.9f, -0.5f), 1.0f, 1.0e-6f);

    // With control points on the diagonal at one and two thirds, the curve collapses to the
    // straight line y = x.
    for (float x : { 0.1f, 0.37f, 0.8f })
        EXPECT_NEAR (evaluateCubicBezier (x, 1.0f / 3.0f, 1.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f), x, 1.0e-5f);

    // Ease-in-out: below the diagonal early, above it late.
    EXPECT_LT (evaluateCubicBezier (0.2f, 0.42f, 0.0f, 0.58f, 1.0f), 0.2f);
    EXPECT_GT (evaluateCubicBezier (0.8f, 0.42f, 0.0f, 0.58f, 1.0f), 0.8f);
}

TEST (ShapeSet, EnginesShareOneFactoryAndReleaseIt)
{
    juce::SharedResourcePointer<ShapeFactory> probe;
    // The probe is the only holder before the engines exist, so the count starts at 1.
    EXPECT_EQ (probe.getReferenceCount(), 1);

    {
        LfoParams params;
        // The parameters are given a unit index before the two engines read them.
        params.init (0);
        KsMod_LfoEngine a (params, 0), b (params, 1);
        // The count is 3: the probe plus one reference per engine.
        EXPECT_EQ (probe.getReferenceCount(), 3);
    }

    // Both engines have released their reference once the scope ends.
    EXPECT_EQ (probe.getReferenceCount(), 1);
}

//==============================================================================
namespace
{
    struct PhaseFixture
    {
        PhaseGenerator generator;
        // The buffer is large enough for every block length these tests run, including 300
        // samples.
        juce::AudioBuffer<float> buffer { 2, 8192 };

        explicit PhaseFixture (int maxBlock = 512)
        {
            generator.prepare (ModTest::specOf (48000.0, maxBlock));
        }

        // The result is what process reports; the tests treat true as "the phase wrapped during
        // this block".
        bool run (int n)
        {
            juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), 2, (size_t) n);
            return generator.process (block, n);
        }
    };
}

TEST (PhaseGenerator, AdvancesAndReportsTheWrap)
{
    PhaseFixture f;
    // At 100 Hz and 48 kHz the phase advances 1/480 per sample.
    f.generator.setRateImmediately (100.0f);

    f.generator.phase = 0.9f;
    // 96 samples add 0.2, so 0.9 passes 1.0 and ends at 0.1, and the call reports a wrap.
    EXPECT_TRUE (f.run (96));
    EXPECT_NEAR (f.generator.phase, 0.1f, 1.0e-5f);
    // Sample 0 holds the phase before any advance, and sample 48 holds 0.9 + 48/480, which wraps
    // to 0.
    EXPECT_NEAR (f.buffer.getSample (0, 0), 0.9f, 1.0e-6f);
    EXPECT_NEAR (f.buffer.getSample (0, 48), 0.0f, 1.0e-4f);
    // The second channel carries an exact copy of the first.
    EXPECT_EQ (f.buffer.getSample (1, 50), f.buffer.getSample (0, 50));

    f.generator.phase = 0.9f;
    // 24 samples add only 0.05, which reaches 0.95 without a wrap.
    EXPECT_FALSE (f.run (24));
    EXPECT_NEAR (f.generator.phase, 0.95f, 1.0e-5f);

    // An empty block neither advances the phase nor reports a wrap.
    EXPECT_FALSE (f.run (0));
    EXPECT_NEAR (f.generator.phase, 0.95f, 1.0e-5f);
}

TEST (PhaseGenerator, PhaseOffsetIsAddedAndWrapped)
{
    PhaseFixture f;
    f.generator.setRateImmediately (100.0f);
    f.generator.phaseOffset = 0.5f;
    f.generator.phase = 0.75f;
    // The output is 0.75 + 0.5 = 1.25, which is written wrapped as 0.25.
    f.run (4);
    EXPECT_NEAR (f.buffer.getSample (0, 0), 0.25f, 1.0e-6f);
}

TEST (PhaseGenerator, RampingRateAdvancesEverySampleAndContinues)
{
    PhaseFixture f (10);   // a buffer of 16 values: ramping blocks pass through it in pieces
    // The rate starts at 0 and is smoothed toward 480 Hz rather than set, so the 300 samples below
    // run while the ramp is still in progress.
    f.generator.setRateImmediately (0.0f);
    f.generator.setRateTarget (480.0f);
    ASSERT_TRUE (f.generator.rateSmoother.isSmoothing());

    f.run (300);
    const float* p = f.buffer.getReadPointer (0);

    for (int i = 1; i < 300; ++i)
    {
        // A falling step would show either a wrap or a slowing rate, and the test expects neither
        // within these 300 samples.
        const float step = p[i] - p[i - 1];
        EXPECT_GT (step, 0.0f) << i;

        if (i > 1)
        {
            // The 1e-7 slack absorbs float rounding between neighbouring differences.
            EXPECT_GE (step, p[i - 1] - p[i - 2] - 1.0e-7f) << i;   // speeding up
        }
    }

    // The next block starts exactly where the last sample left the phase.
    const float expectedStart = f.generator.phase;
    f.run (8);
    // This is an exact comparison: no rounding may creep in between the stored phase and the next
    // block's first sample.
    EXPECT_EQ (f.buffer.getSample (0, 0), expectedStart);
}

TEST (PhaseGenerator, PositionLockStaysInsideTheCycle)
{
    PhaseFixture f;
    f.generator.setRateImmediately (2.0f);   // two cycles a second, one per beat at 120 bpm
    f.generator.syncToPosition (1.25);       // 1.25 beats = 0.625 s = 1.25 cycles
    EXPECT_NEAR (f.generator.phase, 0.25f, 1.0e-6f);

    // Adding 1 to -1e-12 rounds to exactly 1.0 in float. The position 1e9 + 0.5 beats has a
    // fraction that float cannot hold. Both must still land in [0, 1).
    for (double ppq : { -1.0e-12, -1.0e-9, -0.3, 1.0e9 + 0.5 })
    {
        f.generator.syncToPosition (ppq);
        EXPECT_GE (f.generator.phase, 0.0f) << ppq;
        EXPECT_LT (f.generator.phase, 1.0f) << ppq;
    }
}

TEST (PhaseGeneratorD, NeverWritesPastItsBufferOrOutsideTheCycle)
{
    PhaseGeneratorD generator;
    generator.prepare (ModTest::specOf (48000.0, 8));
    // A maximum block of 8 gives a capacity of 16, and process writes no more than that per call.
    ASSERT_EQ (generator.getCapacity(), 16);

    // The -1 sentinel shows which entries the generator wrote.
    std::vector<float> dest (64, -1.0f);
    generator.setRateTarget (10.0);
    generator.process (dest.data(), 64);
    EXPECT_EQ (dest[16], -1.0f);   // only the capacity is written

    // A position just below zero must not wrap to exactly 1.0.
    generator.syncToPosition (-1.0e-13);
    EXPECT_GE (generator.phase, 0.0);
    EXPECT_LT (generator.phase, 1.0);
}

//==============================================================================
TEST (SlewSmoother, FollowsWithSeparateRiseAndFall)
{
    SlewSmoother smoother;
    // The rising and falling coefficients differ, so the two channels show which one applies.
    smoother.risingCoefficient = 0.5f;
    smoother.fallingCoefficient = 0.25f;

    juce::AudioBuffer<float> buffer (2, 4);
    for (int i = 0; i < 4; ++i)
    {
        buffer.setSample (0, i, 1.0f);
        buffer.setSample (1, i, -1.0f);
    }

    juce::dsp::AudioBlock<float> block (buffer);
    smoother.process (block, 4);

    // The rise moves halfway to 1 each sample: 0 goes to 0.5, then to 0.75.
    EXPECT_FLOAT_EQ (buffer.getSample (0, 0), 0.5f);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 1), 0.75f);
    // The fall moves a quarter of the way to -1: 0 goes to -0.25, then -0.25 + 0.25 × -0.75 =
    // -0.4375.
    EXPECT_FLOAT_EQ (buffer.getSample (1, 0), -0.25f);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 1), -0.4375f);
    // The state keeps the last output, so the next block continues from it.
    EXPECT_FLOAT_EQ (smoother.state[0], buffer.getSample (0, 3));

    // Tiny states are flushed to zero.
    smoother.state[0] = 5.0e-9f;
    smoother.state[1] = -5.0e-9f;
    // Even a block of zero samples flushes the tiny states, so the flush happens whether or not
    // any sample is processed.
    smoother.process (block, 0);
    EXPECT_EQ (smoother.state[0], 0.0f);
    EXPECT_EQ (smoother.state[1], 0.0f);
}
