/*
 * Pins the control laws of the amp, master, EQ, ducker and limiter stages to fixed numbers. Each
 * test feeds knob positions, sample rates or levels straight into the static law functions and
 * compares the results with tables worked out beforehand, so no processor is built. A change to
 * any curve therefore shows up as a specific knob value or rate that no longer matches. The
 * limiter's look-ahead rows come from a table the processor tests also read, so the law and the
 * reported latency are held to the same numbers.
 */
#include "engine/AmpLaws.h"
#include "engine/DuckerLaws.h"
#include "engine/EqLaws.h"
#include "engine/LimiterLaws.h"
#include "engine/MasterLaws.h"

#include <juce_dsp/juce_dsp.h>

#include "support/LimiterLatencyCases.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One row per knob position: the expected level in dB and the same level as a linear factor, e.g.
// +16 dB gives 10^(16/20) ≈ 6.3096.
struct VolumeCase { float volume; float dB; float gain; };

TEST (AmpLaws, VolumeLawAtKeyPoints)
{
    // The span is uneven: 32 dB below the centre (0 → -32 dB) but only 16 dB above it (1 → +16
    // dB). The quarter point sits at -7.75 dB rather than halfway down at -16, so the lower half
    // is not straight in dB.
    const VolumeCase cases[] = {
        { 0.0f,  -32.0f,     0.0251189f },
        { 0.25f, -7.748535f, 0.4098012f },
        { 0.5f,  0.0f,       1.0f },
        { 1.0f,  16.0f,      6.3095734f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.volume);
        EXPECT_NEAR (AmpLaws::volumeDb (c.volume), c.dB, 1.0e-4f);
        // The gain tolerance is relative (1e-5 of the expected factor), so the small factor at
        // volume 0 (about 0.025) is held as tightly as the large one at 1.
        EXPECT_NEAR (AmpLaws::volumeGain (c.volume), c.gain, c.gain * 1.0e-5f);
    }
}

TEST (AmpLaws, VolumeLawIsContinuousAndRisingThroughTheMiddle)
{
    // The two halves span different ranges, so the join at 0.5 is approached from just below: the
    // curve must not jump there.
    EXPECT_NEAR (AmpLaws::volumeDb (0.4999999f), AmpLaws::volumeDb (0.5f), 1.0e-3f);

    auto previous = AmpLaws::volumeDb (0.0f);

    // Steps by 0.01 across the whole knob and demands a strict rise at every step, so a flat or
    // falling stretch anywhere fails with its step index.
    for (int i = 1; i <= 100; ++i)
    {
        const auto dB = AmpLaws::volumeDb ((float) i / 100.0f);
        EXPECT_GT (dB, previous) << i;
        previous = dB;
    }
}

struct PanCase { float pan; float left; float right; };

TEST (AmpLaws, PanLaw)
{
    // The near side stays at full level while the far side halves at the quarter points and
    // reaches 0 at the ends. The centre leaves both channels at unity, not at a constant-power -3
    // dB.
    const PanCase cases[] = {
        { 0.0f,  1.0f, 0.0f },
        { 0.25f, 1.0f, 0.5f },
        { 0.5f,  1.0f, 1.0f },
        { 0.75f, 0.5f, 1.0f },
        { 1.0f,  0.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pan);
        const auto g = AmpLaws::panGains (c.pan);
        EXPECT_FLOAT_EQ (g.left, c.left);
        EXPECT_FLOAT_EQ (g.right, c.right);
    }
}

// One row per sample rate with each stage's expected ramp length.
struct RampCase { double sampleRate; int amp; int master; int eqBlocks; int eqOnOff; };

TEST (ChainLaws, RampLengths)
{
    // The amp column is 3 ms truncated (44100 × 0.003 = 132.3 → 132) and the EQ on/off column 50
    // ms (0.05 × 48000 = 2400). The master and EQ smoother columns are checked exactly as listed.
    const RampCase cases[] = {
        { 44100.0, 132, 220, 17, 2205 },
        { 48000.0, 144, 239, 19, 2400 },
        { 96000.0, 288, 479, 38, 4800 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        EXPECT_EQ (AmpLaws::rampSteps (c.sampleRate), c.amp);
        EXPECT_EQ (MasterLaws::rampSteps (c.sampleRate), c.master);
        EXPECT_EQ (EqLaws::smootherSteps (c.sampleRate), c.eqBlocks);
        EXPECT_EQ (EqLaws::onOffRampSteps (c.sampleRate), c.eqOnOff);
    }
}

// The master gain is straight in dB, 32 dB over the knob: 0.8 gives 32 × 0.8 - 16 = 9.6 dB, and
// 10^(9.6/20) ≈ 3.0200 as the factor.
TEST (MasterLaws, GainLawAndMix)
{
    EXPECT_FLOAT_EQ (MasterLaws::gainDb (0.0f), -16.0f);
    EXPECT_FLOAT_EQ (MasterLaws::gainDb (0.5f), 0.0f);
    EXPECT_FLOAT_EQ (MasterLaws::gainDb (1.0f), 16.0f);
    EXPECT_NEAR (MasterLaws::gain (0.0f), 0.1584893f, 1.0e-6f);
    EXPECT_FLOAT_EQ (MasterLaws::gain (0.5f), 1.0f);
    EXPECT_NEAR (MasterLaws::gain (1.0f), 6.3095734f, 1.0e-5f);

    // 32 dB over the knob, so a quarter either side of the centre is 8 dB.
    EXPECT_NEAR (MasterLaws::gainDb (0.25f), -8.0f, 1.0e-5f);
    EXPECT_NEAR (MasterLaws::gain (0.25f), 0.3981072f, 1.0e-6f);
    EXPECT_NEAR (MasterLaws::gainDb (0.8f), 9.6f, 1.0e-5f);
    EXPECT_NEAR (MasterLaws::gain (0.8f), 3.0199517f, 1.0e-5f);

    // Mix is a linear crossfade: at each tested mix, dry and wet sum to one, with no equal-power
    // bump in the middle.
    for (auto mix : { 0.0f, 0.25f, 0.5f, 1.0f })
    {
        EXPECT_FLOAT_EQ (MasterLaws::dryGain (mix), 1.0f - mix);
        EXPECT_FLOAT_EQ (MasterLaws::wetGain (mix), mix);
    }
}

struct EqRangeCase { double sampleRate; float highTop; };

TEST (EqLaws, HighBandTopFollowsTheSampleRate)
{
    // The top is the lower of 20 kHz and 0.499 of the rate: 0.499 × 32000 = 15968 and 0.499 ×
    // 22050 = 11002.95. At 44.1 and 48 kHz the 20 kHz cap wins.
    const EqRangeCase cases[] = {
        { 44100.0, 20000.0f },
        { 32000.0, 15968.0f },
        { 48000.0, 20000.0f },
        { 22050.0, 11002.95f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (EqLaws::highBandTop (c.sampleRate), c.highTop, 0.01f) << c.sampleRate;
}

TEST (EqLaws, CentreFrequenciesAreGeometricMeans)
{
    using EqLaws::Band;
    const auto top = EqLaws::highBandTop (44100.0);
    // The low band's 111.80 Hz is √(25 × 500) and the mid band's 1100 Hz is √(220 × 5500). The
    // same limits reproduce the curve table below, e.g. 220 × 25^0.1 ≈ 303.54.
    EXPECT_NEAR (EqLaws::bandFrequency (0.5f, EqLaws::bandRange (Band::low, top)), 111.80f, 0.01f);
    EXPECT_NEAR (EqLaws::bandFrequency (0.5f, EqLaws::bandRange (Band::mid, top)), 1100.0f, 0.05f);
    EXPECT_NEAR (EqLaws::bandFrequency (0.5f, EqLaws::bandRange (Band::high, top)), std::sqrt (1500.0f * 20000.0f), 0.1f);

    for (auto band : { Band::low, Band::mid, Band::high })
    {
        const auto range = EqLaws::bandRange (band, top);
        // The knob's ends land exactly on the band limits. The tolerance is relative, so the 20
        // kHz end is not held to a fixed number of Hz.
        EXPECT_NEAR (EqLaws::bandFrequency (0.0f, range), range.lower, range.lower * 1.0e-5f);
        EXPECT_NEAR (EqLaws::bandFrequency (1.0f, range), range.upper, range.upper * 1.0e-5f);
    }
}

TEST (EqLaws, GainSpansSixteenDbEachWay)
{
    // The same ±16 dB law as the master gain; gainFactor(0.5) of exactly 1 means a centred knob
    // leaves the band flat.
    EXPECT_FLOAT_EQ (EqLaws::gainDb (0.0f), -16.0f);
    EXPECT_FLOAT_EQ (EqLaws::gainDb (0.5f), 0.0f);
    EXPECT_FLOAT_EQ (EqLaws::gainDb (1.0f), 16.0f);
    EXPECT_FLOAT_EQ (EqLaws::gainFactor (0.5f), 1.0f);
}

struct EqClampCase { EqLaws::Band band; double sampleRate; float frequency; float expectedFrequency; float q; };

TEST (EqLaws, BandsAboveNyquistArePulledBelowIt)
{
    // Each band's own shape and Q, at a frequency inside Nyquist (untouched)
    // and one past it (pulled to 0.499 of the sample rate): the coefficients
    // must be exactly those of the framework's designer at the expected
    // frequency.
    using Coeffs = juce::dsp::IIR::ArrayCoefficients<float>;
    using EqLaws::Band;
    // 5500 Hz at an 8 kHz rate is pulled to 0.499 × 8000 = 3992 Hz, and 500 Hz at 800 Hz to 399.2
    // Hz. Frequencies already below the limit pass unchanged.
    const EqClampCase cases[] = {
        { Band::mid,  8000.0,  5500.0f,  3992.0f,  0.36f },   // the mid band's top at 8 kHz
        { Band::mid,  8000.0,  1000.0f,  1000.0f,  0.36f },
        { Band::low,  800.0,   500.0f,   399.2f,   0.75f },
        { Band::low,  44100.0, 120.0f,   120.0f,   0.75f },
        { Band::high, 22050.0, 20000.0f, 11002.95f, 0.75f },
        { Band::high, 44100.0, 3000.0f,  3000.0f,  0.75f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (int) c.band << " " << c.sampleRate << " " << c.frequency);
        // A boosted knob (0.8, about +9.6 dB), so shelf and peak coefficients differ clearly from
        // a flat filter's.
        const auto gain = EqLaws::gainFactor (0.8f);
        const auto actual = EqLaws::bandCoefficients (c.band, c.sampleRate, c.frequency, gain);
        const auto expected = c.band == Band::low ? Coeffs::makeLowShelf (c.sampleRate, c.expectedFrequency, c.q, gain)
                            : c.band == Band::mid ? Coeffs::makePeakFilter (c.sampleRate, c.expectedFrequency, c.q, gain)
                                                  : Coeffs::makeHighShelf (c.sampleRate, c.expectedFrequency, c.q, gain);

        for (size_t i = 0; i < actual.size(); ++i)
        {
            // A non-finite coefficient stops the whole test at once, since later comparisons
            // against it would say nothing.
            ASSERT_TRUE (std::isfinite (actual[i]));
            // The tolerance is 2e-4 absolute for coefficients below one in magnitude and relative
            // for larger ones.
            EXPECT_NEAR (actual[i], expected[i], 2.0e-4f * juce::jmax (1.0f, std::abs (expected[i]))) << i;
        }
    }
}

struct EqCurveCase { float knob; float lowHz; float midHz; float highHz; float dB; };

TEST (EqLaws, FrequencyAndGainCurvesThroughTheirMiddles)
{
    // Hz = lower x (upper / lower)^knob, dB = 32 knob - 16, written out at
    // 44.1 kHz (high band 1500 Hz to 20 kHz).
    const EqCurveCase cases[] = {
        { 0.1f,  33.732f,  303.54f,  1943.5f,  -12.8f },
        { 0.25f, 52.869f,  491.93f,  2866.3f,  -8.0f },
        { 0.4f,  82.861f,  797.26f,  4227.3f,  -3.2f },
        { 0.75f, 236.44f,  2459.7f,  10466.4f, 8.0f },
        { 0.9f,  370.57f,  3986.3f,  15436.0f, 12.8f },
    };

    using EqLaws::Band;
    const auto top = EqLaws::highBandTop (44100.0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.knob);
        EXPECT_NEAR (EqLaws::bandFrequency (c.knob, EqLaws::bandRange (Band::low, top)), c.lowHz, c.lowHz * 1.0e-3f);
        EXPECT_NEAR (EqLaws::bandFrequency (c.knob, EqLaws::bandRange (Band::mid, top)), c.midHz, c.midHz * 1.0e-3f);
        EXPECT_NEAR (EqLaws::bandFrequency (c.knob, EqLaws::bandRange (Band::high, top)), c.highHz, c.highHz * 1.0e-3f);
        EXPECT_NEAR (EqLaws::gainDb (c.knob), c.dB, 1.0e-4f);
        // The factor must equal 10^(dB/20) for the same knob, e.g. 0.25 → -8 dB → about 0.398.
        EXPECT_NEAR (EqLaws::gainFactor (c.knob), std::pow (10.0f, c.dB / 20.0f), 1.0e-4f);
    }
}

struct DuckerCurveCase { float knob; float keyGain; float attackMs; float releaseMs; };

TEST (DuckerLaws, KeyGainAndTimes)
{
    // k = 1.95 (20^s - 1) / 19; attack = (20^a - 1) / 19 x 497 + 3 ms;
    // release = (20^r - 1) / 19 x 1970 + 30 ms. The key gain goes through the
    // framework's fast exponential, hence its looser tolerance.
    const DuckerCurveCase cases[] = {
        { 0.0f,  0.0f,     3.0f,     30.0f },
        { 0.1f,  0.03585f, 12.1365f, 66.215f },
        { 0.25f, 0.11441f, 32.159f,  145.581f },
        { 0.5f,  0.35635f, 93.824f,  390.006f },
        { 0.75f, 0.868f,   224.228f, 906.901f },
        { 0.9f,  1.41864f, 364.572f, 1463.195f },
        { 1.0f,  1.95f,    500.0f,   2000.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.knob);
        // The tolerance is 0.2 % of the expected gain but never less than 0.2 % of 0.01, so the
        // zero row at knob 0 still gets a band of 2e-5.
        EXPECT_NEAR (DuckerLaws::keyGain (c.knob), c.keyGain, 2.0e-3f * juce::jmax (0.01f, c.keyGain));
        EXPECT_NEAR (DuckerLaws::attackTimeMs (c.knob), c.attackMs, 1.0e-3f * c.attackMs);
        EXPECT_NEAR (DuckerLaws::releaseTimeMs (c.knob), c.releaseMs, 1.0e-3f * c.releaseMs);
    }

    // Beyond the tolerance above, knob 0 must give exactly zero key gain.
    EXPECT_FLOAT_EQ (DuckerLaws::keyGain (0.0f), 0.0f);
    EXPECT_NEAR (DuckerLaws::slope(), 0.0200347f, 1.0e-6f);
}

TEST (DuckerLaws, TimeCoefficientReachesNinetyNinePercent)
{
    // For 10 ms at 48 kHz (480 samples), the coefficient to the 480th power must be 0.01, about
    // 0.99045 per sample. A step is thus 99 % covered in the time given.
    const auto c = DuckerLaws::timeCoefficient (10.0f, 48000.0f);   // 480 samples
    EXPECT_NEAR (std::pow ((double) c, 480.0), 0.01, 1.0e-4);
    // A zero sample rate must give a coefficient of exactly 0.
    EXPECT_EQ (DuckerLaws::timeCoefficient (10.0f, 0.0f), 0.0f);
}

struct StaticCurveCase { float keyDb; float reductionDb; };

TEST (DuckerLaws, StaticCurve)
{
    // At rest the envelope equals the level above threshold.
    const StaticCurveCase cases[] = {
        { -100.0f, 0.0f },
        { -60.0f,  0.0f },
        { -40.0f,  0.0f },
        { -30.0f,  -9.7997f },
        { -20.0f,  -19.5993f },
        { 0.0f,    -39.1986f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.keyDb);
        const auto level = DuckerLaws::keyLevelDb (std::pow (10.0f, c.keyDb / 20.0f));
        const auto reduction = DuckerLaws::gainReductionDb (DuckerLaws::overThresholdDb (level));
        EXPECT_NEAR (reduction, c.reductionDb, 1.0e-3f);
    }

    // Silence and 1e-9 (-180 dB) both floor at -100 dB, so a zero key still gives a finite level.
    EXPECT_EQ (DuckerLaws::keyLevelDb (0.0f), -100.0f);
    EXPECT_EQ (DuckerLaws::keyLevelDb (1.0e-9f), -100.0f);
}

struct LookAheadCase { float sampleRate; int samples; };

// One millisecond of samples, truncated: 1000 Hz gives 1, 500 Hz gives 0.5 → 0, and 192 kHz gives
// 192.
TEST (LimiterLaws, LookAheadIsOneMillisecondTruncated)
{
    for (const auto& c : limiterLatencyCases)
        EXPECT_EQ (LimiterLaws::lookAheadSamples ((float) c.sampleRate, 0.001f), c.lookAhead) << c.sampleRate;

    // Rates no host runs the plug-in at, for the law's edges.
    const LookAheadCase edges[] = {
        { 1000.0f, 1 }, { 500.0f, 0 }, { 192000.0f, 192 },
        { 4.0e6f, LimiterLaws::ringSize - 1 },   // never as long as the ring
    };

    // At 4 MHz a millisecond would be 4000 samples; the law caps it one below the ring size
    // instead.
    for (const auto& c : edges)
        EXPECT_EQ (LimiterLaws::lookAheadSamples (c.sampleRate, 0.001f), c.samples) << c.sampleRate;
}

TEST (LimiterLaws, CeilingAndCoefficient)
{
    // -0.1 dB becomes 10^(-0.1/20) ≈ 0.98855. -100 dB must give exactly 0, a floor rather than the
    // 1e-5 the formula would give.
    EXPECT_NEAR (LimiterLaws::ceilingGain (-0.1f), 0.988553f, 1.0e-6f);
    EXPECT_EQ (LimiterLaws::ceilingGain (-100.0f), 0.0f);

    const auto c = LimiterLaws::envelopeCoefficient (0.001f, 48000.0f);
    // The same 99 % rule as the ducker: 1 ms at 48 kHz is 48 samples, and c^48 must be 0.01.
    EXPECT_NEAR (std::pow ((double) c, 48.0), 0.01, 1.0e-4);
}
}
