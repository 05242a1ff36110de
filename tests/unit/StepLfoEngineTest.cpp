#include <gtest/gtest.h>

#include "engine/mod/KsMod_StepLfoEngine.h"
#include "ModTestSupport.h"

#include <cmath>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int constantShape = 12;   // shape 17 of the set: always 1
    constexpr int sawShape = 4;         // shape 6 of the set: the step phase itself

    // Speed 0 at 120 bpm: 16 steps a second (3000 samples each), one cycle a second.
    struct StepFixture : ::testing::Test
    {
        StepLfoParams params;
        std::unique_ptr<KsMod_StepLfoEngine> engine;

        void SetUp() override
        {
            params.init (0);
            params.speed = 0;

            for (int s = 0; s < 16; ++s)
            {
                params.shapes[s] = constantShape;
                params.levels[s] = (float) (s + 1) / 16.0f;
            }
        }

        // Built after the test has set the block, so the start rates already fit it.
        void build (int maxBlock = 480)
        {
            engine = std::make_unique<KsMod_StepLfoEngine> (params, 0);
            engine->prepare (ModTest::specOf (rate, maxBlock, 1));
            engine->setBpm (120.0f);
        }

        std::vector<float> play (int total, int blockSize = 480, double startPpq = 0.0)
        {
            return ModTest::renderPlaying (*engine, total, blockSize, rate, 120.0, startPpq);
        }

        std::vector<float> renderAt (double ppq, int n, int restartSample = -1, bool hold = false)
        {
            ModTest::RenderArgs args;
            args.playing = true;
            args.ppq = ppq;
            args.restartSample = restartSample;
            args.holdStep = hold;
            return ModTest::render (*engine, n, args);
        }

        static float levelOf (int slot)   { return (float) (slot + 1) / 16.0f; }
    };
}

TEST_F (StepFixture, SpeedTableRates)
{
    params.speed = 9;
    build();
    EXPECT_NEAR (engine->getStepRate(), 2.0, 1.0e-9);                       // 4 steps a bar at 120 bpm
    EXPECT_NEAR (engine->getCycleGenerator().getRateTarget(), 0.125, 1.0e-9);

    params.speed = 24;
    build();
    EXPECT_NEAR (1.0 / engine->getStepRate(), 64.0, 1.0e-6);                // one step per 32 bars

    params.speed = 2;   // 32 steps a bar, dotted (0.67)
    build();
    EXPECT_NEAR (engine->getStepRate(), 32.0 * 0.67 / 2.0, 1.0e-9);
}

TEST_F (StepFixture, StepsFollowTheTransportAcrossCycles)
{
    build();
    const auto out = play (96000);   // two cycles

    for (int k = 0; k < 32; ++k)
        EXPECT_FLOAT_EQ (out[(size_t) (3000 * k + 1500)], levelOf (k % 16)) << "step " << k;

    // A change starts 30 samples before its step boundary (which the 15.9995
    // step scale puts at sample 3001).
    EXPECT_FLOAT_EQ (out[2970], levelOf (0));
    EXPECT_FLOAT_EQ (out[2971], levelOf (1));
    EXPECT_EQ ((int) params.displayValue.getValue(), 15);
    EXPECT_TRUE (ModTest::allWithin (out, 0.0f, 1.0f));
}

TEST_F (StepFixture, StartAndSizeSelectTheSlots)
{
    params.start = 2;
    params.size = 3;
    build();
    auto out = play (48000);
    for (int k = 0; k < 16; ++k)
        EXPECT_FLOAT_EQ (out[(size_t) (3000 * k + 1500)], levelOf (2 + k % 4)) << k;

    params.start = 14;   // wraps through the slot table: 14, 15, 0, 1
    build();
    out = play (48000);
    const int expected[] = { 14, 15, 0, 1 };
    for (int k = 0; k < 16; ++k)
        EXPECT_FLOAT_EQ (out[(size_t) (3000 * k + 1500)], levelOf (expected[k % 4])) << k;
}

TEST_F (StepFixture, SwitchedOffStepIsSilent)
{
    params.stepOn[1] = 0.0f;
    build();
    const auto out = play (9000);
    EXPECT_FLOAT_EQ (out[1500], levelOf (0));
    for (int i = 2971; i < 5971; ++i)
        ASSERT_EQ (out[(size_t) i], 0.0f) << i;
    EXPECT_FLOAT_EQ (out[7500], levelOf (2));
}

TEST_F (StepFixture, StepPhaseRestartsAtEachChange)
{
    for (int s = 0; s < 16; ++s)
    {
        params.shapes[s] = sawShape;
        params.levels[s] = 1.0f;
    }

    build();
    const auto out = play (15000);

    // The step phase starts at the change, 30 samples before the boundary.
    for (int k = 2; k < 4; ++k)
    {
        const int change = 3000 * k + 1 - 30;
        EXPECT_GT (out[(size_t) change - 1], 0.99f) << k;
        EXPECT_EQ (out[(size_t) change], 0.0f) << k;
        EXPECT_NEAR (out[(size_t) (3000 * k + 1500)], 1529.0f / 3000.0f, 1.0e-3f) << k;
    }

    // A change cannot start before its block: the boundary at 12000 opens a block.
    EXPECT_GT (out[11999], 0.0f);
    EXPECT_EQ (out[12000], 0.0f);
}

TEST_F (StepFixture, Modifier2MultipliesTheStepRate)
{
    for (int s = 0; s < 16; ++s)
    {
        params.shapes[s] = sawShape;
        params.setParameterIfOwned ("mod1_slfo_m2_r" + juce::String (s + 1), 1.0f);   // x20
    }
    params.rateMode = 1;
    build();

    const auto out = play (9000);
    int wraps = 0;
    for (int i = 3000; i < 6000; ++i)
        if (out[(size_t) i] < out[(size_t) i - 1] - 0.5f * levelOf (1))
            ++wraps;

    EXPECT_NEAR (wraps, 20, 1);
}

TEST_F (StepFixture, Modifier1RatesAreWrittenBackToTheBlock)
{
    params.setParameterIfOwned ("mod1_slfo_m1_r2", 19.0f);    // one step a bar
    params.setParameterIfOwned ("mod1_slfo_m1_r3", 26.0f);    // past the table: none
    build();
    play (480);

    EXPECT_FALSE (params.modifierChanged.load());
    EXPECT_FLOAT_EQ (params.modifierRates[1].load(), 0.5f);
    EXPECT_FLOAT_EQ (params.modifierRates[0].load(), 0.0f);
    EXPECT_FLOAT_EQ (params.modifierRates[2].load(), 0.0f);
}

TEST_F (StepFixture, HoldKeepsTheStep)
{
    build();
    play (4500);                                              // into step 1
    const auto held = renderAt (4500.0 / 24000.0, 4800, -1, true);   // across the next boundary
    for (auto v : held)
        ASSERT_FLOAT_EQ (v, levelOf (1));
}

TEST_F (StepFixture, StoppedTransportLeavesEverything)
{
    build();
    ModTest::RenderArgs args;
    args.initialValue = 7.0f;
    const auto out = ModTest::render (*engine, 64, args);
    for (auto v : out)
        ASSERT_EQ (v, 7.0f);
    EXPECT_EQ (engine->getCurrentStep(), -1);
}

TEST_F (StepFixture, SwingMovesTheInnerBoundary)
{
    params.swing = 1.0f;   // amount 1.8: the first step of a pair lasts 1.8 step lengths
    build();
    auto out = play (12000);
    EXPECT_FLOAT_EQ (engine->getSwingCurve().amount, 1.8);
    EXPECT_FLOAT_EQ (out[4000], levelOf (0));   // unswung this would be step 1
    EXPECT_FLOAT_EQ (out[5800], levelOf (1));
    EXPECT_FLOAT_EQ (out[6500], levelOf (2));   // each pair keeps its length

    params.swing = 0.0f;
    build();
    play (480);
    EXPECT_DOUBLE_EQ (engine->getSwingCurve().amount, 0.3);

    SwingCurve straight;
    straight.rebuild (1.0);
    for (float x : { 0.0f, 0.1f, 0.37f, 0.5f, 0.93f })
        EXPECT_NEAR (straight.read (x), x, 1.0e-6f);
}

TEST_F (StepFixture, RestartNearABoundarySwitchesAtTheRestartSample)
{
    for (int s = 0; s < 16; ++s)
        params.shapes[s] = sawShape;
    build();

    // The block ends at cycle phase 5/16 + 0.002: within 0.15 of step 5's start.
    const auto out = renderAt (2.0 * (0.3145 - 0.01), 480, 100);

    EXPECT_EQ (engine->getSlot(), 5);
    EXPECT_EQ (engine->getCurrentStep(), 5);
    EXPECT_NEAR (out[99], 99.0f / 3000.0f * levelOf (0), 1.0e-4f);
    EXPECT_EQ (out[100], 0.0f);
    EXPECT_NEAR (out[400], 300.0f / 3000.0f * levelOf (5), 1.0e-3f);
}

TEST_F (StepFixture, RestartInsideAStepTakesTheSlotButNotTheShape)
{
    build();
    const auto out = renderAt (2.0 * (0.34375 - 0.01), 480, 100);   // half way into step 5

    EXPECT_EQ (engine->getSlot(), 6);   // rounded to the nearest boundary
    EXPECT_EQ ((int) params.displayValue.getValue(), 6);
    for (auto v : out)
        ASSERT_FLOAT_EQ (v, levelOf (0));
}

TEST_F (StepFixture, RestartAtTheCycleEndNeverGivesStep16)
{
    build();
    renderAt (2.0 * (0.9985 - 0.01), 480, 10);
    EXPECT_EQ (engine->getCurrentStep(), 0);
    EXPECT_EQ (engine->getSlot(), 0);

    // A pre-roll just before the song start keeps every phase inside the cycle.
    for (double ppq : { -1.0e-9, -0.25, -1.0e-3 })
    {
        const auto out = renderAt (ppq, 480, 5);
        EXPECT_TRUE (ModTest::allWithin (out, 0.0f, 1.0f)) << ppq;
        EXPECT_GE (engine->getCurrentStep(), 0);
        EXPECT_LE (engine->getCurrentStep(), 15);
    }
}

TEST_F (StepFixture, SpeedChangeRampsOverTenMilliseconds)
{
    build();
    play (480);
    params.setParameterIfOwned ("mod1_slfo_spd", 3.0f);   // 16 steps a bar: 8 Hz
    renderAt (0.02, 1);

    EXPECT_DOUBLE_EQ (engine->getStepRate(), 8.0);
    EXPECT_DOUBLE_EQ (engine->getCycleGenerator().getRateTarget(), 0.5);
    EXPECT_TRUE (engine->getCycleGenerator().rateSmoother.isSmoothing());
}

TEST_F (StepFixture, TempoFloor)
{
    build();
    engine->setBpm (5.0f);
    EXPECT_DOUBLE_EQ (engine->getCycleGenerator().bpm, 10.0);
    EXPECT_DOUBLE_EQ (engine->getStepGenerator().bpm, 10.0);
    EXPECT_NEAR (engine->getStepRate(), 32.0 * 10.0 / 240.0, 1.0e-9);
}

TEST_F (StepFixture, LongerBlockThanPreparedRendersInPieces)
{
    build (64);
    const auto out = ModTest::render (*engine, 7000, [] { ModTest::RenderArgs a; a.playing = true; return a; }());
    EXPECT_FLOAT_EQ (out[1500], levelOf (0));
    EXPECT_FLOAT_EQ (out[2971], levelOf (1));
    EXPECT_FLOAT_EQ (out[4500], levelOf (1));
    EXPECT_FLOAT_EQ (out[6500], levelOf (2));
}

//==============================================================================
namespace
{
    // A 128-point table of f over [0, 1] read at x with linear interpolation.
    template <typename Function>
    double tabulated (Function f, double x)
    {
        const double scaled = x * 127.0;
        const int k = juce::jlimit (0, 126, (int) scaled);
        const double a = f (k / 127.0), b = f ((k + 1) / 127.0);
        return a + (b - a) * (scaled - k);
    }

    // The swing warp in closed form: within each pair of steps (an eighth of the
    // cycle) the first step takes `amount` of the pair's two step lengths.
    double swungPhase (double x, double amount)
    {
        const double pair = std::floor (x * 8.0);
        const double h = 2.0 * (x * 8.0 - pair);
        const double y = h < amount ? h / amount : 1.0 + (h - amount) / (2.0 - amount);
        return (y + 2.0 * pair) / 16.0;
    }

    constexpr double pi = juce::MathConstants<double>::pi;

    double bell (double y)
    {
        return 0.46 - 0.5 * std::cos (2.0 * pi * y) + 0.04 * std::cos (4.0 * pi * y);
    }

    double powerCurve (double x)
    {
        const double k = std::pow (2.0, 1.8);
        return x < 0.5 ? std::pow (x, 2.8) * k : 1.0 - std::pow (1.0 - x, 2.8) * k;
    }
}

TEST_F (StepFixture, SpeedLawAtInnerIndicesAndTempos)
{
    // Each speed plays (steps per bar) x (multiplier) x tempo / 240 steps a second
    // and its cycle a sixteenth of that, so at any tempo the tempo lock puts the
    // cycle at ppq x len x mult / 64.
    const struct { int speed; double stepsPerBar, multiplier; float bpm; double ppq; } cases[] = {
        { 1, 16.0, 1.5, 97.0f, 5.3 },       { 4, 8.0, 1.5, 150.0f, 11.7 },
        { 7, 4.0, 1.5, 97.0f, 5.3 },        { 11, 4.0, 0.67, 150.0f, 37.1 },
        { 14, 2.0, 0.67, 63.0f, 50.9 },     { 17, 1.0, 0.67, 97.0f, 110.0 },
        { 20, 0.5, 0.67, 150.0f, 300.2 },   { 22, 0.125, 1.0, 97.0f, 700.0 }
    };

    for (auto c : cases)
    {
        params.speed = c.speed;
        params.speedChanged = true;
        build();
        engine->setBpm (c.bpm);

        const double hz = c.stepsPerBar * c.multiplier * (double) c.bpm / 240.0;
        EXPECT_NEAR (engine->getStepRate(), hz, hz * 1.0e-9) << "speed " << c.speed;
        EXPECT_NEAR (engine->getStepGenerator().getRateTarget(), hz, hz * 1.0e-9) << "speed " << c.speed;
        EXPECT_NEAR (engine->getCycleGenerator().getRateTarget(), hz / 16.0, hz * 1.0e-9) << "speed " << c.speed;

        renderAt (c.ppq, 1);
        const double cycles = (double) (float) c.ppq * c.stepsPerBar * c.multiplier / 64.0;
        const int step = (int) std::floor ((cycles - std::floor (cycles)) * 15.9995);
        EXPECT_EQ (engine->getCurrentStep(), step) << "speed " << c.speed;
        EXPECT_EQ ((int) params.displayValue.getValue(), step) << "speed " << c.speed;
    }
}

TEST_F (StepFixture, StepRateFollowsTheModifiersAtInnerValues)
{
    // At 97 bpm with speed 9 (4 steps a bar) the plain step rate is 4 x 97 / 240 Hz.
    // Rate mode 0: modifier 1 picks a note length of the modifier table, written back
    // to the block; modifier 0 keeps the plain rate. Rate mode 1: modifier 2 multiplies
    // the plain rate, whatever modifier 1 says.
    constexpr double plain = 4.0 * 97.0 / 240.0;
    const struct { int mode; int modifier1; float modifier2; double hz; } cases[] = {
        { 0, 2, 1.0f, 19.4 },                   // 32 a bar, triplet
        { 0, 5, 1.0f, 9.7 },                    // 16 a bar, triplet
        { 0, 9, 1.0f, 16.0 * 0.67 * 97.0 / 240.0 },
        { 0, 13, 1.0f, 4.0 * 97.0 / 240.0 },
        { 0, 16, 1.0f, 2.0 * 97.0 / 240.0 },
        { 0, 21, 1.0f, 0.67 * 97.0 / 240.0 },
        { 0, 24, 1.0f, 0.5 * 0.67 * 97.0 / 240.0 },
        { 0, 0, 3.0f, plain },
        { 1, 0, 0.35f, 0.35 * plain },
        { 1, 13, 2.5f, 2.5 * plain },
        { 1, 0, 7.75f, 7.75 * plain },
        { 1, 24, 0.1f, 0.1 * plain }
    };

    params.speed = 9;

    for (auto c : cases)
    {
        params.rateMode = c.mode;
        params.modifier1[0] = c.modifier1;
        params.modifier2[0] = c.modifier2;
        params.modifierChanged = true;
        params.speedChanged = true;
        build();
        engine->setBpm (97.0f);
        renderAt (0.0, 16);   // slot 0

        ASSERT_EQ (engine->getSlot(), 0);
        EXPECT_NEAR (engine->getStepGenerator().getRateTarget(), c.hz, c.hz * 2.0e-6)
            << "mode " << c.mode << ", modifiers " << c.modifier1 << ", " << c.modifier2;

        if (c.mode == 0)
        {
            EXPECT_NEAR (params.modifierRates[0].load(), c.modifier1 == 0 ? 0.0 : c.hz, c.hz * 2.0e-6) << c.modifier1;
        }
    }
}

TEST_F (StepFixture, SwingLawThroughItsMiddle)
{
    // amount = 1.5 w + 0.3, and the curve is the closed-form warp read from 128 points.
    const struct { float swing; double amount; } cases[] = {
        { 0.0f, 0.3 }, { 0.1f, 0.45 }, { 0.25f, 0.675 }, { 0.4f, 0.9 },
        { 0.6f, 1.2 }, { 0.75f, 1.425 }, { 0.9f, 1.65 }, { 1.0f, 1.8 }
    };

    for (auto c : cases)
    {
        params.swing = c.swing;
        build();
        renderAt (0.0, 16);

        const auto& curve = engine->getSwingCurve();
        EXPECT_NEAR (curve.amount, c.amount, 1.0e-6) << "swing " << c.swing;

        const auto warp = [&c] (double x) { return swungPhase (x, c.amount); };

        for (double x : { 0.02, c.amount / 16.0, 0.15, 0.3, 0.47, 0.5 + c.amount / 16.0, 0.66, 0.81, 0.97 })
            EXPECT_NEAR (curve.read ((float) x), tabulated (warp, x), 1.0e-6) << "swing " << c.swing << " at " << x;
    }
}

TEST_F (StepFixture, SwungBoundariesFallWhereTheCurveSays)
{
    // At swing 0.75 (amount 1.425) each change starts 30 samples before the first
    // sample whose swung phase reaches the next step on the 15.9995 step scale.
    params.swing = 0.75f;
    build();
    const auto out = play (24000);

    const auto warp = [] (double x) { return swungPhase (x, 1.425); };
    int step = 0;

    for (int i = 0; i < 24000; ++i)
    {
        const int now = (int) std::floor (tabulated (warp, i / rate) * 15.9995);

        if (now == step)
            continue;

        step = now;
        const int change = i - 30;
        EXPECT_FLOAT_EQ (out[(size_t) change - 1], levelOf (step - 1)) << "step " << step;
        EXPECT_FLOAT_EQ (out[(size_t) change], levelOf (step)) << "step " << step;
    }

    EXPECT_EQ (step, 7);
}

TEST_F (StepFixture, StepShapesThroughTheirMiddles)
{
    // Step shapes 0 to 12 are shape types 0, 1, 2, 3, 6, 9, 7, 10, 12, 13, 15, 14, 17,
    // written out here from their definitions.
    using Shape = double (*) (double);
    const Shape shapes[KsMod_StepLfoEngine::numShapes] = {
        [] (double x) { return juce::jlimit (0.0, 1.0, bell (x)); },
        [] (double x) { return bell (x + 0.5); },
        [] (double x) { return x <= 0.5 ? 2.0 * x : 2.0 - 2.0 * x; },
        [] (double x) { const double y = x + 0.5 >= 1.0 ? x - 0.5 : x + 0.5; return y <= 0.5 ? 2.0 * y : 2.0 - 2.0 * y; },
        [] (double x) { return x; },
        [] (double x) { return 1.0 - x; },
        [] (double x) { return powerCurve (x); },
        [] (double x) { return 1.0 - powerCurve (x); },
        [] (double x) { return x < 0.35 ? 1.85714 * x : (x < 0.65 ? 1.0 - x : 1.85714 * x - 0.85714); },
        [] (double x) { return x < 0.35 ? 1.0 - 1.85714 * x : (x < 0.65 ? x : 1.85714 - 1.85714 * x); },
        [] (double x) { return juce::jlimit (0.0, 1.0, std::atan (100.0 * std::sin (2.0 * pi * (x + 0.5))) * 0.31831 + 0.5); },
        [] (double x) { return x <= 0.5 ? 1.0 : 0.0; },
        [] (double) { return 1.0; }
    };

    constexpr float level = 0.8f;
    constexpr int change = 2 * 3000 + 1 - 30;   // step 2 starts here, its phase at 0

    for (int shape = 0; shape < KsMod_StepLfoEngine::numShapes; ++shape)
    {
        for (int s = 0; s < 16; ++s)
        {
            params.shapes[s] = shape;
            params.levels[s] = level;
        }

        build();
        const auto out = play (9000);

        // 16 steps a second: the step phase grows by 1/3000 a sample.
        for (int m : { 90, 420, 800, 1111, 1380, 1650, 1900, 2250, 2620, 2940 })
        {
            const double phase = m / 3000.0;
            EXPECT_NEAR (out[(size_t) (change + m)], level * tabulated (shapes[shape], phase), 2.0e-5)
                << "shape " << shape << " at " << phase;
        }
    }
}

TEST_F (StepFixture, StepRateGlidesLinearlyOverTenMilliseconds)
{
    // Rate mode 1: a new modifier 2 of the playing slot moves the step rate in a straight
    // line over 480 samples (10 ms), one step a sample; the saw's rise per sample shows it.
    for (int s = 0; s < 16; ++s)
    {
        params.shapes[s] = sawShape;
        params.levels[s] = 1.0f;
    }

    params.rateMode = 1;
    build();
    play (6240);   // well into step 2, at 16 Hz

    const struct { float from, to; } cases[] = { { 1.0f, 3.0f }, { 3.0f, 0.5f } };
    double ppq = 6240.0 / 24000.0;

    for (auto c : cases)
    {
        ASSERT_NEAR (engine->getStepGenerator().getRateTarget(), 16.0 * c.from, 1.0e-9);
        params.modifier2[2] = c.to;
        const auto out = renderAt (ppq, 480);
        ppq += 480.0 / 24000.0;
        ASSERT_EQ (engine->getSlot(), 2);

        for (int j : { 0, 57, 120, 239, 301, 418, 478 })
        {
            const double hz = 16.0 * (c.from + (c.to - c.from) * (j + 1) / 480.0);
            EXPECT_NEAR (out[(size_t) j + 1] - out[(size_t) j], hz / rate, 2.0e-7) << c.from << " to " << c.to << " at " << j;
        }
    }
}
