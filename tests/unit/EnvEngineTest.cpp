/*
 * Renders KsMod2_EnvEngine block by block and checks its output, a control signal of one value per
 * sample, against laws worked out by hand. The input, or the sidechain when selected, passes high-
 * and low-pass filters before an attack/release detector, and gain, amount, invert, smoothing and
 * a delay shape the result. The fixture keeps one EnvParams object that the engine reads while
 * rendering, so fields changed after construction take effect on the next run. The run helper
 * feeds a buffer in 480-sample slices through ModTest::render and joins the outputs. Calling SetUp
 * again builds and prepares a fresh engine.
 */
#include <gtest/gtest.h>

#include "engine/mod/KsMod2_EnvEngine.h"
#include "ModTestSupport.h"

#include <cmath>

namespace
{
    // All sample counts below assume 48 kHz; for example, 960 samples is 20 ms and 14400 samples
    // is 300 ms.
    constexpr double rate = 48000.0;

    // Writes the same sine to every channel, with phase taken from the sample index; 1 kHz at 48
    // kHz gives 48 samples per period.
    juce::AudioBuffer<float> sine (int channels, int n, float amplitude, float hz = 1000.0f)
    {
        juce::AudioBuffer<float> b (channels, n);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                b.setSample (c, i, amplitude * std::sin (juce::MathConstants<float>::twoPi * hz * (float) i / (float) rate));
        return b;
    }

    struct EnvFixture : ::testing::Test
    {
        EnvParams params;
        std::unique_ptr<KsMod2_EnvEngine> engine;
        // One second of two-channel silence, used to render release tails.
        juce::AudioBuffer<float> silence { 2, 48000 };

        void SetUp() override
        {
            params.init (0);
            silence.clear();
            engine = std::make_unique<KsMod2_EnvEngine> (params, 0);
            // Prepared for blocks of up to 480 samples on two channels.
            engine->prepare (ModTest::specOf (rate, 480, 2));
        }

        // Renders the whole of `main` (and `side`, when given) in blocks of 480.
        std::vector<float> run (const juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>* side = nullptr,
                                KsMod2_EnvEngine* which = nullptr, int blockSize = 480)
        {
            // A test may pass its own engine so that two engines with different params render the
            // same input.
            auto& e = which != nullptr ? *which : *engine;
            std::vector<float> result;
            const int total = main.getNumSamples();

            for (int done = 0; done < total; done += blockSize)
            {
                // The last slice may be shorter; for example, 3000 samples in blocks of 480 gives
                // six full blocks and one of 120.
                const int n = juce::jmin (blockSize, total - done);
                // AudioBlock takes non-const channel pointers. The offset and length make it view
                // this slice of the buffer.
                juce::dsp::AudioBlock<float> in (const_cast<float* const*> (main.getArrayOfReadPointers()),
                                                 (size_t) main.getNumChannels(), (size_t) done, (size_t) n);
                // sc stays a block with no channels when there is no side buffer or it has none,
                // and the engine receives a pointer to it either way.
                juce::dsp::AudioBlock<float> sc;
                if (side != nullptr && side->getNumChannels() > 0)
                    sc = juce::dsp::AudioBlock<float> (const_cast<float* const*> (side->getArrayOfReadPointers()),
                                                       (size_t) side->getNumChannels(), (size_t) done, (size_t) n);

                ModTest::RenderArgs args;
                args.input = &in;
                args.sidechain = &sc;
                const auto out = ModTest::render (e, n, args);
                result.insert (result.end(), out.begin(), out.end());
            }

            return result;
        }

        // Returns -1 when no sample reaches the level.
        static int firstAtOrAbove (const std::vector<float>& v, float level, int from = 0)
        {
            for (size_t i = (size_t) from; i < v.size(); ++i)
                if (v[i] >= level)
                    return (int) i;
            return -1;
        }

        // Returns -1 when no sample falls below the level.
        static int firstBelow (const std::vector<float>& v, float level, int from = 0)
        {
            for (size_t i = (size_t) from; i < v.size(); ++i)
                if (v[i] < level)
                    return (int) i;
            return -1;
        }
    };
}

TEST (EnvControls, TimesOfTheControls)
{
    // The attack law gives 0.01 s at 0. At 1 it gives 0.01 + 0.24 = 0.25 s, read as 0.2498 because
    // the Pade exponential of ln 20 falls slightly short of 20.
    EXPECT_NEAR (KsMod2_EnvEngine::attackTimeFor (0.0f), 0.01f, 1.0e-6f);
    EXPECT_NEAR (KsMod2_EnvEngine::attackTimeFor (0.5f), 0.0539f, 2.0e-4f);
    EXPECT_NEAR (KsMod2_EnvEngine::attackTimeFor (1.0f), 0.2498f, 2.0e-4f);
    EXPECT_NEAR (KsMod2_EnvEngine::releaseTimeFor (0.0f), 0.015f, 1.0e-6f);
    EXPECT_NEAR (KsMod2_EnvEngine::releaseTimeFor (0.5f), 0.1585f, 3.0e-4f);
    EXPECT_NEAR (KsMod2_EnvEngine::releaseTimeFor (1.0f), 0.7992f, 5.0e-4f);
    // The delay law 0.499 d^1.5 gives 0.499 x 0.35355 = 0.1764 at 0.5; a negative control maps to
    // 0.
    EXPECT_NEAR (KsMod2_EnvEngine::delayTimeFor (1.0f), 0.499f, 1.0e-6f);
    EXPECT_NEAR (KsMod2_EnvEngine::delayTimeFor (0.5f), 0.1764f, 1.0e-4f);
    EXPECT_EQ (KsMod2_EnvEngine::delayTimeFor (-1.0f), 0.0f);
    // Zero is handled apart from the law 0.98 + 0.019909978 s^0.1, which would give 0.98. At 1 the
    // law gives 0.99991.
    EXPECT_EQ (KsMod2_EnvEngine::smoothingFor (0.0f), 0.0f);
    EXPECT_NEAR (KsMod2_EnvEngine::smoothingFor (1.0f), 0.99991f, 1.0e-6f);
}

TEST_F (EnvFixture, AttackOnAStep)
{
    const auto loud = sine (2, 48000, 1.0f);

    params.attack = 0.0f;   // 10 ms
    const auto fast = run (loud);

    params.attack = 1.0f;   // 250 ms
    // A fresh engine keeps the fast run's settled state out of the slow run.
    SetUp();
    const auto slow = run (loud);

    const int fastRise = firstAtOrAbove (fast, 0.99f);
    const int slowRise = firstAtOrAbove (slow, 0.99f);
    ASSERT_GT (fastRise, 0);
    ASSERT_GT (slowRise, 0);
    EXPECT_LT (fastRise, 960);                          // within 20 ms
    EXPECT_GT (slowRise, 4800);                         // not within 100 ms
    EXPECT_LT (slowRise, 14400);                        // within 300 ms
    // The output never reaches 1, even on a full-scale sine.
    EXPECT_TRUE (ModTest::allWithin (fast, 0.0f, 0.99999f));
    EXPECT_TRUE (ModTest::allWithin (slow, 0.0f, 0.99999f));
}

TEST_F (EnvFixture, ReleaseOnAStep)
{
    const auto loud = sine (2, 24000, 1.0f);

    params.release = 0.0f;   // 15 ms
    // The loud run charges the detector; only the silent run that follows is kept as the release.
    run (loud);
    auto fast = run (silence);

    SetUp();
    params.release = 1.0f;   // 800 ms
    run (loud);
    auto slow = run (silence);

    const int fastFall = firstBelow (fast, 0.1f);
    ASSERT_GE (fastFall, 0);
    EXPECT_LT (fastFall, 3840);                           // below 0.1 within 80 ms
    // After 300 ms of release at the slowest setting, the output is still above half.
    EXPECT_GT (slow[14400], 0.5f);                        // still high after 300 ms
    EXPECT_TRUE (ModTest::allWithin (slow, 0.0f, 0.99999f));
}

TEST_F (EnvFixture, ResetRestartsTheEnvelope)
{
    params.attack = 1.0f;
    run (sine (2, 48000, 1.0f));
    engine->reset();
    const auto after = run (sine (2, 1, 0.0f));
    // reset() drops the charged state, so the first sample after it starts near zero.
    EXPECT_LT (after[0], 0.01f);
}

TEST_F (EnvFixture, GainOfOneIsSixteenDecibels)
{
    const auto quiet = sine (2, 24000, 0.01f);
    const auto plain = run (quiet);

    EnvParams loudParams;
    loudParams.init (0);
    loudParams.gain = 1.0f;
    KsMod2_EnvEngine boosted (loudParams, 0);
    boosted.prepare (ModTest::specOf (rate, 480, 2));
    const auto louder = run (quiet, nullptr, &boosted);

    double sumPlain = 0, sumLouder = 0;
    // The last 100 ms, from 400 ms to 500 ms, are summed so that both outputs have settled.
    for (size_t i = 19200; i < 24000; ++i)
    {
        sumPlain += plain[i];
        sumLouder += louder[i];
    }

    // 10^(16 / 20) is about 6.31.
    EXPECT_NEAR (sumLouder / sumPlain, std::pow (10.0, 16.0 / 20.0), 0.01);
}

TEST_F (EnvFixture, SidechainSelectsTheSource)
{
    const auto loud = sine (2, 9600, 1.0f);
    juce::AudioBuffer<float> quietSide (1, 9600);
    quietSide.clear();

    // Without the sidechain flag the engine follows the main input and ignores the silent side.
    EXPECT_GT (run (loud, &quietSide).back(), 0.9f);

    params.sidechain = true;
    SetUp();
    // With the flag set, a silent side gives exactly 0 even under a loud main input.
    EXPECT_EQ (run (loud, &quietSide).back(), 0.0f);

    SetUp();
    const auto loudMono = sine (1, 9600, 1.0f);
    // A loud mono side is followed even though the main input is silent.
    EXPECT_GT (run (sine (2, 9600, 0.0f), &loudMono).back(), 0.9f);

    // A sidechain bus without channels reads as silence.
    juce::AudioBuffer<float> noChannels (0, 0);
    SetUp();
    const auto none = run (loud, &noChannels);
    EXPECT_EQ (none.back(), 0.0f);
}

TEST_F (EnvFixture, InvertedSilenceIsOne)
{
    params.invert = true;
    const auto out = run (sine (2, 960, 0.0f));
    // Invert gives 1 - amount x envelope, so silence gives exactly 1 on every sample.
    for (auto v : out)
        ASSERT_FLOAT_EQ (v, 1.0f);
}

TEST_F (EnvFixture, FilterCutoffsFollowTheirControls)
{
    params.highPass = 0.5f;
    params.lowPass = 0.5f;
    // Thirty blocks give the stepped controls time to reach their targets.
    run (sine (2, 480 * 30, 0.0f));   // the controls move one step a block

    // 20 x 50^0.5 = 141.42. The low-pass runs from 100 Hz to min(15000, 0.409 x 48000) = 15000 Hz,
    // so at 0.5 it is 100 x 150^0.5 = 1224.7.
    EXPECT_NEAR (engine->getHighPass().getCutoff(), 141.42f, 0.05f);
    EXPECT_NEAR (engine->getLowPass().getCutoff(), 1224.7f, 0.5f);

    // A prepare measures the low-pass control from 200 Hz.
    engine->prepare (ModTest::specOf (rate, 480, 2));
    // Measured from 200 Hz: 200 x 75^0.5 = 1732.1.
    EXPECT_NEAR (engine->getLowPass().getCutoff(), 1732.1f, 0.5f);
}

TEST_F (EnvFixture, DelayMovesOverFourBlocks)
{
    params.delay = 1.0f;
    const float steps[] = { 0.25f, 0.5f, 0.75f, 1.0f, 1.0f };

    for (auto fraction : steps)
    {
        run (sine (2, 480, 0.0f));
        // The delay time glides in quarters, min(k / 4, 1) x 0.499 after block k, and holds from
        // the fourth block on.
        EXPECT_NEAR (engine->getDelayTime(), 0.499f * fraction, 1.0e-5f);
    }

    // 0.499 x 48000 = 23952, held as 23951 samples, which is still shorter than the line.
    EXPECT_EQ (engine->getDelayLine().getDelay(), (int) (0.499f * 48000.0f) - 1);
    EXPECT_LT (engine->getDelayLine().getDelay(), engine->getDelayLine().getLength());
}

TEST (EnvDelayLine, DelaysByWholeSamples)
{
    SimpleDelayLine line;
    line.sampleRate = 1000.0f;
    // 0.01 s at 1000 Hz is 10 samples.
    line.prepare (0.01f);   // 10 samples
    line.setDelay (3);

    std::vector<float> x (30);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = (float) i + 1.0f;

    auto y = x;
    line.process (y.data(), (int) y.size());

    // The line starts empty, so the first three outputs are 0 and each later output is the input
    // from three samples before.
    for (size_t i = 0; i < y.size(); ++i)
        EXPECT_EQ (y[i], i < 3 ? 0.0f : x[i - 3]) << i;

    line.setDelay (0);
    y = x;
    line.process (y.data(), 5);
    // A delay of 0 passes the input straight through.
    EXPECT_EQ (y[0], x[0]);
}

TEST_F (EnvFixture, PublishesThePeak)
{
    const auto out = run (sine (2, 480, 1.0f));
    const double published = params.displayValue.getValue();
    const float peak = *std::max_element (out.begin(), out.end());
    // The published value is the block's peak, at most 1e-6 above it. Publishing leaves the
    // changed flag false.
    EXPECT_GE (published, peak);
    EXPECT_LT (published, peak + 1.0e-6);
    EXPECT_FALSE (params.changed.load());
}

TEST_F (EnvFixture, LongerBlockThanPreparedRendersInPieces)
{
    const auto input = sine (2, 3000, 0.5f);
    // A 3000-sample block on an engine prepared for 480 must match an engine prepared for 4096 to
    // within 1e-6. This shows the long block is rendered in pieces with the same result.
    const auto whole = run (input, nullptr, nullptr, 3000);   // prepared for 480

    EnvParams otherParams;
    otherParams.init (0);
    KsMod2_EnvEngine big (otherParams, 0);
    big.prepare (ModTest::specOf (rate, 4096, 2));
    const auto reference = run (input, nullptr, &big, 3000);

    for (size_t i = 0; i < whole.size(); ++i)
        ASSERT_NEAR (whole[i], reference[i], 1.0e-6f) << i;
}

//==============================================================================
TEST (EnvControls, DetectorTimesAndCoefficientsThroughTheirMiddles)
{
    // Attack 0.01 + 0.24 (E(a ln 20) - 1) / 19 s and release 0.015 + 0.785 (E(r ln 20) - 1) / 19 s,
    // E being the fourth-order Pade exponential; values worked out by hand.
    // Each coefficient is exp(-1 / (time x sample rate)) at the prepared rate.
    const struct { float value; double attack, release; } cases[] = {
        { 0.1f, 0.0144120, 0.0294309 },
        { 0.25f, 0.0240810, 0.0610565 },
        { 0.5f, 0.0538585, 0.1584537 },
        { 0.75f, 0.1168226, 0.3643989 },
        { 0.9f, 0.1845340, 0.5858717 }
    };

    // The times do not depend on the rate, but the coefficients do, so both are checked at two
    // rates.
    for (double sampleRate : { 44100.0, 96000.0 })
    {
        for (auto c : cases)
        {
            EnvParams params;
            params.init (0);
            params.attack = c.value;
            params.release = c.value;
            KsMod2_EnvEngine engine (params, 0);
            engine.prepare (ModTest::specOf (sampleRate, 64, 2));
            // One render moves the controls into the follower.
            ModTest::render (engine, 64);

            const auto& f = engine.getFollower();
            // The tolerances are relative: 2e-6 of the expected time.
            EXPECT_NEAR (f.attack.time, c.attack, c.attack * 2.0e-6) << c.value;
            EXPECT_NEAR (f.release.time, c.release, c.release * 2.0e-6) << c.value;
            EXPECT_NEAR (f.attack.coefficient, std::exp (-1.0 / (c.attack * sampleRate)), 3.0e-7) << c.value << " at " << sampleRate;
            EXPECT_NEAR (f.release.coefficient, std::exp (-1.0 / (c.release * sampleRate)), 3.0e-7) << c.value << " at " << sampleRate;
        }
    }
}

TEST (EnvControls, DelayLawThroughItsMiddle)
{
    // 0.499 d^1.5 seconds, held as int(time x rate) - 1 samples once its four-block glide is over.
    const struct { double sampleRate; float value; double seconds; int samples; } cases[] = {
        { 48000.0, 0.1f, 0.0157798, 756 },
        { 48000.0, 0.6f, 0.2319142, 11130 },
        { 48000.0, 0.75f, 0.3241100, 15556 },
        { 48000.0, 0.9f, 0.4260537, 20449 },
        { 44100.0, 0.1f, 0.0157798, 694 },
        { 44100.0, 0.6f, 0.2319142, 10226 },
        { 44100.0, 0.75f, 0.3241100, 14292 }
    };

    // For example, 0.499 x 0.1^1.5 = 0.0157798 s. At 48 kHz that is 757.4 samples, truncated to
    // 757 and less 1 gives 756. At 44.1 kHz it is 695.9, giving 694.
    for (auto c : cases)
    {
        EnvParams params;
        params.init (0);
        params.delay = c.value;
        KsMod2_EnvEngine engine (params, 0);
        engine.prepare (ModTest::specOf (c.sampleRate, 64, 2));

        // Five blocks cover the four-block glide plus one settled block.
        for (int b = 0; b < 5; ++b)
            ModTest::render (engine, 64);

        EXPECT_NEAR (engine.getDelayTime(), c.seconds, 1.0e-6) << c.value << " at " << c.sampleRate;
        EXPECT_EQ (engine.getDelayLine().getDelay(), c.samples) << c.value << " at " << c.sampleRate;
    }
}

TEST_F (EnvFixture, GainLawThroughItsMiddle)
{
    // 16 g dB: once the 0.5 ms glide is over, every sample is the plain envelope times 10^(16 g / 20).
    const struct { float gain; double factor; } cases[] = {
        { 0.1f, 1.202264 }, { 0.25f, 1.584893 }, { 0.5f, 2.511886 }, { 0.75f, 3.981072 }, { 0.9f, 5.248075 }
    };

    const auto quiet = sine (2, 4800, 0.01f);
    const auto plain = run (quiet);

    for (auto c : cases)
    {
        EnvParams boostedParams;
        boostedParams.init (0);
        boostedParams.gain = c.gain;
        KsMod2_EnvEngine boosted (boostedParams, 0);
        boosted.prepare (ModTest::specOf (rate, 480, 2));
        const auto louder = run (quiet, nullptr, &boosted);

        // Starting at 480 skips the first block, well past the 24-sample glide. The step of 97
        // spreads the checks over many sine phases.
        for (size_t i = 480; i < louder.size(); i += 97)
        {
            // A plain value above 1e-4 keeps the ratio from resting on a near-zero denominator.
            ASSERT_GT (plain[i], 1.0e-4f) << i;
            EXPECT_NEAR (louder[i] / plain[i], c.factor, c.factor * 2.0e-6) << "gain " << c.gain << " at " << i;
        }
    }
}

TEST_F (EnvFixture, SmoothingLawThroughItsMiddle)
{
    // a = 0.98 + 0.019909978 s^0.1, and each output sample is a x the previous one
    // plus (1 - a) x the unsmoothed envelope.
    const struct { float smooth; double a; } cases[] = {
        { 0.001f, 0.9899786 }, { 0.1f, 0.9958151 }, { 0.3f, 0.9976516 }, { 0.5f, 0.9985767 }, { 0.9f, 0.9997013 }
    };

    const auto input = sine (2, 4800, 0.2f);
    const auto plain = run (input);

    for (auto c : cases)
    {
        // At 0.5: 0.5^0.1 = 0.933033, and 0.98 + 0.019909978 x 0.933033 = 0.9985767.
        EXPECT_NEAR (KsMod2_EnvEngine::smoothingFor (c.smooth), c.a, 2.0e-7) << c.smooth;

        EnvParams smoothParams;
        smoothParams.init (0);
        smoothParams.smooth = c.smooth;
        KsMod2_EnvEngine smoothed (smoothParams, 0);
        smoothed.prepare (ModTest::specOf (rate, 480, 2));
        const auto out = run (input, nullptr, &smoothed);

        EXPECT_NEAR (smoothed.getSmoothing(), c.a, 2.0e-7) << c.smooth;

        // The worst relative miss over the whole run.
        double expected = 0.0, worst = 0.0;
        for (size_t i = 0; i < out.size(); ++i)
        {
            // A one-pole reference run over the plain envelope, starting from 0 like the engine.
            expected = c.a * expected + (1.0 - c.a) * plain[i];
            // Adding 1e-3 to the denominator keeps the relative miss bounded while the reference
            // is still near zero.
            worst = std::max (worst, std::abs (out[i] - expected) / (expected + 1.0e-3));
        }

        EXPECT_LT (worst, 2.0e-4) << "smoothing " << c.smooth;
    }
}

TEST (EnvControls, FilterCutoffLawsThroughTheirMiddles)
{
    // High-pass 20 x 50^v Hz. Low-pass from 100 Hz to u = min(15000, 0.409 x rate) on a
    // log scale, v of the way; a prepare measures it from 200 Hz instead.
    const struct { double sampleRate; float value; double highPass, lowPass, lowPassAfterPrepare; } cases[] = {
        { 48000.0, 0.1f, 29.5752, 165.0476, 307.9896 },
        { 48000.0, 0.25f, 53.1830, 349.964, 588.566 },
        { 48000.0, 0.75f, 376.0603, 4286.161, 5097.133 },
        { 48000.0, 0.9f, 676.2433, 9088.2891, 9740.5871 },
        { 22050.0, 0.25f, 53.1830, 308.165, 518.269 },
        { 22050.0, 0.5f, 141.4214, 949.655, 1343.015 },
        { 22050.0, 0.75f, 376.0603, 2926.503, 3480.218 }
    };

    for (auto c : cases)
    {
        EnvParams params;
        params.init (0);
        params.highPass = c.value;
        params.lowPass = c.value;
        KsMod2_EnvEngine engine (params, 0);
        engine.prepare (ModTest::specOf (c.sampleRate, 64, 2));

        // Forty blocks of 64 give the stepped controls time to arrive.
        for (int b = 0; b < 40; ++b)   // the controls move one step a block
            ModTest::render (engine, 64);

        EXPECT_NEAR (engine.getHighPass().getCutoff(), c.highPass, c.highPass * 2.0e-6) << c.value << " at " << c.sampleRate;
        EXPECT_NEAR (engine.getLowPass().getCutoff(), c.lowPass, c.lowPass * 2.0e-6) << c.value << " at " << c.sampleRate;

        // A prepare leaves the high-pass as it is but measures the low-pass from 200 Hz. At 22.05
        // kHz the top is min(15000, 9018.45) = 9018.45, so 0.5 gives 949.66 before the prepare and
        // 200 x 45.09^0.5 = 1343.0 after it.
        engine.prepare (ModTest::specOf (c.sampleRate, 64, 2));
        EXPECT_NEAR (engine.getHighPass().getCutoff(), c.highPass, c.highPass * 2.0e-6) << c.value << " at " << c.sampleRate;
        EXPECT_NEAR (engine.getLowPass().getCutoff(), c.lowPassAfterPrepare, c.lowPassAfterPrepare * 2.0e-6)
            << c.value << " at " << c.sampleRate;
    }
}

TEST_F (EnvFixture, SteadyLevelFollowsTheDetectorLaw)
{
    // With equal attack and release times (250 ms: attack 1, release 0.634) the detector
    // is linear, so its settled mean is 2.25 x the mean of the rectified, filtered signal:
    // 2.25 x 0.9 x (0.707 x 2 for a sine on both channels, 1 for one channel) x A x |H| x 2/pi,
    // |H| being the 20 Hz high-pass and 15 kHz low-pass gain at 1 kHz (prewarped one-poles).
    const auto gainAt = [] (double hz, double cutoff)
    {
        // The prewarped frequency ratio of a bilinear one-pole, tan(pi f / fs) / tan(pi fc / fs).
        return std::tan (juce::MathConstants<double>::pi * hz / rate) / std::tan (juce::MathConstants<double>::pi * cutoff / rate);
    };
    const double ratioHigh = gainAt (1000.0, 20.0), ratioLow = gainAt (1000.0, 15000.0);
    // The one-pole high-pass gain r / sqrt(1 + r^2) times the low-pass gain 1 / sqrt(1 + r^2),
    // both taken at 1 kHz.
    const double filters = ratioHigh / std::sqrt (1.0 + ratioHigh * ratioHigh) / std::sqrt (1.0 + ratioLow * ratioLow);

    const struct { int channels; float amplitude; } cases[] = {
        { 2, 0.05f }, { 2, 0.1f }, { 2, 0.3f }, { 2, 0.45f }, { 1, 0.2f }, { 1, 0.6f }
    };

    for (auto c : cases)
    {
        params.attack = 1.0f;
        params.release = 0.634f;
        engine = std::make_unique<KsMod2_EnvEngine> (params, 0);
        engine->prepare (ModTest::specOf (rate, 480, 2));

        // Three seconds, so the 250 ms detector has long settled before the final 24000 samples
        // are averaged.
        const auto out = run (sine (c.channels, 144000, c.amplitude));
        double mean = 0.0;
        for (size_t i = out.size() - 24000; i < out.size(); ++i)   // 24 whole periods
            mean += out[i] / 24000.0;

        const double spread = c.channels == 2 ? 0.707 * 2.0 : 1.0;
        const double expected = 2.25 * 0.9 * spread * c.amplitude * filters * 2.0 / juce::MathConstants<double>::pi;
        // Matched to within 0.1 % of the expected mean.
        EXPECT_NEAR (mean, expected, expected * 1.0e-3) << c.channels << " channels at " << c.amplitude;
    }
}

TEST_F (EnvFixture, AmountThenInvertAtInnerValues)
{
    // The amount scales the clipped envelope v, then invert turns it into 1 - amount x v.
    const struct { float amount; bool invert; } cases[] = {
        { 0.2f, false }, { 0.55f, false }, { 0.85f, false }, { 0.2f, true }, { 0.55f, true }, { 0.85f, true }
    };

    const auto input = sine (2, 4800, 0.3f);
    // With default params the engine's output serves as the plain envelope v.
    const auto plain = run (input);

    for (auto c : cases)
    {
        EnvParams scaledParams;
        scaledParams.init (0);
        scaledParams.amount = c.amount;
        scaledParams.invert = c.invert;
        KsMod2_EnvEngine scaled (scaledParams, 0);
        scaled.prepare (ModTest::specOf (rate, 480, 2));
        const auto out = run (input, nullptr, &scaled);

        // Checks start after the first block and step by 89 to cover different phases.
        for (size_t i = 480; i < out.size(); i += 89)
        {
            const double v = c.amount * plain[i];
            EXPECT_NEAR (out[i], c.invert ? 1.0 - v : v, 1.0e-6) << "amount " << c.amount << (c.invert ? ", inverted" : "") << " at " << i;
        }
    }
}
