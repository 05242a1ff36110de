/*
 * Drives KsMasterOutEngine and the ducker through their parameter blocks. The master fixture
 * builds MasterParams and DuckerParams, passes both to the engine and prepares it at 48 kHz. Tests
 * then set parameters by id, call updateTargets, and read the gain targets or the samples the gain
 * and mix stages write. The ducker fixture processes wet, dry and sidechain buffers with the wet
 * held at 1, so the last wet sample reads back as the applied gain. Its settled reduction,
 * sensitivity, timing, key source and switch are checked against curves written out in the test
 * itself.
 */
#include "engine/DuckerLaws.h"
#include "engine/DuckerParams.h"
#include "engine/KsMasterOutEngine.h"
#include "engine/MasterLaws.h"
#include "engine/MasterParams.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Block = juce::dsp::AudioBlock<float>;
using ConstBlock = juce::dsp::AudioBlock<const float>;

class MasterOutTest : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    MasterParams master;
    DuckerParams duckerParams;
    // Declared after master and duckerParams, which it is given, because members are constructed
    // in declaration order.
    KsMasterOutEngine engine { master, duckerParams };

    MasterOutTest()
    {
        master.init();
        duckerParams.init();
        engine.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    }

    static void fill (juce::AudioBuffer<float>& b, float value)
    {
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            juce::FloatVectorOperations::fill (b.getWritePointer (ch), value, b.getNumSamples());
    }
};

struct GainCase { const char* id; float value; float input; float dry; float wet; float output; };

TEST_F (MasterOutTest, TargetsFollowTheMasterBlock)
{
    // Each row sets one id and lists the four expected targets; at 0.5 the input and output gains
    // are 1 and the mix splits dry and wet 0.5 each, while a mix of 0.25 gives dry 0.75 and wet
    // 0.25.
    const GainCase cases[] = {
        { "master_in",  0.0f, 0.1584893f, 0.5f, 0.5f, 1.0f },
        { "master_in",  1.0f, 6.3095734f, 0.5f, 0.5f, 1.0f },
        { "master_out", 0.0f, 1.0f, 0.5f, 0.5f, 0.1584893f },
        { "master_out", 1.0f, 1.0f, 0.5f, 0.5f, 6.3095734f },
        { "master_mix", 0.0f, 1.0f, 1.0f, 0.0f, 1.0f },
        { "master_mix", 1.0f, 1.0f, 0.0f, 1.0f, 1.0f },
        { "master_mix", 0.25f, 1.0f, 0.75f, 0.25f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.id << " " << c.value);
        // All three ids are reset to 0.5 first, so only the row's own id differs from the neutral
        // setting.
        for (auto* id : { "master_in", "master_mix", "master_out" })
            master.setParameter (id, 0.5f);

        master.setParameter (c.id, c.value);
        engine.updateTargets();
        EXPECT_NEAR (engine.inputGain.getTargetValue(), c.input, 1.0e-5f);
        EXPECT_NEAR (engine.dryGain.getTargetValue(), c.dry, 1.0e-6f);
        EXPECT_NEAR (engine.wetGain.getTargetValue(), c.wet, 1.0e-6f);
        EXPECT_NEAR (engine.outputGain.getTargetValue(), c.output, 1.0e-5f);
    }
}

TEST_F (MasterOutTest, GainsGlideOverFiveMilliseconds)
{
    master.setParameter ("master_out", 1.0f);
    engine.updateTargets();

    juce::AudioBuffer<float> b (2, blockSize);
    fill (b, 1.0f);
    engine.applyOutputGain (Block (b));

    // At 48 kHz the ramp takes 239 steps, so index 238 is the first sample at the full target and
    // index 237 is still between 1 and it.
    const auto steps = MasterLaws::rampSteps (sampleRate);
    ASSERT_EQ (steps, 239);
    EXPECT_GT (b.getSample (0, steps - 2), 1.0f);
    EXPECT_LT (b.getSample (0, steps - 2), 6.3f);
    EXPECT_FLOAT_EQ (b.getSample (0, steps - 1), MasterLaws::gain (1.0f));
    EXPECT_FLOAT_EQ (b.getSample (1, blockSize - 1), MasterLaws::gain (1.0f));
    EXPECT_NEAR (b.getSample (0, steps / 2), b.getSample (1, steps / 2), 0.0f);
}

TEST_F (MasterOutTest, MixCrossfadesDryAndWet)
{
    struct MixCase { float mix; float expected; };
    // With wet 1 and dry 0.25, mix 0.5 gives 0.5 * 1 + 0.5 * 0.25 = 0.625, and mix 0 leaves the
    // dry 0.25 alone.
    const MixCase cases[] = { { 0.0f, 0.25f }, { 0.5f, 0.625f }, { 1.0f, 1.0f } };

    for (const auto& c : cases)
    {
        // The expectations are exact, so the dry and wet gains must already sit at their targets
        // when applyMix runs; the prepare calls around updateTargets arrange that.
        master.setParameter ("master_mix", c.mix);
        engine.prepare ({ sampleRate + c.mix, (juce::uint32) blockSize, 2 });   // lands the smoothers
        engine.updateTargets();
        engine.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });

        juce::AudioBuffer<float> wet (2, 64), dry (2, 64);
        fill (wet, 1.0f);
        fill (dry, 0.25f);
        engine.applyMix (Block (wet), Block (dry));
        EXPECT_FLOAT_EQ (wet.getSample (0, 10), c.expected) << c.mix;
        EXPECT_FLOAT_EQ (wet.getSample (1, 63), c.expected) << c.mix;
    }
}

TEST (MasterParams, LimiterIsNotInTheBlockAndSlotsStore)
{
    MasterParams params;
    params.init();
    EXPECT_FALSE (params.containsId ("master_lim"));

    // The second depth slot of master_mix lands in depths[3], while its source sets modulated[1];
    // the test pins both indices.
    params.setParameter ("master_mix_moddep2", 1.0f);
    params.setParameter ("master_mix_modsrc2", 8.0f);
    EXPECT_FLOAT_EQ (params.slots.depths[3].load(), 1.0f);
    EXPECT_TRUE (params.slots.modulated[1].load());
}

//==============================================================================
class DuckerTest : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 480;

    DuckerParams params;
    KsDucker_Engine ducker { params };
    juce::AudioBuffer<float> wet { 2, blockSize };
    juce::AudioBuffer<float> dry { 2, blockSize };
    juce::AudioBuffer<float> side { 1, blockSize };
    // A buffer with no channels, for the sidechain case with nothing to key on.
    juce::AudioBuffer<float> noChannels { 0, 0 };

    DuckerTest()
    {
        params.init();
        // The ducker is switched on before prepare; with ducker_sc at its initial value, the dry
        // buffer is the key.
        params.setParameter ("ducker_onoff", 1.0f);
        ducker.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    }

    static void fill (juce::AudioBuffer<float>& b, float value)
    {
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            juce::FloatVectorOperations::fill (b.getWritePointer (ch), value, b.getNumSamples());
    }

    // The sensitivity's key gain written out plainly, so the engine's own
    // curve never cancels out of an expectation.
    static double plainKeyGain (double sensitivity)
    {
        // Rises from 0 at sensitivity 0 to 1.95 at 1; at 0.5 it is 1.95 * (sqrt 20 - 1) / 19,
        // about 0.35635.
        return 1.95 * (std::pow (20.0, sensitivity) - 1.0) / 19.0;
    }

    // Settled gain change in dB above the threshold: the slope is
    // 1 - ln 92.08 / ln 101.
    static double plainReductionDb (double dBAboveThreshold)
    {
        // ln 92.08 / ln 101 is about 0.98, so a key 10 dB over settles at about -9.8 dB; a key at
        // or below the threshold gives 0 dB.
        return -std::log (92.08) / std::log (101.0) * juce::jmax (0.0, dBAboveThreshold);
    }

    // Key amplitude that, after the sensitivity's key gain, lies dB above the
    // threshold.
    float keyAbove (float dB) const
    {
        const auto k = plainKeyGain (params.sensitivity.load());
        // The threshold sits at -40 dB, so keyAbove (20) is 0.1 divided by the key gain.
        return (float) (std::pow (10.0, (-40.0 + dB) / 20.0) / k);
    }

    void duck (juce::AudioBuffer<float>& sidechain)
    {
        ducker.processDucking (Block (wet), ConstBlock (dry), ConstBlock (sidechain));
    }

    // Runs blocks of a constant key through the ducker; returns the wet gain
    // of the last sample.
    float runBlocks (int count, float dryKey, juce::AudioBuffer<float>& sidechain)
    {
        for (int i = 0; i < count; ++i)
        {
            fill (wet, 1.0f);
            fill (dry, dryKey);
            // Wet is refilled with 1 before every block, so its samples equal the gain the ducker
            // applied.
            duck (sidechain);
        }

        return wet.getSample (0, blockSize - 1);
    }
};

TEST_F (DuckerTest, SettledReductionFollowsTheStaticCurve)
{
    for (auto above : { 5.0f, 10.0f, 20.0f })
    {
        fill (side, 0.0f);
        // 400 blocks of 480 samples is 4 s, long enough for the envelope to settle.
        const auto gain = runBlocks (400, keyAbove (above), side);   // 4 s
        EXPECT_NEAR (20.0f * std::log10 (gain), plainReductionDb (above), 0.01f) << above;
    }

    // A key 10 dB above the threshold ducks by about 9.8 dB.
    EXPECT_NEAR (20.0f * std::log10 (runBlocks (400, keyAbove (10.0f), side)), -9.8f, 0.01f);
}

TEST_F (DuckerTest, SensitivityScalesTheKeyAlongItsExponentialCurve)
{
    // One fixed key (-20 dB) through the sensitivity's range: the settled
    // reduction follows the key gain at every inner point, not only its ends.
    struct Case { float sensitivity; double keyGain; };
    const Case cases[] = { { 0.1f, 0.03585 }, { 0.25f, 0.11441 }, { 0.5f, 0.35635 }, { 0.75f, 0.868 }, { 0.9f, 1.41864 }, { 1.0f, 1.95 } };

    for (const auto& c : cases)
    {
        // Checks each table row against the written-out curve before using it.
        ASSERT_NEAR (plainKeyGain (c.sensitivity), c.keyGain, 2.0e-4) << c.sensitivity;
        params.setParameter ("ducker_sens", c.sensitivity);

        fill (side, 0.0f);
        // Fixed key of 0.1 (-20 dB); after the key gain it lies keyDb + 40 dB above the -40 dB
        // threshold.
        const auto gainDb = 20.0 * std::log10 (runBlocks (400, 0.1f, side));
        const auto keyDb = 20.0 * std::log10 (0.1 * c.keyGain);
        EXPECT_NEAR (gainDb, plainReductionDb (keyDb + 40.0), 0.02) << "sensitivity " << c.sensitivity;
    }
}

TEST_F (DuckerTest, BelowThresholdAndZeroSensitivityNeverDuck)
{
    fill (side, 0.0f);
    // A key 1 dB under the threshold leaves the wet at 1, and sensitivity 0 scales even a
    // full-scale key to nothing, so the envelope stays at 0 dB.
    EXPECT_EQ (runBlocks (100, keyAbove (-1.0f), side), 1.0f);

    params.setParameter ("ducker_sens", 0.0f);
    EXPECT_EQ (runBlocks (100, 1.0f, side), 1.0f);
    EXPECT_EQ (ducker.getEnvelopeDb(), 0.0f);
}

struct TimingCase { const char* id; float value; float expectedMs; };

TEST_F (DuckerTest, AttackAndReleaseReachNinetyNinePercentInTheirTime)
{
    const TimingCase cases[] = {
        { "ducker_atk", 0.0f, 3.0f }, { "ducker_atk", 0.5f, 93.824f }, { "ducker_atk", 1.0f, 500.0f },
        { "ducker_rel", 0.0f, 30.0f }, { "ducker_rel", 0.5f, 390.006f }, { "ducker_rel", 1.0f, 2000.0f },
    };

    fill (side, 0.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.id << " " << c.value);
        const bool attack = juce::String (c.id) == "ducker_atk";
        params.setParameter (c.id, c.value);

        // Start from the other end: silent for an attack, settled for a release.
        runBlocks (600, attack ? 0.0f : keyAbove (20.0f), side);
        const auto start = ducker.getEnvelopeDb();
        const auto end = attack ? 20.0f : 0.0f;
        // The expected time in samples; for example, 93.824 ms at 48 kHz rounds to 4504.
        const auto samples = (int) std::round (c.expectedMs * 0.001 * sampleRate);

        juce::AudioBuffer<float> longWet (2, samples), longDry (2, samples), longSide (1, samples);
        fill (longWet, 1.0f);
        fill (longDry, attack ? keyAbove (20.0f) : 0.0f);
        longSide.clear();
        ducker.processDucking (Block (longWet), ConstBlock (longDry), ConstBlock (longSide));

        // Fraction of the distance from start to end the envelope covered; 0.99 means the time
        // matched.
        const auto travelled = (ducker.getEnvelopeDb() - start) / (end - start);
        EXPECT_NEAR (travelled, 0.99f, 0.002f);
        EXPECT_NEAR (attack ? ducker.getAttackTimeMs() : ducker.getReleaseTimeMs(), c.expectedMs, c.expectedMs * 1.0e-3f);
    }
}

TEST_F (DuckerTest, PrepareKeepsTheKnobTimes)
{
    params.setParameter ("ducker_atk", 0.0f);
    params.setParameter ("ducker_rel", 1.0f);
    fill (side, 0.0f);
    // One block at 48 kHz runs before the rate changes, so the knob times must carry through the
    // second prepare.
    runBlocks (1, 0.0f, side);

    ducker.prepare ({ 96000.0, (juce::uint32) blockSize, 2 });
    runBlocks (1, 0.0f, side);
    EXPECT_FLOAT_EQ (ducker.getAttackTimeMs(), 3.0f);
    EXPECT_NEAR (ducker.getReleaseTimeMs(), 2000.0f, 0.01f);

    // And the 3 ms attack holds at the new rate: 288 samples to 99 %.
    juce::AudioBuffer<float> w (2, 288), d (2, 288), s (1, 288);
    fill (w, 1.0f);
    fill (d, keyAbove (20.0f));
    s.clear();
    ducker.processDucking (Block (w), ConstBlock (d), ConstBlock (s));
    // The attack target is 20 dB, so reaching 0.99 of it after 288 samples at 96 kHz shows the 3
    // ms attack was rescaled to the new rate.
    EXPECT_NEAR (ducker.getEnvelopeDb() / 20.0f, 0.99f, 0.002f);
}

TEST_F (DuckerTest, KeySourceFollowsTheSidechainSwitch)
{
    const auto loud = keyAbove (20.0f);

    // Dry key: a loud sidechain does nothing, a loud dry signal ducks.
    fill (side, loud);
    EXPECT_EQ (runBlocks (50, 0.0f, side), 1.0f);
    EXPECT_LT (runBlocks (50, loud, side), 0.2f);

    // Back to rest: a fresh prepare, the shortest release and 50 silent blocks, confirmed by the
    // ASSERT, so the sidechain half starts from unity gain.
    ducker.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    params.setParameter ("ducker_rel", 0.0f);
    fill (side, 0.0f);
    runBlocks (50, 0.0f, side);
    ASSERT_EQ (runBlocks (1, 0.0f, side), 1.0f);

    // Sidechain key: the dry signal does nothing, the sidechain ducks.
    params.setParameter ("ducker_sc", 1.0f);
    EXPECT_EQ (runBlocks (50, loud, side), 1.0f);
    fill (side, loud);
    EXPECT_LT (runBlocks (50, 0.0f, side), 0.2f);
}

TEST_F (DuckerTest, StereoSidechainKeysOnTheLouderChannel)
{
    params.setParameter ("ducker_sc", 1.0f);
    juce::AudioBuffer<float> stereoSide (2, blockSize);
    stereoSide.clear();
    // Only the right channel carries a key 10 dB over; the settled reduction still follows it.
    juce::FloatVectorOperations::fill (stereoSide.getWritePointer (1), keyAbove (10.0f), blockSize);

    const auto gain = runBlocks (400, 0.0f, stereoSide);
    // (slope - 1) * 10 is the settled change for 10 dB over, the same curve plainReductionDb
    // writes out.
    EXPECT_NEAR (20.0f * std::log10 (gain), (DuckerLaws::slope() - 1.0f) * 10.0f, 0.01f);
}

TEST_F (DuckerTest, SidechainWithoutChannelsIsSilence)
{
    params.setParameter ("ducker_sc", 1.0f);
    // A zero-channel sidechain keys as silence, even with a full-scale dry signal present.
    EXPECT_EQ (runBlocks (20, 1.0f, noChannels), 1.0f);

    // A sidechain shorter than the block keys only what it has.
    juce::AudioBuffer<float> shortSide (1, 10);
    fill (shortSide, 1.0f);
    fill (wet, 1.0f);
    duck (shortSide);
    // The tenth sample, the last one the sidechain covers, is already ducked.
    EXPECT_LT (wet.getSample (0, 9), 1.0f);
}

TEST_F (DuckerTest, SwitchedOffFreezesTheEnvelope)
{
    fill (side, 0.0f);
    runBlocks (400, keyAbove (10.0f), side);
    const auto frozen = ducker.getEnvelopeDb();
    // A key 10 dB over settles near 9.8 dB of reduction, hence more than 9.
    ASSERT_GT (frozen, 9.0f);

    params.setParameter ("ducker_onoff", 0.0f);
    // Switched off, the wet passes unchanged and the envelope keeps its value, even with a silent
    // key.
    EXPECT_EQ (runBlocks (100, 0.0f, side), 1.0f);
    EXPECT_EQ (ducker.getEnvelopeDb(), frozen);

    params.setParameter ("ducker_onoff", 1.0f);
    fill (wet, 1.0f);
    fill (dry, 0.0f);
    duck (side);
    // About 9.8 dB of reduction is a gain near 0.32, which is under 0.4.
    EXPECT_LT (wet.getSample (0, 0), 0.4f);   // continues from the frozen value
}

TEST_F (DuckerTest, MonoWetIsNotDucked)
{
    juce::AudioBuffer<float> monoWet (1, blockSize);
    fill (monoWet, 1.0f);
    fill (dry, 1.0f);
    fill (side, 0.0f);
    // The dry key is full scale, yet a one-channel wet block comes out at 1.
    ducker.processDucking (Block (monoWet), ConstBlock (dry), ConstBlock (side));
    EXPECT_EQ (monoWet.getSample (0, blockSize - 1), 1.0f);
}

TEST (DuckerParams, SwitchesAndSlots)
{
    DuckerParams params;
    params.init();
    // 0.5 reads as off and 0.51 as on: the switch needs a value above one half.
    params.setParameter ("ducker_onoff", 0.5f);
    EXPECT_FALSE (params.on.load());
    params.setParameter ("ducker_onoff", 0.51f);
    EXPECT_TRUE (params.on.load());

    params.setParameter ("ducker_rel_modsrc1", 2.0f);
    params.setParameter ("ducker_rel_moddep1", 0.25f);
    // The stored depth is not the raw 0.25; the test pins both the stored value and the slot
    // index.
    EXPECT_NEAR (params.slots.depths[4].load(), 0.103f, 1.0e-3f);
    EXPECT_TRUE (params.slots.modulated[2].load());
}
}
