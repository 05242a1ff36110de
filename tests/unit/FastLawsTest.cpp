// The audio path's fast forms against the exact laws they replace, over the
// whole input range each is used in.
#include "engine/AmpLaws.h"
#include "engine/DuckerLaws.h"
#include "engine/DuckerParams.h"
#include "engine/KsDucker_Engine.h"
#include "engine/KsFastMath.h"
#include "engine/KsLimiter.h"
#include "engine/LimiterLaws.h"
#include "engine/MasterLaws.h"
#include "engine/StereoMagnitude.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
using Block = juce::dsp::AudioBlock<float>;
using ConstBlock = juce::dsp::AudioBlock<const float>;

TEST (FastMath, Log2MatchesTheLibraryFromTheDuckerFloorToFarAboveFullScale)
{
    // Key levels from -100 dB to +40 dB, 2000 points a decade.
    auto worst = 0.0;

    for (double db = -100.0; db <= 40.0; db += 0.01)
    {
        const auto x = (float) std::pow (10.0, db / 20.0);
        const auto exact = 20.0 * std::log10 ((double) x);
        const auto fast = 6.0205999 * (double) KsFastMath::log2 (x);
        worst = std::max (worst, std::abs (fast - exact));
    }

    EXPECT_LT (worst, 1.0e-4) << "dB";
}

TEST (FastMath, Exp2MatchesTheLibraryOverEveryDuckerReduction)
{
    // Reductions from 0 to -100 dB (the floor), and exactly unity at 0.
    auto worst = 0.0;

    for (double d = 0.0; d >= -100.0; d -= 0.001)
    {
        const auto g = KsFastMath::exp2 ((float) d * 0.16609640f);
        ASSERT_GT (g, 0.0f) << d;
        worst = std::max (worst, std::abs (20.0 * std::log10 ((double) g) - d));
    }

    EXPECT_LT (worst, 1.0e-3) << "dB";
    EXPECT_EQ (KsFastMath::exp2 (0.0f), 1.0f);
    EXPECT_EQ (KsFastMath::exp2 (-0.0f), 1.0f);
    EXPECT_FLOAT_EQ (KsFastMath::exp2 (-3.0f), 0.125f);
}

#if KS_FAST_MATH_SSE
TEST (FastMath, CloseExp2MatchesTheLibraryOverItsWholeRange)
{
    auto worst = 0.0;

    for (double y = -125.0; y <= 126.0; y += 0.0007)
    {
        const auto x = (float) y;
        const auto exact = std::exp2 ((double) x);
        worst = std::max (worst, std::abs ((double) KsFastMath::exp2Close (x) - exact) / exact);
    }

    // Measured near 9e-8: within about one float rounding of the exact value,
    // so a series one power short (some 2.4e-7) shows.
    EXPECT_LT (worst, 1.5e-7);
    EXPECT_EQ (KsFastMath::exp2Close (0.0f), 1.0f);
}

TEST (FastMath, KnobLawsInTheCloseFormFollowTheExactLaws)
{
    // Every gain and time law that takes the close form, against the exact
    // law in double precision, over the whole knob range; the gains within
    // 1e-5 dB, the times within 1e-6 of their value.
    struct Law
    {
        const char* name;
        std::function<float (float)> fast;
        std::function<double (float)> exact;
        bool inDb;
        double bound;
    };

    const auto volumeDbExact = [] (float v)
    {
        return v < 0.5f ? std::pow (2.0 * v, 0.4) * 32.0 - 32.0 : 32.0 * v - 16.0;
    };

    const Law laws[] {
        { "master gain", MasterLaws::gain, [] (float n) { return std::pow (10.0, (32.0 * n - 16.0) / 20.0); }, true, 1.0e-5 },
        { "amp volume", AmpLaws::volumeGain, [&] (float v) { return std::pow (10.0, volumeDbExact (v) / 20.0); }, true, 1.0e-5 },
        { "ducker attack", DuckerLaws::attackTimeMs,
          [] (float a) { return (std::pow (20.0, a) - 1.0) / 19.0 * 497.0 + 3.0; }, false, 1.0e-6 },
        { "ducker release", DuckerLaws::releaseTimeMs,
          [] (float r) { return (std::pow (20.0, r) - 1.0) / 19.0 * 1970.0 + 30.0; }, false, 1.0e-6 },
    };

    for (const auto& law : laws)
    {
        auto worst = 0.0;

        for (int k = 0; k <= 100000; ++k)
        {
            const auto knob = (float) k / 100000.0f;
            const auto fast = (double) law.fast (knob);
            const auto exact = law.exact (knob);
            const auto error = law.inDb ? std::abs (20.0 * std::log10 (fast / exact)) : std::abs (fast - exact) / exact;
            worst = std::max (worst, error);
        }

        EXPECT_LT (worst, law.bound) << law.name;
    }

    // The centres and ends the other laws and the display lean on.
    EXPECT_EQ (MasterLaws::gain (0.5f), 1.0f);
    EXPECT_EQ (AmpLaws::volumeGain (0.5f), 1.0f);
    EXPECT_EQ (DuckerLaws::attackTimeMs (0.0f), 3.0f);
    EXPECT_EQ (DuckerLaws::releaseTimeMs (0.0f), 30.0f);
}

TEST (FastMath, TimeCoefficientsAreTheNearestFloatsToTheExactLaw)
{
    // e^(ln 0.01 / samples) over every attack and release knob value at the
    // rates a host offers: in the series' range (every time from 44.1 kHz up)
    // the float nearest to the exact value of the same exponent, so at most
    // one float step from the library's expf; beyond it (short times at low
    // rates) the library's value itself. Never 1, which would hold the
    // envelope still.
    struct Time { const char* name; float (*law) (float); };
    const Time times[] { { "attack", DuckerLaws::attackTimeMs }, { "release", DuckerLaws::releaseTimeMs } };
    auto differentFromLibrary = 0, checked = 0;

    for (const auto rate : { 8000.0f, 22050.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f })
        for (const auto& time : times)
            for (int k = 0; k <= 20000; ++k)
            {
                const auto ms = time.law ((float) k / 20000.0f);
                const auto y = std::log (0.01f) / (ms * rate * 0.001f);
                const auto exact = std::exp ((double) y);
                const auto c = DuckerLaws::timeCoefficient (ms, rate);

                const auto library = std::exp (y);
                ASSERT_LT (c, 1.0f) << time.name << " " << ms << " ms at " << rate;

                if (y < -0.04f)
                {
                    ASSERT_EQ (c, library) << "the library's range: " << ms << " ms at " << rate;
                    continue;
                }

                ASSERT_LE (std::abs ((double) c - exact), std::abs ((double) std::nextafter (c, 2.0f) - exact)) << ms << " ms at " << rate;
                ASSERT_LE (std::abs ((double) c - exact), std::abs ((double) std::nextafter (c, 0.0f) - exact)) << ms << " ms at " << rate;
                ASSERT_TRUE (c == library || c == std::nextafter (library, 2.0f) || c == std::nextafter (library, 0.0f))
                    << ms << " ms at " << rate;
                differentFromLibrary += c != library ? 1 : 0;
                ++checked;
            }

    // The library rounds the other way only now and then.
    EXPECT_LT (differentFromLibrary, checked / 1000);
}

TEST (FastMath, FourAtATimeFormsEqualTheScalarForms)
{
    for (double db = -100.0; db <= 40.0; db += 0.37)
    {
        const auto x = (float) std::pow (10.0, db / 20.0);
        const auto y = (float) (db - 140.0) * 0.1f;   // -24 .. 0 octaves
        alignas (16) float logs[4], exps[4];
        _mm_store_ps (logs, KsFastMath::log2 (_mm_set1_ps (x)));
        _mm_store_ps (exps, KsFastMath::exp2 (_mm_set1_ps (y)));
        ASSERT_EQ (logs[2], KsFastMath::log2 (x)) << db;
        ASSERT_EQ (exps[1], KsFastMath::exp2 (y)) << db;
    }
}
#endif

TEST (FastMath, ShortLog2AndExp2StayWithinTheirBoundsOverTheDuckerRanges)
{
    // Levels from the ducker's floor (-100 dB) to +40 dB, and far beyond for
    // an unbounded key; reductions from 0 to the -100 dB floor.
    auto worstLog = 0.0;

    for (double db = -100.0; db <= 40.0; db += 0.003)
    {
        const auto x = (float) std::pow (10.0, db / 20.0);
        worstLog = std::max (worstLog, std::abs ((double) KsFastMath::log2Short (x) - std::log2 ((double) x)));
    }

    for (auto x : { 1.0e10f, 3.0e20f, 1.0e38f })
        EXPECT_NEAR (KsFastMath::log2Short (x), std::log2 ((double) x), 1.1e-4) << x;

    EXPECT_LT (worstLog, 1.1e-4) << "octaves";
    EXPECT_EQ (KsFastMath::log2Short (1.0f), 0.0f);
    EXPECT_EQ (KsFastMath::log2Short (0.25f), -2.0f);

    auto worstExp = 0.0;

    for (double y = 0.0; y >= -17.0; y -= 0.0002)
    {
        const auto g = (double) KsFastMath::exp2Short ((float) y);
        ASSERT_GT (g, 0.0) << y;
        worstExp = std::max (worstExp, std::abs (g / std::exp2 ((double) (float) y) - 1.0));
    }

    EXPECT_LT (worstExp, 6.0e-6) << "relative";
    EXPECT_EQ (KsFastMath::exp2Short (0.0f), 1.0f);
    EXPECT_EQ (KsFastMath::exp2Short (-0.0f), 1.0f);
    EXPECT_FLOAT_EQ (KsFastMath::exp2Short (-3.0f), 0.125f);
}

#if KS_FAST_MATH_SSE
TEST (FastMath, ShortFormsFourAtATimeEqualTheScalarForms)
{
    for (double db = -100.0; db <= 40.0; db += 0.37)
    {
        const auto x = (float) std::pow (10.0, db / 20.0);
        const auto y = (float) (db - 40.0) * 0.1f;   // -14 .. 0 octaves
        alignas (16) float logs[4], exps[4];
        _mm_store_ps (logs, KsFastMath::log2Short (_mm_setr_ps (1.0f, x, 2.0f, 3.0f)));
        _mm_store_ps (exps, KsFastMath::exp2Short (_mm_setr_ps (0.0f, -1.0f, -2.0f, y)));
        ASSERT_EQ (logs[1], KsFastMath::log2Short (x)) << db;
        ASSERT_EQ (exps[3], KsFastMath::exp2Short (y)) << db;
    }
}
#endif

// The ducker's exact per-sample law, written out from its formulas: level in
// dB, one-pole envelope of the excess over the threshold, reduction by the
// slope, linear gain.
struct ReferenceDucker
{
    float keyGain, attackCoef, releaseCoef, env = 0.0f;

    float gainFor (float key)
    {
        const auto x = key * keyGain;
        const auto level = x > 0.0f ? std::max (20.0f * std::log10 (x), -100.0f) : -100.0f;
        const auto over = std::max (0.0f, level - (-40.0f));
        env = over + (over > env ? attackCoef : releaseCoef) * (env - over);

        if (env > -1.0e-8f && env < 1.0e-8f)
            env = 0.0f;

        const auto slope = (float) (1.0 - std::log (92.08) / std::log (101.0));
        const auto d = (slope - 1.0f) * env;
        return env == 0.0f ? 1.0f : (d > -100.0f ? std::pow (10.0f, d / 20.0f) : 0.0f);
    }
};

// The key and detector level: every length around the four- and eight-wide
// steps, with negative samples, a NaN in either channel and the loudest
// sample in the scalar tail, against the plain jmax form.
TEST (FastMath, StereoMagnitudeEqualsThePlainFormWhateverTheLength)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    for (size_t n = 0; n <= 21; ++n)
    {
        for (const int nanAt : { -1, 0, 1, 5, 9 })
        {
            std::vector<float> left (n), right (n), out (n, -7.0f);

            for (size_t i = 0; i < n; ++i)
            {
                left[i] = 0.01f * (float) ((i * 7) % 11) - 0.05f;
                right[i] = -0.02f * (float) ((i * 5) % 9) + 0.03f;
            }

            if (n > 0)
                right[n - 1] = -0.9f;   // the loudest, in the tail

            if (nanAt >= 0 && (size_t) nanAt < n)
                (nanAt % 2 == 0 ? left : right)[(size_t) nanAt] = nan;

            auto expectedLoudest = 0.0f;
            std::vector<float> expected (n);

            for (size_t i = 0; i < n; ++i)
            {
                expected[i] = juce::jmax (std::abs (left[i]), std::abs (right[i]));
                expectedLoudest = juce::jmax (expectedLoudest, expected[i]);
            }

            const auto loudest = StereoMagnitude::fill (left.data(), right.data(), out.data(), n);

            for (size_t i = 0; i < n; ++i)
            {
                if (std::isnan (expected[i]))
                    EXPECT_TRUE (std::isnan (out[i])) << n << " at " << i;
                else
                    EXPECT_EQ (out[i], expected[i]) << n << " at " << i;
            }

            EXPECT_EQ (loudest, expectedLoudest) << "length " << n << ", NaN at " << nanAt;
        }
    }
}

TEST (FastMath, DuckerGainStaysWithinAHundredthOfADecibelOfTheExactLaw)
{
    constexpr double rate = 48000.0;
    constexpr int block = 256;

    for (auto sensitivity : { 0.2f, 0.5f, 1.0f })
    {
        DuckerParams params;
        params.init();
        params.setParameter ("ducker_onoff", 1.0f);
        params.setParameter ("ducker_sens", sensitivity);
        params.setParameter ("ducker_atk", 0.1f);
        params.setParameter ("ducker_rel", 0.2f);
        KsDucker_Engine ducker (params);
        ducker.prepare ({ rate, (juce::uint32) block, 2 });

        ReferenceDucker reference { DuckerLaws::keyGain (sensitivity),
                                    DuckerLaws::timeCoefficient (DuckerLaws::attackTimeMs (0.1f), (float) rate),
                                    DuckerLaws::timeCoefficient (DuckerLaws::releaseTimeMs (0.2f), (float) rate) };

        // Bursts of every loudness from silence to +12 dBFS, with gaps, so the
        // envelope attacks, holds, releases and rests at zero.
        juce::AudioBuffer<float> wet (2, block), dry (2, block), side (1, block);
        juce::Random random (7);
        auto worst = 0.0;
        auto sample = 0;

        for (int b = 0; b < 600; ++b)
        {
            for (int i = 0; i < block; ++i, ++sample)
            {
                const auto burst = (sample / 4800) % 3 == 2 ? 0.0f
                                                            : std::pow (10.0f, (float) ((sample / 4800) % 29 - 22) / 10.0f);
                dry.setSample (0, i, burst * (random.nextFloat() * 2.0f - 1.0f));
                dry.setSample (1, i, burst * (random.nextFloat() * 2.0f - 1.0f));
                wet.setSample (0, i, 1.0f);
                wet.setSample (1, i, 1.0f);
            }

            ducker.processDucking (Block (wet), ConstBlock (dry), ConstBlock (side));

            for (int i = 0; i < block; ++i)
            {
                const auto key = std::max (std::abs (dry.getSample (0, i)), std::abs (dry.getSample (1, i)));
                const auto expected = reference.gainFor (key);
                const auto got = wet.getSample (0, i);
                ASSERT_EQ (got, wet.getSample (1, i));

                if (expected == 1.0f)
                    ASSERT_EQ (got, 1.0f) << "unity where nothing is ducked, block " << b;
                else if (expected > 1.0e-5f)
                    worst = std::max (worst, std::abs (20.0 * std::log10 ((double) got / (double) expected)));
            }
        }

        EXPECT_LT (worst, 0.01) << "dB at sensitivity " << sensitivity;
    }
}

// Dry key of bursts of every loudness from silence to +12 dBFS with gaps,
// so the envelope attacks, holds, releases and comes to rest at zero.
float burstKey (int sample, juce::Random& random)
{
    const auto step = sample / 4800;
    const auto burst = step % 3 == 2 ? 0.0f : std::pow (10.0f, (float) (step % 29 - 22) / 10.0f);
    return burst * (random.nextFloat() * 2.0f - 1.0f);
}

TEST (FastMath, DuckerGainFollowsTheExactLawOverEveryTimeRateAndBlockSize)
{
    // The envelope runs several samples per step and redoes a step whose
    // attack/release choices it guessed wrong: held against the plain
    // per-sample law at the knobs' ends and middle (the fastest attack with
    // the slowest release moves the envelope the most per sample), at low
    // and high rates, with block sizes that leave a remainder.
    struct Case { float attack, release, sensitivity; double rate; int block; };
    const Case cases[] {
        { 0.0f, 1.0f, 1.0f, 44100.0, 256 }, { 0.0f, 0.0f, 0.7f, 48000.0, 1023 },
        { 1.0f, 0.0f, 1.0f, 48000.0, 32 },  { 1.0f, 1.0f, 0.5f, 96000.0, 512 },
        { 0.5f, 0.5f, 0.5f, 48000.0, 7 },   { 0.0f, 0.3f, 0.9f, 192000.0, 4096 },
        { 0.3f, 0.0f, 0.6f, 22050.0, 129 },
    };

    for (const auto& c : cases)
    {
        DuckerParams params;
        params.init();
        params.setParameter ("ducker_onoff", 1.0f);
        params.setParameter ("ducker_sens", c.sensitivity);
        params.setParameter ("ducker_atk", c.attack);
        params.setParameter ("ducker_rel", c.release);
        KsDucker_Engine ducker (params);
        ducker.prepare ({ c.rate, (juce::uint32) c.block, 2 });

        ReferenceDucker reference { DuckerLaws::keyGain (c.sensitivity),
                                    DuckerLaws::timeCoefficient (DuckerLaws::attackTimeMs (c.attack), (float) c.rate),
                                    DuckerLaws::timeCoefficient (DuckerLaws::releaseTimeMs (c.release), (float) c.rate) };

        juce::AudioBuffer<float> wet (2, c.block), dry (2, c.block), side (1, c.block);
        juce::Random random (3);
        auto worst = 0.0;
        auto ducked = 0;
        const auto blocks = (int) (c.rate * 6.0) / c.block;

        for (int b = 0, sample = 0; b < blocks; ++b)
        {
            for (int i = 0; i < c.block; ++i, ++sample)
            {
                dry.setSample (0, i, burstKey (sample, random));
                dry.setSample (1, i, burstKey (sample, random));
                wet.setSample (0, i, 1.0f);
                wet.setSample (1, i, 1.0f);
            }

            ducker.processDucking (Block (wet), ConstBlock (dry), ConstBlock (side));

            for (int i = 0; i < c.block; ++i)
            {
                const auto key = std::max (std::abs (dry.getSample (0, i)), std::abs (dry.getSample (1, i)));
                const auto expected = reference.gainFor (key);
                const auto got = wet.getSample (0, i);
                ASSERT_EQ (got, wet.getSample (1, i));

                if (expected == 1.0f)
                {
                    ASSERT_EQ (got, 1.0f) << "unity where nothing is ducked, attack " << c.attack << ", block " << b;
                }
                else if (expected > 1.0e-5f)
                {
                    worst = std::max (worst, std::abs (20.0 * std::log10 ((double) got / (double) expected)));
                    ++ducked;
                }
            }
        }

        EXPECT_GT (ducked, blocks * c.block / 3) << "the case must duck most of the time";
        EXPECT_LT (worst, 0.01) << "dB at attack " << c.attack << ", release " << c.release << ", " << c.rate << " Hz";
        EXPECT_NEAR (ducker.getEnvelopeDb(), reference.env, 0.01f);
    }
}

// The limiter's per-sample law written out plainly: peak of the two channels
// (at least the ceiling), held for the look-ahead (then the largest of the
// last look-ahead + 1 peaks), one-pole attack/release, gain ceiling/envelope,
// applied to the signal delayed by the look-ahead.
struct ReferenceLimiter
{
    float ceiling, attack, release;
    int lookAhead;
    float held, envelope;
    int counter = 0;
    std::vector<float> peaks, delayL, delayR;

    ReferenceLimiter (float ceilingGain, float attackCoef, float releaseCoef, int look)
        : ceiling (ceilingGain), attack (attackCoef), release (releaseCoef), lookAhead (look),
          held (ceilingGain), envelope (ceilingGain),
          peaks ((size_t) look + 1, ceilingGain), delayL ((size_t) look + 1, 0.0f), delayR ((size_t) look + 1, 0.0f) {}

    void process (float& l, float& r)
    {
        const auto peak = std::max (ceiling, std::max (std::abs (l), std::abs (r)));
        peaks.erase (peaks.begin());
        peaks.push_back (peak);

        if (peak > held)
        {
            held = peak;
            counter = 0;
        }
        else if (++counter >= lookAhead)
        {
            held = *std::max_element (peaks.begin(), peaks.end());
            counter = 0;
        }

        envelope = held + (held > envelope ? attack : release) * (envelope - held);
        const auto gain = envelope == ceiling ? 1.0f : ceiling / std::max (envelope, ceiling);

        delayL.erase (delayL.begin());
        delayL.push_back (l);
        delayR.erase (delayR.begin());
        delayR.push_back (r);
        l = delayL.front() * gain;
        r = delayR.front() * gain;
    }
};

TEST (FastLimiter, QuietStretchesAndLimitingMatchThePerSampleLaw)
{
    constexpr double rate = 48000.0;

    // The chain's 1 ms look-ahead at several block sizes, some off the
    // four-sample grid or longer than the delay ring; and look-aheads of more
    // than half the ring, and of all but one entry of it.
    struct Case { int block; float attack; };
    const Case cases[] { { 32, 0.001f }, { 256, 0.001f }, { 1024, 0.001f }, { 7, 0.001f }, { 4096, 0.001f },
                         { 256, 0.015f }, { 2000, 0.015f }, { 600, 0.03f } };

    for (auto [block, attack] : cases)
    {
        KsLimiter limiter;
        limiter.setCeiling (-0.1f);
        limiter.prepare ({ rate, (juce::uint32) block, 2 });
        limiter.setAttack (attack);
        limiter.setRelease (0.01f);

        ReferenceLimiter reference (LimiterLaws::ceilingGain (-0.1f),
                                    LimiterLaws::envelopeCoefficient (attack, (float) rate),
                                    LimiterLaws::envelopeCoefficient (0.01f, (float) rate),
                                    limiter.getLookAheadSamples());

        // Quiet noise, then bursts over the ceiling of every length, then
        // quiet again while the gain recovers, many times over.
        juce::AudioBuffer<float> buffer (2, block);
        juce::Random random (5);
        auto sample = 0;

        for (int b = 0; b < 48000 * 3 / block; ++b)
        {
            for (int i = 0; i < block; ++i, ++sample)
            {
                const auto phase = sample % 9000;
                const auto level = phase < 40 * (1 + (sample / 9000) % 7) ? 1.6f : 0.4f;
                buffer.setSample (0, i, level * (random.nextFloat() * 2.0f - 1.0f));
                buffer.setSample (1, i, level * (random.nextFloat() * 2.0f - 1.0f));
            }

            juce::AudioBuffer<float> expected (buffer);

            for (int i = 0; i < block; ++i)
                reference.process (*expected.getWritePointer (0, i), *expected.getWritePointer (1, i));

            juce::dsp::AudioBlock<float> audio (buffer);
            limiter.process (juce::dsp::ProcessContextReplacing<float> (audio));

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block; ++i)
                    ASSERT_EQ (buffer.getSample (ch, i), expected.getSample (ch, i))
                        << "block size " << block << ", attack " << attack << ", block " << b << ", sample " << i;
        }
    }
}
}
