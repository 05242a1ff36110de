/*
 * Tests the three-band EQ engine: band responses and centre frequencies, coefficient glides and
 * their exact values, bit-exact bypass and idle filters at rest, on/off crossfades, and behaviour
 * across sample-rate changes. Most tests use the EqTest fixture, which owns an EqParams and a
 * Ks3BandEQ bound to it and prepares the EQ at 44.1 kHz with 256-sample stereo blocks. A typical
 * test sets parameters by ID, calls settle() so the smoothers and the switch ramp come to rest,
 * and then checks magnitudes, coefficients, filter state or processed buffers. Several tests
 * rebuild the expected coefficients independently with EqLaws and compare them bit for bit with
 * what the engine holds.
 */
#include "engine/EqLaws.h"
#include "engine/EqParams.h"
#include "engine/Ks3BandEQ.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// Converts a linear magnitude to decibels, so a gain of 10^0.8 reads as +16 dB; a gain of zero
// gives minus infinity.
double toDb (double gain) { return 20.0 * std::log10 (gain); }

// The fixture keeps sampleRate in step with the last prepare() call, because the settle length and
// the expected coefficients are derived from it.
class EqTest : public ::testing::Test
{
protected:
    EqParams params;
    // Declared after params, so the EQ is bound to an EqParams that is already constructed; init()
    // still runs later, in the constructor body.
    Ks3BandEQ eq { params };
    double sampleRate = 44100.0;
    int blockSize = 256;

    // Parameters are initialised before the first prepare, so the EQ is prepared against default
    // values.
    EqTest() { params.init(); prepare (44100.0); }

    void prepare (double rate)
    {
        sampleRate = rate;
        // The prepare spec is always two channels at the fixture's block size; only the rate
        // varies between tests.
        eq.prepare ({ rate, (juce::uint32) blockSize, 2 });
    }

    void run (juce::AudioBuffer<float>& b)
    {
        juce::dsp::AudioBlock<float> block (b);
        eq.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    // Runs silent blocks until every smoother and the on/off ramp rest.
    void settle()
    {
        juce::AudioBuffer<float> scratch (2, blockSize);
        // Counts whole blocks: the smoother steps are added directly, the on/off ramp is converted
        // from samples to blocks by integer division, and two more blocks give a margin.
        const auto blocks = EqLaws::smootherSteps (sampleRate) + EqLaws::onOffRampSteps (sampleRate) / blockSize + 2;

        for (int i = 0; i < blocks; ++i)
        {
            scratch.clear();
            run (scratch);
        }

        // This fatal assertion returns only from settle(), not from the calling test, so later
        // checks in that test still run after a failure here.
        ASSERT_FALSE (eq.isSwitching());
    }

    void set (const char* id, float value) { params.setParameter (id, value); }

    // A fixed seed makes the noise identical from run to run; each sample lies in [-1, 1) and the
    // two channels get different values.
    static juce::AudioBuffer<float> noise (int numSamples, int seed)
    {
        juce::AudioBuffer<float> b (2, numSamples);
        juce::Random random (seed);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < numSamples; ++i)
                b.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

        return b;
    }

    // Both channels carry the same sine, so either channel can be measured; the default amplitude
    // is 0.5.
    static juce::AudioBuffer<float> sine (int numSamples, double frequency, double rate, float amplitude = 0.5f)
    {
        juce::AudioBuffer<float> b (2, numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto v = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate);
            b.setSample (0, i, v);
            b.setSample (1, i, v);
        }

        return b;
    }

    // Processes a long buffer block by block.
    void runLong (juce::AudioBuffer<float>& b)
    {
        for (int start = 0; start < b.getNumSamples(); start += blockSize)
        {
            // The last sub-block is shorter when the length is not a multiple of the block size;
            // for example, 1000 samples run as three blocks of 256 and one of 232.
            const auto n = juce::jmin (blockSize, b.getNumSamples() - start);
            juce::dsp::AudioBlock<float> block (b);
            auto part = block.getSubBlock ((size_t) start, (size_t) n);
            eq.process (juce::dsp::ProcessContextReplacing<float> (part));
        }
    }
};

// Describes one response check: a gain and frequency parameter, their normalised values, the probe
// frequency, and the expected level with its tolerance in dB.
struct ResponseCase
{
    const char* gainId;
    const char* freqId;
    float gain;
    float freq;
    double probeHz;
    double expectedDb;
    double toleranceDb;
};

// Per this table, a gain value of 0.5 is flat, 0.75 gives +8 dB, and the extremes give ±16 dB at
// the mid band's centre and in the shelves' far region.
TEST_F (EqTest, BandResponses)
{
    const ResponseCase cases[] = {
        // The mid band peaks at its centre with the full gain.
        { "eq_mid_gain", "eq_mid_freq", 1.0f, 0.5f, 1100.0, 16.0, 0.05 },
        { "eq_mid_gain", "eq_mid_freq", 0.0f, 0.5f, 1100.0, -16.0, 0.05 },
        { "eq_mid_gain", "eq_mid_freq", 1.0f, 0.0f, 220.0, 16.0, 0.05 },
        { "eq_mid_gain", "eq_mid_freq", 1.0f, 1.0f, 5500.0, 16.0, 0.05 },
        { "eq_mid_gain", "eq_mid_freq", 0.75f, 0.5f, 1100.0, 8.0, 0.05 },
        // Shelves reach their gain far from the corner and leave the other end.
        { "eq_low_gain", "eq_low_freq", 1.0f, 0.5f, 5.0, 16.0, 0.05 },
        { "eq_low_gain", "eq_low_freq", 0.0f, 0.5f, 5.0, -16.0, 0.05 },
        { "eq_low_gain", "eq_low_freq", 1.0f, 0.0f, 15000.0, 0.0, 0.1 },
        { "eq_high_gain", "eq_high_freq", 1.0f, 0.0f, 21000.0, 16.0, 0.2 },
        { "eq_high_gain", "eq_high_freq", 0.0f, 0.0f, 21000.0, -16.0, 0.2 },
        { "eq_high_gain", "eq_high_freq", 1.0f, 0.0f, 20.0, 0.0, 0.1 },
    };

    set ("eq_onoff", 1.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.gainId << " " << c.gain << " freq " << c.freq << " at " << c.probeHz);
        // Each case starts from freshly initialised parameters with all six band values at 0.5, so
        // a setting left by an earlier case cannot leak into the next.
        params.init();
        for (auto* id : { "eq_low_gain", "eq_mid_gain", "eq_high_gain", "eq_low_freq", "eq_mid_freq", "eq_high_freq" })
            set (id, 0.5f);

        set (c.gainId, c.gain);
        set (c.freqId, c.freq);
        settle();
        // The probe reads the EQ's analytic magnitude at one frequency; no audio is involved.
        EXPECT_NEAR (toDb (eq.getMagnitudeForFrequency (c.probeHz)), c.expectedDb, c.toleranceDb);
    }
}

// Checks the audio path itself, not just the reported magnitude, at the mid band's default centre
// of 1100 Hz.
TEST_F (EqTest, MidBoostActsOnTheSignal)
{
    set ("eq_onoff", 1.0f);
    set ("eq_mid_gain", 1.0f);
    settle();

    auto b = sine (44100, 1100.0, sampleRate);
    runLong (b);

    // Steady state, second half of the second.
    const auto rms = b.getRMSLevel (0, 22050, 22050);
    // The dry RMS of a 0.5-amplitude sine is 0.5/√2 ≈ 0.354, so the ratio to it, in dB, is the
    // gain actually applied to the signal.
    EXPECT_NEAR (toDb (rms / (0.5 / std::sqrt (2.0))), 16.0, 0.05);
}

// The expected centre comes from EqLaws, using the mid band's range as it depends on the engine's
// high-band top.
TEST_F (EqTest, CentreFrequencyMovesWithTheKnob)
{
    set ("eq_onoff", 1.0f);
    set ("eq_mid_gain", 1.0f);

    for (auto f : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
    {
        set ("eq_mid_freq", f);
        settle();
        const auto expected = EqLaws::bandFrequency (f, EqLaws::bandRange (EqLaws::Band::mid, eq.getHighBandTop()));

        // The peak of the response lies at the expected centre.
        auto best = 0.0;
        auto bestHz = 0.0;

        // Sweeps 100 Hz to 10 kHz in steps of 0.1%, which is about 4600 probes, and keeps the
        // frequency where the magnitude peaks.
        for (double hz = 100.0; hz < 10000.0; hz *= 1.001)
            if (const auto m = eq.getMagnitudeForFrequency (hz); m > best)
                best = m, bestHz = hz;

        // A tolerance of 0.002 allows about two sweep steps between the peak found and the
        // expected centre.
        EXPECT_NEAR (bestHz / expected, 1.0, 0.002) << f;
    }
}

// The high band's top frequency is derived from the prepared sample rate: 20 kHz at 44.1 kHz, and
// lower at 32 kHz.
TEST_F (EqTest, HighBandTopFollowsThePreparedRate)
{
    EXPECT_FLOAT_EQ (eq.getHighBandTop(), 20000.0f);
    prepare (32000.0);
    EXPECT_NEAR (eq.getHighBandTop(), 15968.0f, 0.01f);
}

// With every gain at its 0.5 default, the response must stay within 0.001 dB of flat at every
// probe, whatever frequencies the three bands are set to.
TEST_F (EqTest, FlatGainsAreFlatWhateverTheFrequencies)
{
    set ("eq_onoff", 1.0f);

    for (auto f : { 0.0f, 0.3f, 1.0f })
    {
        for (auto* id : { "eq_low_freq", "eq_mid_freq", "eq_high_freq" })
            set (id, f);

        settle();

        for (double hz : { 20.0, 100.0, 1000.0, 5000.0, 15000.0, 21000.0 })
            EXPECT_NEAR (toDb (eq.getMagnitudeForFrequency (hz)), 0.0, 0.001) << f << " at " << hz;
    }
}

// The EQ is first switched on with two bands moved away from flat, so bypass is tested after real
// filtering rather than from the start-up state.
TEST_F (EqTest, OffAtRestPassesBitExact)
{
    set ("eq_mid_gain", 1.0f);
    set ("eq_low_gain", 0.0f);
    set ("eq_onoff", 1.0f);
    settle();
    // A second settle lets the off ramp finish; after that, bypassed audio must equal the input
    // exactly.
    set ("eq_onoff", 0.0f);
    settle();

    auto b = noise (1000, 3);
    const juce::AudioBuffer<float> original (b);
    runLong (b);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            ASSERT_EQ (b.getSample (ch, i), original.getSample (ch, i));
}

// Bit k of the active mask stands for band k, so 0b010 means only the mid band's section does any
// filtering.
TEST_F (EqTest, FlatBandsLeaveTheFiltersIdle)
{
    // At these rates the middle frequencies give exactly flat coefficients at
    // 0 dB, so a flat band at rest has no filter work; a band away from 0 dB,
    // or still ringing out, keeps its filter running.
    struct Case { double rate; float on; float midGain; unsigned active; };
    const Case cases[] {
        { 44100.0, 0.0f, 0.5f, 0b000 },   // the defaults
        { 48000.0, 0.0f, 0.5f, 0b000 },
        { 88200.0, 0.0f, 0.5f, 0b000 },
        { 96000.0, 0.0f, 0.5f, 0b000 },
        { 48000.0, 1.0f, 0.5f, 0b000 },
        { 48000.0, 1.0f, 0.8f, 0b010 },
        { 48000.0, 0.0f, 0.8f, 0b010 },   // off, but kept warm for the switch-on
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " on " << c.on << " mid " << c.midGain);
        params.init();
        set ("eq_onoff", c.on);
        set ("eq_mid_gain", c.midGain);
        prepare (c.rate);
        settle();

        auto b = noise (4096, 2);
        runLong (b);

        // Each band's coefficient storage is passed in, and the cascade reports which of its
        // sections are active for those sets.
        const std::array<const float*, 3> sets { eq.getBandCoefficientStorage (0), eq.getBandCoefficientStorage (1),
                                                 eq.getBandCoefficientStorage (2) };
        EXPECT_EQ (eq.getCascade().getActiveSections (sets), c.active);
    }
}

// A separate EQ instance is used, so the fixture's earlier prepare and process calls have no
// bearing on this start-up check.
TEST_F (EqTest, StartsWithoutAGap)
{
    // A fresh EQ starts switched off: its first blocks must already carry the
    // signal at full level.
    EqParams freshParams;
    freshParams.init();
    // The EQ is constructed with a fresh, default EqParams, which starts it switched off; the
    // first blocks must therefore pass the sine within 1e-4.
    Ks3BandEQ fresh (freshParams);
    fresh.prepare ({ 44100.0, 256, 2 });

    auto b = sine (4096, 440.0, 44100.0);
    const juce::AudioBuffer<float> original (b);

    for (int start = 0; start < b.getNumSamples(); start += 256)
    {
        juce::dsp::AudioBlock<float> block (b);
        auto part = block.getSubBlock ((size_t) start, 256);
        fresh.process (juce::dsp::ProcessContextReplacing<float> (part));
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            ASSERT_NEAR (b.getSample (ch, i), original.getSample (ch, i), 1.0e-4f) << i;
}

// Mid boost of +16 dB is applied while the EQ is still off; the loop below then processes
// 100-sample pieces so that the switch changes take effect mid-block.
TEST_F (EqTest, TogglingCrossfadesWithoutGapOrJump)
{
    set ("eq_mid_gain", 1.0f);   // +16 dB at 1100 Hz, no phase shift there
    settle();

    const auto rate = sampleRate;
    auto b = sine ((int) rate, 1100.0, rate, 0.1f);
    const auto dryRms = 0.1 / std::sqrt (2.0);
    const auto wetRms = dryRms * std::pow (10.0, 16.0 / 20.0);

    // Toggle every 0.1 s, in the middle of blocks too.
    for (int start = 0, toggle = 0; start < b.getNumSamples(); start += 100)
    {
        if (start % 4410 == 0)
            set ("eq_onoff", (toggle++ % 2) == 0 ? 1.0f : 0.0f);

        const auto n = juce::jmin (100, b.getNumSamples() - start);
        juce::dsp::AudioBlock<float> block (b);
        auto part = block.getSubBlock ((size_t) start, (size_t) n);
        eq.process (juce::dsp::ProcessContextReplacing<float> (part));
    }

    // Every window of one period holds at least the dry level and at most the
    // boosted one: nothing fades to silence on the way.
    const auto period = (int) std::round (rate / 1100.0 * 5.0);   // five periods

    // Every window's RMS must stay between 97% of the dry level and 103% of the boosted one, so a
    // crossfade that dips toward silence would fail here.
    for (int start = 0; start + period < b.getNumSamples(); start += period / 2)
    {
        const auto rms = b.getRMSLevel (0, start, period);
        ASSERT_GT (rms, dryRms * 0.97) << start;
        ASSERT_LT (rms, wetRms * 1.03) << start;
    }

    // No jump: the largest step between samples stays that of the boosted sine.
    const auto maxStep = 2.0 * juce::MathConstants<double>::pi * 1100.0 / rate * 0.1 * std::pow (10.0, 0.8);

    for (int i = 1; i < b.getNumSamples(); ++i)
        ASSERT_LT (std::abs (b.getSample (0, i) - b.getSample (0, i - 1)), maxStep * 1.05) << i;
}

// The EQ is settled on before the mid gain moves, so the glide starts from rest at the flat
// coefficients.
TEST_F (EqTest, CoefficientsGlideOverSeventeenBlocks)
{
    set ("eq_onoff", 1.0f);
    settle();
    set ("eq_mid_gain", 1.0f);

    // The raw set has six values; dividing by index 3 normalises it, and the five ratios kept are
    // the form the engine stores.
    const auto target = EqLaws::bandCoefficients (EqLaws::Band::mid, sampleRate, 1100.0f, EqLaws::gainFactor (1.0f));
    const auto matchesTarget = [&]
    {
        const auto c = eq.getBandCoefficients (1);
        const float expected[] = { target[0] / target[3], target[1] / target[3], target[2] / target[3],
                                   target[4] / target[3], target[5] / target[3] };

        for (int i = 0; i < 5; ++i)
            if (std::abs (c[(size_t) i] - expected[i]) > 1.0e-6f)
                return false;

        return true;
    };

    juce::AudioBuffer<float> b (2, 32);
    auto previous = eq.getBandCoefficients (1);

    // Uses 32-sample blocks, not the prepared 256, which shows the glide is counted in blocks:
    // each of the 17 changes the coefficients, and only the 17th reaches the target.
    for (int block = 1; block <= 17; ++block)
    {
        b.clear();
        run (b);
        const auto now = eq.getBandCoefficients (1);
        EXPECT_NE (now, previous) << "block " << block;
        EXPECT_EQ (matchesTarget(), block == 17) << "block " << block;
        previous = now;
    }

    // One more block after the glide must leave the coefficients untouched.
    b.clear();
    run (b);
    EXPECT_EQ (eq.getBandCoefficients (1), previous);
}

// Covers rates from 8 to 96 kHz, including band frequencies and gains at both extremes.
TEST_F (EqTest, SettledCoefficientsAreTheFrameworkSetsBitForBit)
{
    // Whatever shortcuts the rebuild takes, a band at rest holds exactly what
    // the framework's coefficient set makes of the band's formula.
    struct Case { double rate; float freq; float gain; };
    const Case cases[] {
        { 44100.0, 0.0f, 0.0f }, { 44100.0, 1.0f, 1.0f }, { 48000.0, 0.37f, 0.81f }, { 48000.0, 0.5f, 0.5f },
        { 48000.0, 0.93f, 0.12f }, { 96000.0, 0.05f, 0.66f }, { 32000.0, 1.0f, 0.9f }, { 8000.0, 0.7f, 0.3f },
    };
    const char* const freqIds[] { "eq_low_freq", "eq_mid_freq", "eq_high_freq" };
    const char* const gainIds[] { "eq_low_gain", "eq_mid_gain", "eq_high_gain" };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, freq " << c.freq << ", gain " << c.gain);
        prepare (c.rate);
        set ("eq_onoff", 1.0f);

        for (int b = 0; b < 3; ++b)
        {
            set (freqIds[b], c.freq);
            set (gainIds[b], c.gain);
        }

        settle();

        for (int b = 0; b < 3; ++b)
        {
            const auto band = (EqLaws::Band) b;
            const auto hz = EqLaws::bandFrequency (c.freq, EqLaws::bandRange (band, eq.getHighBandTop()));
            // The framework's Coefficients object normalises the raw six-value set; its raw
            // coefficients are the reference, compared with EXPECT_EQ rather than a tolerance.
            const juce::dsp::IIR::Coefficients<float> expected (EqLaws::bandCoefficients (band, c.rate, hz,
                                                                                          EqLaws::gainFactor (c.gain)));
            const auto actual = eq.getBandCoefficients (b);

            for (int i = 0; i < 5; ++i)
                EXPECT_EQ (actual[(size_t) i], expected.getRawCoefficients()[i]) << "band " << b << " coefficient " << i;
        }
    }
}

// After settling on, each band's storage address is taken as the baseline for the rebuild that
// follows.
TEST_F (EqTest, CoefficientUpdatesReuseTheirStorage)
{
    // The audio thread rebuilds coefficients in place: the storage the
    // filters read from never moves, so nothing is allocated.
    set ("eq_onoff", 1.0f);
    settle();
    const auto before = eq.getBandCoefficientStorage (1);

    set ("eq_mid_gain", 0.9f);
    set ("eq_mid_freq", 0.1f);
    settle();
    // Ensures the mid band really was rebuilt, away from the identity set, before the storage
    // address is compared.
    EXPECT_NE (eq.getBandCoefficients (1), (std::array<float, 5> { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f }));
    EXPECT_EQ (eq.getBandCoefficientStorage (1), before);
}

// Each band is set away from flat, so a band left with coefficients for the old rate would not
// match.
TEST_F (EqTest, NewSampleRateRebuildsEveryBand)
{
    set ("eq_onoff", 1.0f);
    set ("eq_low_gain", 1.0f);
    set ("eq_mid_gain", 0.0f);
    set ("eq_high_gain", 1.0f);
    settle();

    // After the prepare, a single 64-sample block is enough for every band to be rebuilt for 96
    // kHz.
    prepare (96000.0);
    juce::AudioBuffer<float> b (2, 64);
    run (b);

    const EqLaws::Band bands[] = { EqLaws::Band::low, EqLaws::Band::mid, EqLaws::Band::high };
    const float gains[] = { 1.0f, 0.0f, 1.0f };

    for (int k = 0; k < 3; ++k)
    {
        const auto range = EqLaws::bandRange (bands[k], eq.getHighBandTop());
        const auto t = EqLaws::bandCoefficients (bands[k], 96000.0, EqLaws::bandFrequency (0.5f, range), EqLaws::gainFactor (gains[k]));
        // Only the normalised b0 and a1 are checked; the frequencies come from bandFrequency(0.5),
        // which is the default value left by params.init().
        EXPECT_NEAR (eq.getBandCoefficients (k)[0], t[0] / t[3], 1.0e-6f) << k;
        EXPECT_NEAR (eq.getBandCoefficients (k)[3], t[4] / t[3], 1.0e-6f) << k;
    }
}

// At 8 kHz, with the mid band at the top of its range and the mid and high bands boosted, one
// second of noise must stay below 100 in magnitude.
TEST_F (EqTest, LowSampleRatesKeepTheFiltersStable)
{
    set ("eq_onoff", 1.0f);
    set ("eq_mid_freq", 1.0f);
    set ("eq_mid_gain", 1.0f);
    set ("eq_high_gain", 1.0f);
    prepare (8000.0);
    settle();

    auto b = noise (8000, 5);
    runLong (b);

    for (int i = 0; i < b.getNumSamples(); ++i)
        ASSERT_LT (std::abs (b.getSample (0, i)), 100.0f) << i;
}

// The EQ is prepared for two channels; an impulse on a third channel must come through the
// processed block unchanged.
TEST_F (EqTest, ExtraChannelsAreLeftAlone)
{
    set ("eq_onoff", 1.0f);
    set ("eq_mid_gain", 1.0f);
    settle();

    juce::AudioBuffer<float> b (3, blockSize);
    b.clear();
    // Channel 2 is the only non-zero channel in the cleared buffer.
    b.setSample (2, 0, 1.0f);
    run (b);
    EXPECT_EQ (b.getSample (2, 0), 1.0f);
}

// Tests the parameter block on its own, without an engine.
TEST (EqParams, SwitchAndSlots)
{
    EqParams params;
    params.init();
    // A switch value of 0.2 already counts as on; only 0 switches it off in the values shown here.
    params.setParameter ("eq_onoff", 0.2f);
    EXPECT_TRUE (params.on.load());
    params.setParameter ("eq_onoff", 0.0f);
    EXPECT_FALSE (params.on.load());

    // A source value of 5.7 is stored as 5. Setting a slot's source and depth marks the slot as
    // modulated but leaves the base value, midFreq, at 0.5.
    params.setParameter ("eq_mid_freq_modsrc1", 5.7f);
    params.setParameter ("eq_mid_freq_moddep1", 0.5f);
    EXPECT_EQ (params.slots.sources[8].load(), 5);
    EXPECT_NEAR (params.slots.depths[8].load(), 0.406f, 1.0e-3f);
    EXPECT_TRUE (params.slots.modulated[4].load());
    EXPECT_FLOAT_EQ (params.midFreq.load(), 0.5f);
}
}

TEST_F (EqTest, EveryRebuildIsTheExactLawOfTheSmoothedValues)
{
    // Block by block, each band holds exactly the framework formula of its
    // smoothers' current values, whichever of a band's two values moves, with
    // the switch on or resting off, and across a prepare for a new rate with
    // the values unchanged (the high band's range moves with the rate).
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    struct Move { int block; const char* id; float value; };
    const Move moves[] {
        { 2, "eq_low_gain", 0.8f },                                  // gain alone
        { 5, "eq_mid_freq", 0.2f },                                  // frequency alone
        { 9, "eq_high_gain", 0.1f }, { 9, "eq_high_freq", 0.9f },    // both
        { 12, "eq_mid_freq", 0.5f },                                 // back while gliding
        { 30, "eq_low_freq", 0.75f },
        { 33, "eq_low_gain", 0.8f },                                 // the same value again
    };
    const char* const bandNames[] { "low", "mid", "high" };
    constexpr int newRateBlock = 45;

    for (const auto on : { 1.0f, 0.0f })
    {
        SCOPED_TRACE (on > 0.0f ? "on" : "off");
        for (auto* id : { "eq_low_freq", "eq_low_gain", "eq_mid_freq", "eq_mid_gain", "eq_high_freq", "eq_high_gain" })
            set (id, 0.5f);

        set ("eq_onoff", on);
        prepare (44100.0);
        settle();

        // Reference smoothers reproduce the engine's glides: they take one step per block, so a
        // block of any length advances each one by one value.
        std::array<Smoother, 3> freq, gain;
        std::array<bool, 3> pending { false, false, false };
        std::array<std::array<float, 5>, 3> expected;

        // With linear smoothing, reset() sets the step count and snaps the current value to the
        // target, so any glide in progress is dropped.
        const auto resetReference = [&]
        {
            for (int b = 0; b < 3; ++b)
                for (auto* s : { &freq[(size_t) b], &gain[(size_t) b] })
                    s->reset (EqLaws::smootherSteps (sampleRate));
        };

        for (int b = 0; b < 3; ++b)
        {
            freq[(size_t) b].setCurrentAndTargetValue (0.5f);
            gain[(size_t) b].setCurrentAndTargetValue (0.5f);
            expected[(size_t) b] = eq.getBandCoefficients (b);
        }

        resetReference();
        juce::AudioBuffer<float> block (2, 32);

        for (int n = 0; n < 60; ++n)
        {
            // After the prepare for 48 kHz, the fixture's sampleRate is 48000, which the reset
            // step count and the expected formula then use.
            if (n == newRateBlock)
            {
                prepare (48000.0);
                resetReference();
                // The values are unchanged, but the new rate (and the high band's moved range)
                // still needs one rebuild of every band, so each band is marked pending.
                pending = { true, true, true };
            }

            for (const auto& m : moves)
                if (m.block == n)
                    set (m.id, m.value);

            block.clear();
            run (block);

            for (int b = 0; b < 3; ++b)
            {
                auto& f = freq[(size_t) b];
                auto& g = gain[(size_t) b];
                // Targets are read from the parameters after the block is processed, then advanced
                // one step; this matches an engine that reads them at the start of that block.
                f.setTargetValue ((b == 0 ? params.lowFreq : b == 1 ? params.midFreq : params.highFreq).load());
                g.setTargetValue ((b == 0 ? params.lowGain : b == 1 ? params.midGain : params.highGain).load());

                // A band whose smoothers are at rest and that is not pending keeps its previous
                // expected set, so a rebuild the engine does not need would still pass only if it
                // gave identical values.
                if (f.isSmoothing() || g.isSmoothing() || pending[(size_t) b])
                {
                    pending[(size_t) b] = false;
                    const auto band = (EqLaws::Band) b;
                    // getNextValue() advances the reference by its one step for this block.
                    const auto hz = EqLaws::bandFrequency (f.getNextValue(), EqLaws::bandRange (band, eq.getHighBandTop()));
                    const auto factor = EqLaws::gainFactor (g.getNextValue());
                    float c[5];
                    EqLaws::normalise (EqLaws::bandCoefficients (band, sampleRate, hz, factor), c);
                    expected[(size_t) b] = { c[0], c[1], c[2], c[3], c[4] };
                }

                const auto actual = eq.getBandCoefficients (b);

                for (size_t i = 0; i < 5; ++i)
                    ASSERT_EQ (actual[i], expected[(size_t) b][i]) << "block " << n << " band " << b << " coefficient " << i
                                                                   << " (" << bandNames[b] << ")";
            }
        }
    }
}

// onEq stays on throughout and serves as the reference for how a filtering band's state evolves.
TEST_F (EqTest, OffBandsKeepFollowingTheSignal)
{
    // Resting off with the mid band boosted (the only band that filters),
    // the bypassed band's state follows the input as the filtering one's does,
    // so that switching on needs no warm-up.
    EqParams onParams;
    onParams.init();
    Ks3BandEQ onEq (onParams);
    onEq.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });

    for (auto* p : { &params, &onParams })
        p->setParameter ("eq_mid_gain", 0.8f);

    onParams.setParameter ("eq_onoff", 1.0f);
    set ("eq_onoff", 1.0f);
    settle();

    // settle() only runs the fixture's EQ, so onEq gets its own silent blocks here to let its
    // mid-gain glide finish.
    for (int k = 0; k < EqLaws::smootherSteps (sampleRate) + 2; ++k)
    {
        juce::AudioBuffer<float> silence (2, blockSize);
        silence.clear();
        juce::dsp::AudioBlock<float> block (silence);
        onEq.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    // Only the fixture's EQ is switched off; after this settle, both engines receive identical
    // noise.
    set ("eq_onoff", 0.0f);
    settle();

    for (int k = 0; k < 3; ++k)
    {
        auto a = noise (blockSize, 10 + k);
        auto b = a;
        run (a);
        juce::dsp::AudioBlock<float> onBlock (b);
        onEq.process (juce::dsp::ProcessContextReplacing<float> (onBlock));

        for (int ch = 0; ch < 2; ++ch)
            for (int index = 0; index < 2; ++index)
            {
                // Two state values per channel of section 1 (the mid band) must be non-zero and
                // bit-identical to those of the engine that is switched on.
                EXPECT_NE (eq.getCascade().getState (1, ch, index), 0.0f);
                EXPECT_EQ (eq.getCascade().getState (1, ch, index), onEq.getCascade().getState (1, ch, index))
                    << "block " << k << " channel " << ch;
            }
    }
}

// Each case starts from flat bands, switched off, freshly prepared and settled.
TEST_F (EqTest, RestingOffAnyOneValueThatMovesIsTakenUp)
{
    // Off with flat bands at rest, blocks pass without work; a move of any
    // one of the six values, alone or with the switch, must end that rest so
    // that the band settles on the formula of its values.
    struct Case { const char* id; int band; float value; };
    const Case cases[] {
        { "eq_low_freq", 0, 0.2f },  { "eq_low_gain", 0, 0.8f },
        { "eq_mid_freq", 1, 0.2f },  { "eq_mid_gain", 1, 0.8f },
        { "eq_high_freq", 2, 0.2f }, { "eq_high_gain", 2, 0.8f },
    };
    const char* const bandNames[] { "low", "mid", "high" };

    for (const auto switchOn : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.id << (switchOn ? ", then on" : ""));
            for (const auto& other : cases)
                set (other.id, 0.5f);

            set ("eq_onoff", 0.0f);
            prepare (44100.0);
            settle();

            // First confirms the resting state: a noise block must pass through bit-exact.
            auto b = noise (blockSize, 4);
            const juce::AudioBuffer<float> original (b);
            run (b);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    ASSERT_EQ (b.getSample (ch, i), original.getSample (ch, i)) << "at rest";

            // Moves one value, optionally together with the switch, and after settling the band
            // must hold the normalised formula of its current frequency and gain.
            set (c.id, c.value);

            if (switchOn)
                set ("eq_onoff", 1.0f);

            // freq and gain below are read back from the parameters after the move, so they
            // include the moved value.
            settle();

            const auto band = (EqLaws::Band) c.band;
            const auto freq = (c.band == 0 ? params.lowFreq : c.band == 1 ? params.midFreq : params.highFreq).load();
            const auto gain = (c.band == 0 ? params.lowGain : c.band == 1 ? params.midGain : params.highGain).load();
            const auto hz = EqLaws::bandFrequency (freq, EqLaws::bandRange (band, eq.getHighBandTop()));
            float expected[5];
            EqLaws::normalise (EqLaws::bandCoefficients (band, sampleRate, hz, EqLaws::gainFactor (gain)), expected);
            const auto actual = eq.getBandCoefficients (c.band);

            for (size_t i = 0; i < 5; ++i)
                EXPECT_EQ (actual[i], expected[i]) << "coefficient " << i;

            if (switchOn)
            {
                EXPECT_FALSE (eq.isBandBypassed (c.band));
            }

            // The band's other value then starts its glide from rest while
            // the moved one stays where it settled, even where the first move
            // alone left the band flat.
            const auto movedFreq = std::string (c.id).find ("freq") != std::string::npos;
            const std::string otherId = std::string ("eq_") + bandNames[c.band] + (movedFreq ? "_gain" : "_freq");
            juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> other;
            other.reset (EqLaws::smootherSteps (sampleRate));
            // The reference starts at the settled value of the band's other parameter, so its
            // first getNextValue() is the single step the engine takes in the next block.
            other.setCurrentAndTargetValue (movedFreq ? gain : freq);
            set (otherId.c_str(), 0.9f);
            other.setTargetValue (0.9f);
            auto silence = juce::AudioBuffer<float> (2, blockSize);
            silence.clear();
            run (silence);

            const auto step = other.getNextValue();
            const auto stepHz = EqLaws::bandFrequency (movedFreq ? freq : step, EqLaws::bandRange (band, eq.getHighBandTop()));
            EqLaws::normalise (EqLaws::bandCoefficients (band, sampleRate, stepHz, EqLaws::gainFactor (movedFreq ? step : gain)),
                               expected);
            const auto gliding = eq.getBandCoefficients (c.band);

            for (size_t i = 0; i < 5; ++i)
                EXPECT_EQ (gliding[i], expected[i]) << "gliding, coefficient " << i;
        }
}
