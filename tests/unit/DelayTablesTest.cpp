/*
 * Tests the three shared curve tables, the FastPowTable power lookup and the OnePoleFilter. Every
 * CurveTablesHandle refers to one SharedCurveTables instance, whose lookup interpolates between
 * stored points. The signedCurve functions mirror a table for negative input, hold the result to
 * ±1 and map NaN to 0. FastPowTable must track std::pow within a relative 1e-5 and stay finite for
 * huge input. The filter's coefficient must follow G = g / (1 + g), with a floor on the sample
 * rate.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "core/CurveTables.h"
#include "engine/FastPowTable.h"
#include "engine/OnePoleFilter.h"

//==============================================================================
struct CurvePoint { int table; float x, expected; };
// Gives gtest a short readable name for each parameter row in failure messages.
void PrintTo (const CurvePoint& c, std::ostream* os) { *os << "table " << c.table << " at " << c.x; }

class CurveTableValues : public ::testing::TestWithParam<CurvePoint> {};

TEST_P (CurveTableValues, MatchTheCurves)
{
    CurveTablesHandle tables;
    const auto& p = GetParam();
    EXPECT_NEAR (tables.get().lookup (p.table, p.x), p.expected, 0.0015f);
    // The signed form mirrors the table: -x must give minus the value at x.
    EXPECT_NEAR (signedCurve (*tables, p.table, -p.x), -p.expected, 0.0015f);
}

INSTANTIATE_TEST_SUITE_P (Cases, CurveTableValues, ::testing::Values (
    CurvePoint { 0, 0.25f, 0.103f }, CurvePoint { 0, 0.5f, 0.406f }, CurvePoint { 0, 0.75f, 0.774f },
    CurvePoint { 1, 0.25f, 0.037f }, CurvePoint { 1, 0.5f, 0.262f }, CurvePoint { 1, 0.75f, 0.682f },
    CurvePoint { 2, 0.25f, 0.014f }, CurvePoint { 2, 0.5f, 0.161f }, CurvePoint { 2, 0.75f, 0.557f }));

TEST (CurveTables, SignedConversionKeepsEndsAndZero)
{
    CurveTablesHandle tables;
    using Fn = float (*) (const SharedCurveTables&, float) noexcept;

    // The three fixed-table forms share the rules: 0 stays 0, input beyond ±1 is held to ±1 and
    // NaN gives 0.
    for (Fn f : { &signedCurve0, &signedCurve1, &signedCurve2 })
    {
        EXPECT_EQ (f (*tables, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ (f (*tables, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ (f (*tables, -1.0f), -1.0f);
        EXPECT_FLOAT_EQ (f (*tables, 3.0f), 1.0f);
        EXPECT_FLOAT_EQ (f (*tables, -7.5f), -1.0f);
        EXPECT_EQ (f (*tables, std::nanf ("")), 0.0f);
    }

    EXPECT_NEAR (signedCurve0 (*tables, -0.5f), -0.406f, 0.001f);
    EXPECT_NEAR (signedCurve2 (*tables, -0.5f), -0.161f, 0.001f);
}

TEST (CurveTables, InterpolatesBetweenTablePoints)
{
    CurveTablesHandle tables;
    // 100/511 and 101/511 are neighbouring table points, so a lookup halfway between them must
    // equal the mean of the exact curve values there.
    const auto x0 = 100.0f / 511.0f, x1 = 101.0f / 511.0f;
    const auto mid = 0.5f * (x0 + x1);
    const auto expected = 0.5f * (SharedCurveTables::curve (1, x0) + SharedCurveTables::curve (1, x1));
    EXPECT_NEAR (tables.get().lookup (1, mid), expected, 1.0e-6f);
}

TEST (CurveTables, OneInstanceSharedByAllHolders)
{
    // Dropping the first holder must leave the second reading valid data, and one handle can
    // release and take the tables again.
    auto first = std::make_unique<CurveTablesHandle>();
    CurveTablesHandle second;
    EXPECT_EQ (&first->get(), &second.get());

    first.reset();
    EXPECT_NEAR (signedCurve1 (*second, 0.5f), 0.262f, 0.001f);

    second.releaseSharedCurveTables();
    EXPECT_FALSE (second.isHeld());
    second.acquireSharedCurveTables();
    EXPECT_NEAR (signedCurve1 (*second, 0.5f), 0.262f, 0.001f);
}

//==============================================================================
class FastPow : public ::testing::TestWithParam<float> {};

TEST_P (FastPow, TracksThePowerFunction)
{
    // A table is built for each exponent in the list below and compared with std::pow, with the
    // error scaled to the size of the result.
    const FastPowTable table (GetParam());

    for (float x : { 0.01f, 0.1f, 0.3333f, 0.5f, 0.75f, 0.999f, 1.0f, 1.5f, 7.0f, 123.0f })
        EXPECT_NEAR (table (x), std::pow (x, GetParam()), 1.0e-5f * std::pow (x, GetParam())) << "x = " << x;
}

TEST_P (FastPow, StaysFiniteForHugeInputs)
{
    const FastPowTable table (GetParam());

    // Huge input, up to FLT_MAX, must not overflow to infinity or drop below 1.
    for (float x : { 1.0e20f, 1.0e30f, FLT_MAX })
    {
        EXPECT_TRUE (std::isfinite (table (x))) << "x = " << x;
        EXPECT_GE (table (x), 1.0f);
    }

    EXPECT_LT (table (0.0f), 1.0e-12f);
}

INSTANTIATE_TEST_SUITE_P (Exponents, FastPow, ::testing::Values (3.0f, 0.3333f, 0.75f));

//==============================================================================
TEST (OnePoleFilter, SampleRateHasAFloor)
{
    // Preparing at 200 Hz raises the rate to the 1000 Hz floor, and the coefficient follows:
    // tan(π·100/1000) = 0.3249, and 0.3249 / 1.3249 = 0.2452.
    OnePoleFilter f (48000.0f, 100.0f);
    f.prepare ({ 200.0, 64, 2 });
    EXPECT_EQ (f.getSampleRate(), 1000.0f);
    EXPECT_NEAR (f.getCoefficient(), 0.2452373f, 1.0e-6f);   // G at 100 Hz of 1000 Hz, not of 200 Hz
}

struct OnePoleCase { float cutoff; float sampleRate; float coefficient; };

TEST (OnePoleFilter, CoefficientIsTheTangentLaw)
{
    // G = g / (1 + g) with g = tan (pi fc / fs), written out.
    const OnePoleCase cases[] = {
        { 20.0f, 44100.0f, 0.00142273f }, { 1000.0f, 48000.0f, 0.0615118f }, { 5000.0f, 44100.0f, 0.2711683f },
        { 12000.0f, 48000.0f, 0.5f }, { 100.0f, 1000.0f, 0.2452373f },
    };

    for (const auto& c : cases)
    {
        OnePoleFilter f (c.sampleRate, c.cutoff);
        EXPECT_NEAR (f.getCoefficient(), c.coefficient, 2.0e-6f * juce::jmax (1.0f, c.coefficient * 10.0f)) << c.cutoff << " " << c.sampleRate;

        // setCutoff must recompute G against the rate set at construction.
        f.setCutoff (c.cutoff * 0.5f);
        const auto g = std::tan (juce::MathConstants<double>::pi * c.cutoff * 0.5 / c.sampleRate);
        EXPECT_NEAR (f.getCoefficient(), g / (1.0 + g), 2.0e-6) << "half of " << c.cutoff;
    }
}

TEST (OnePoleFilter, ConstantInputSettlesToLowPass)
{
    OnePoleFilter f (48000.0f, 1000.0f);
    float low = 0.0f, high = 1.0f;

    for (int i = 0; i < 2000; ++i)
    {
        // Channel 1 is driven with a constant 0.8 for 2000 samples; the low-pass reaches it, so
        // input minus low-pass, the high part, reaches 0.
        low = f.processLowPass (1, 0.8f);
        high = 0.8f - low;
    }

    EXPECT_NEAR (low, 0.8f, 1.0e-5f);
    EXPECT_NEAR (high, 0.0f, 1.0e-5f);
    EXPECT_EQ (f.getState (0), 0.0f);   // the other channel is untouched
}

TEST (OnePoleFilter, CutoffNearNyquistPassesEverything)
{
    // Just below Nyquist G is near 1 and the low-pass passes the input almost whole. At Nyquist
    // itself tan(π/2) has no finite value, so the test asks only for a finite G no larger than 1.
    OnePoleFilter f (48000.0f, 23999.0f);
    EXPECT_GT (f.getCoefficient(), 0.999f);
    EXPECT_NEAR (f.processLowPass (0, 1.0f), 1.0f, 0.001f);

    f.setCutoff (24000.0f);
    EXPECT_TRUE (std::isfinite (f.getCoefficient()));
    EXPECT_LE (f.getCoefficient(), 1.0f);
}

TEST (OnePoleFilter, HalfPowerAtCutoff)
{
    OnePoleFilter f (48000.0f, 1000.0f);
    double inEnergy = 0.0, outEnergy = 0.0;

    // A 1 kHz sine at a 1 kHz cutoff through the high-pass. The first 4800 samples (0.1 s) are
    // left out so the start-up does not count, and the energy ratio must be 0.5, half power.
    for (int i = 0; i < 48000; ++i)
    {
        const auto x = std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / 48000.0);
        const auto y = f.processHighPass (0, (float) x);
        if (i >= 4800)
        {
            inEnergy += x * x;
            outEnergy += (double) y * y;
        }
    }

    EXPECT_NEAR (outEnergy / inEnergy, 0.5, 0.005);
}
