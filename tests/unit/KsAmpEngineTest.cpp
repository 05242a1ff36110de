/*
 * Tests the amp engine's volume and pan, its parameter block, and the KsGainRamp helpers that
 * apply ramped gains to audio blocks. The AmpEngineTest fixture prepares a KsAmpEngine at 44.1 kHz
 * with 256-sample stereo blocks; settle() runs one block, which covers the whole 132-step ramp.
 * The engine tests check the start-up fade, levels at rest, linear ramps and a bit-exact
 * pass-through at unity. The KsGainRamp tests drive a LinearRamp and the framework smoother
 * through the same calls and block shapes, and require the gains and every output sample to match
 * bit for bit.
 */
#include "FloatBits.h"
#include "engine/AmpLaws.h"
#include "engine/AmpParams.h"
#include "engine/KsAmpEngine.h"
#include "engine/KsGainRamp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <tuple>
#include <cmath>
#include <limits>

namespace
{
// The rate and block size are compile-time constants, so every engine test uses a 132-step ramp
// within blocks of 256 samples.
class AmpEngineTest : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 44100.0;
    static constexpr int blockSize = 256;

    AmpParams params;
    KsAmpEngine amp { params };
    // The shared stereo buffer is sized to one block and reused by the tests that fill it.
    juce::AudioBuffer<float> buffer { 2, blockSize };

    AmpEngineTest()
    {
        params.init();
        amp.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    }

    // Only channel 0 gets the left value in a mono buffer; the right value is ignored there.
    void fill (juce::AudioBuffer<float>& b, float left, float right)
    {
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            b.setSample (0, i, left);

            if (b.getNumChannels() > 1)
                b.setSample (1, i, right);
        }
    }

    void run (juce::AudioBuffer<float>& b)
    {
        juce::dsp::AudioBlock<float> block (b);
        amp.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    // Lets the start-up pan fade and any ramp finish.
    void settle()
    {
        // One 256-sample block covers the 132-step ramp, so a single block is enough to reach
        // rest.
        juce::AudioBuffer<float> scratch (2, blockSize);
        run (scratch);
    }
};

TEST_F (AmpEngineTest, FadesInOverThreeMillisecondsAfterConstruction)
{
    fill (buffer, 1.0f, 1.0f);
    run (buffer);

    const auto steps = AmpLaws::rampSteps (sampleRate);
    // The fade runs from zero toward unity, reaching 1/steps on the first sample and full level on
    // sample steps-1.
    EXPECT_NEAR (buffer.getSample (0, 0), 1.0f / (float) steps, 1.0e-6f);
    // Halfway through the ramp, sample 66 holds 67/132 ≈ 0.508, which is just under the 0.51
    // limit.
    EXPECT_LT (buffer.getSample (1, steps / 2), 0.51f);
    EXPECT_FLOAT_EQ (buffer.getSample (0, steps - 1), 1.0f);
    EXPECT_FLOAT_EQ (buffer.getSample (1, blockSize - 1), 1.0f);
}

// At the default volume 0.5 and centre pan, every sample must come out exactly equal to its input.
TEST_F (AmpEngineTest, CentredDefaultsLeaveTheBlockUnchanged)
{
    settle();
    juce::Random random (7);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

    juce::AudioBuffer<float> original (buffer);
    run (buffer);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), original.getSample (ch, i));
}

// Back at unity after a move: the ramp down still runs in full, and only the
// blocks after it land pass untouched, down to the bits of samples a multiply
// would change (a flushed denormal) or could not keep (NaN payloads).
TEST_F (AmpEngineTest, ReturnToUnityRampsThenLeavesEverySampleAsItIs)
{
    // Each case is a channel count, then a volume and pan to settle on; every case then moves back
    // to 0.5/0.5, which is unity.
    for (auto [channels, volume, pan] : { std::tuple { 2, 1.0f, 0.5f }, std::tuple { 2, 0.5f, 0.2f },
                                          std::tuple { 1, 0.0f, 0.5f }, std::tuple { 1, 0.5f, 0.9f } })
    {
        SCOPED_TRACE (testing::Message() << channels << " channels, volume " << volume << " pan " << pan);
        params.setParameter ("amp_vol", volume);
        params.setParameter ("amp_pan", pan);
        settle();

        params.setParameter ("amp_vol", 0.5f);
        params.setParameter ("amp_pan", 0.5f);

        juce::AudioBuffer<float> gliding (channels, blockSize);
        fill (gliding, 1.0f, 1.0f);
        run (gliding);

        // The last channel is one every case moves.
        const auto steps = AmpLaws::rampSteps (sampleRate);
        // Stereo cases move the right channel through volume or a left pan; the mono cases move
        // channel 0 through volume or a right pan of 0.9, which lowers the left gain.
        const auto moved = channels - 1;
        EXPECT_NE (gliding.getSample (moved, 0), 1.0f);
        EXPECT_NE (gliding.getSample (moved, steps - 2), 1.0f);
        EXPECT_EQ (gliding.getSample (moved, steps - 1), 1.0f);

        juce::AudioBuffer<float> block (channels, blockSize);
        juce::Random random (11);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (ch, i, random.nextFloat() - 0.5f);

        // Subnormals of both signs, negative zero, infinity and a NaN with a payload are placed at
        // samples 0, 3, 6, 9 and 12 of the last channel.
        const float specials[] = { std::numeric_limits<float>::denorm_min(), -1.0e-40f, -0.0f,
                                   std::numeric_limits<float>::infinity(), std::nanf ("7") };
        for (int k = 0; k < (int) std::size (specials); ++k)
            block.setSample (channels - 1, 3 * k, specials[k]);

        const juce::AudioBuffer<float> original (block);
        {
            // The block runs with denormals flushed, as an audio thread would; a multiply by 1
            // could then alter the subnormals, so exact equality shows they are not multiplied.
            juce::ScopedNoDenormals flushing;
            run (block);
        }

        // Compares raw bytes, so -0, NaN payloads and subnormals must survive exactly, which
        // operator== could not check.
        for (int ch = 0; ch < channels; ++ch)
            ASSERT_EQ (std::memcmp (block.getReadPointer (ch), original.getReadPointer (ch), sizeof (float) * blockSize), 0)
                << "channel " << ch;
    }
}

// Holds a volume and pan setting with the left and right gains expected once the ramp has
// finished.
struct LevelCase { float volume; float pan; float left; float right; };

// Per this table, pan 0.25 halves the right gain, pan 0 mutes it, and volume 1.0 gives 6.3095734;
// centre pan at volume 0.5 is unity.
TEST_F (AmpEngineTest, VolumeAndPanAtRest)
{
    const LevelCase cases[] = {
        { 0.5f, 0.0f,  1.0f, 0.0f },
        { 0.5f, 0.25f, 1.0f, 0.5f },
        { 0.5f, 0.75f, 0.5f, 1.0f },
        { 0.5f, 1.0f,  0.0f, 1.0f },
        { 0.0f, 0.5f,  0.0251189f, 0.0251189f },
        { 0.25f, 0.5f, 0.4098012f, 0.4098012f },
        { 1.0f, 0.25f, 6.3095734f, 3.1547867f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "volume " << c.volume << " pan " << c.pan);
        params.setParameter ("amp_vol", c.volume);
        params.setParameter ("amp_pan", c.pan);
        settle();

        fill (buffer, 1.0f, 1.0f);
        run (buffer);
        EXPECT_NEAR (buffer.getSample (0, 10), c.left, 1.0e-5f);
        EXPECT_NEAR (buffer.getSample (1, 10), c.right, 1.0e-5f);
    }
}

// A pan of 0.75 halves the left gain, so the mono channel gets the full volume gain times 0.5.
TEST_F (AmpEngineTest, MonoBlockTakesVolumeAndLeftGainOnly)
{
    params.setParameter ("amp_vol", 1.0f);
    params.setParameter ("amp_pan", 0.75f);
    settle();

    juce::AudioBuffer<float> mono (1, blockSize);
    fill (mono, 1.0f, 0.0f);
    run (mono);
    EXPECT_NEAR (mono.getSample (0, 100), 6.3095734f * 0.5f, 1.0e-5f);
}

// The settle first clears the start-up fade, so the ramp measured here starts from unity.
TEST_F (AmpEngineTest, ChangesRampLinearlyOverThreeMilliseconds)
{
    settle();
    params.setParameter ("amp_vol", 1.0f);
    params.setParameter ("amp_pan", 0.25f);

    fill (buffer, 1.0f, 1.0f);
    run (buffer);

    const auto steps = AmpLaws::rampSteps (sampleRate);
    ASSERT_EQ (steps, 132);
    const auto target = AmpLaws::volumeGain (1.0f);

    for (int i : { 0, 31, 65, 100, 130 })
    {
        // Sample i has taken i+1 steps; at i = 65, the fraction is 66/132 = 0.5, so the volume is
        // halfway to its target and the right gain, heading to 0.5, stands at 0.75.
        const auto fraction = (float) (i + 1) / (float) steps;
        const auto volume = 1.0f + (target - 1.0f) * fraction;
        const auto right = 1.0f - 0.5f * fraction;
        EXPECT_NEAR (buffer.getSample (0, i), volume, 1.0e-4f) << i;
        EXPECT_NEAR (buffer.getSample (1, i), volume * right, 1.0e-4f) << i;
    }

    EXPECT_FLOAT_EQ (buffer.getSample (0, steps - 1), target);
    EXPECT_FLOAT_EQ (buffer.getSample (1, steps - 1), target * 0.5f);
    EXPECT_FLOAT_EQ (buffer.getSample (1, blockSize - 1), target * 0.5f);
}

// Mod slot settings are stored in the slot arrays without changing the volume or pan values.
TEST (AmpParams, StoresSlotsWithoutTouchingTheSound)
{
    AmpParams params;
    params.init();
    // A source value of 3.9 is stored as 3; the slot is not yet modulated while its depth is still
    // zero.
    params.setParameter ("amp_pan_modsrc2", 3.9f);
    EXPECT_EQ (params.slots.sources[3].load(), 3);
    EXPECT_FALSE (params.slots.modulated[1].load());

    // A negative depth marks the slot as modulated and is stored scaled, here close to -0.406.
    params.setParameter ("amp_pan_moddep2", -0.5f);
    EXPECT_NEAR (params.slots.depths[3].load(), -0.406f, 1.0e-3f);
    EXPECT_TRUE (params.slots.modulated[1].load());
    EXPECT_FALSE (params.slots.modulated[0].load());

    // Setting the source back to 0 clears the slot's modulated flag again, even though its depth
    // is non-zero.
    params.setParameter ("amp_pan_modsrc2", 0.0f);
    EXPECT_FALSE (params.slots.modulated[1].load());

    EXPECT_FLOAT_EQ (params.volume.load(), 0.5f);
    EXPECT_FLOAT_EQ (params.pan.load(), 0.5f);

    // An ID the block does not own is ignored without effect; EQ IDs likewise are not part of this
    // block.
    params.setParameter ("amp_volume", 0.9f);   // not an ID of the block
    EXPECT_FLOAT_EQ (params.volume.load(), 0.5f);
    EXPECT_FALSE (params.containsId ("eq_onoff"));
}
}

namespace
{
// All three 132-step ramps finish within the five 50-sample blocks (250 samples), which the final
// isSmoothing check relies on.
TEST (KsGainRamp, OnePassMatchesTheVolumeThenThePanPass)
{
    // Start and target of the volume, left and right gains; 132-step ramps
    // seen through 50-sample blocks, so ramps start, run on and end inside
    // blocks.
    struct Case { float gain[2], left[2], right[2]; };
    const Case cases[] {
        { { 1.0f, 2.0f },  { 1.0f, 1.0f }, { 1.0f, 1.0f } },   // volume moves, pan centred
        { { 0.5f, 0.25f }, { 1.0f, 1.0f }, { 1.0f, 0.4f } },   // both move
        { { 1.0f, 1.0f },  { 1.0f, 0.0f }, { 1.0f, 1.0f } },   // pan moves, volume at unity
        { { 0.7f, 0.7f },  { 0.3f, 1.0f }, { 1.0f, 1.0f } },   // pan moves, volume resting away from unity
        { { 3.0f, 1.0f },  { 1.0f, 1.0f }, { 0.6f, 0.6f } },   // volume moves, pan resting off-centre
        { { 0.8f, 0.8f },  { 1.0f, 1.0f }, { 0.45f, 0.45f } }, // everything resting
    };

    // As the tests run, and as the audio thread runs (denormals flushed).
    for (const auto flushDenormals : { false, true })
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "case " << (&c - cases) << (flushDenormals ? " flushing denormals" : ""));
        std::optional<juce::ScopedNoDenormals> noDenormals;

        if (flushDenormals)
            noDenormals.emplace();

        // Index 0 of each array is driven by the combined call, and index 1 by the two separate
        // calls, all from the same starting values and targets.
        KsGainRamp::Smoother gain[2], left[2], right[2];   // [0] one pass, [1] separate passes

        for (int k = 0; k < 2; ++k)
        {
            for (auto* s : { &gain[k], &left[k], &right[k] })
                KsGainRamp::setSteps (*s, 132);

            gain[k].setCurrentAndTargetValue (c.gain[0]);
            left[k].setCurrentAndTargetValue (c.left[0]);
            right[k].setCurrentAndTargetValue (c.right[0]);
            gain[k].setTargetValue (c.gain[1]);
            left[k].setTargetValue (c.left[1]);
            right[k].setTargetValue (c.right[1]);
        }

        juce::Random random (4);
        juce::AudioBuffer<float> onePass (2, 50), separate (2, 50);

        for (int n = 0; n < 5; ++n)
        {
            // Noise with negative zeros and subnormals among it.
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 50; ++i)
                {
                    const auto pick = random.nextInt (10);
                    onePass.setSample (ch, i, pick == 0 ? -0.0f : pick == 1 ? 1.0e-40f : random.nextFloat() - 0.5f);
                }

            separate.makeCopyOf (onePass);
            juce::dsp::AudioBlock<float> a (onePass), b (separate);
            // The combined pass must give the same bits as applying the volume first and then the
            // left/right pair.
            KsGainRamp::applyThenPair (gain[0], left[0], right[0], a);
            KsGainRamp::apply (gain[1], b);
            KsGainRamp::applyPair (left[1], right[1], b);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 50; ++i)
                    ASSERT_EQ (bitsOf (onePass.getSample (ch, i)), bitsOf (separate.getSample (ch, i)))
                        << "block " << n << " channel " << ch << " sample " << i;

            EXPECT_EQ (gain[0].getCurrentValue(), gain[1].getCurrentValue());
            EXPECT_EQ (left[0].getCurrentValue(), left[1].getCurrentValue());
            EXPECT_EQ (right[0].getCurrentValue(), right[1].getCurrentValue());
        }

        // After 250 samples, no ramp in the one-pass set is still moving.
        EXPECT_FALSE (gain[0].isSmoothing() || left[0].isSmoothing() || right[0].isSmoothing());
    }
}
}

namespace
{
// A linear ramp and the framework's smoother driven through the same calls.
struct RampPair
{
    // The ramp under test and the framework smoother it must match, both starting from the same
    // value with the same step count.
    KsGainRamp::LinearRamp ramp;
    KsGainRamp::Smoother smoother;

    RampPair (float start, int steps) : ramp (start), smoother (start)
    {
        KsGainRamp::setSteps (ramp, steps);
        KsGainRamp::setSteps (smoother, steps);
    }

    void setTarget (float v)  { ramp.setTargetValue (v); smoother.setTargetValue (v); }

    // Compares bit patterns, so even a -0 against +0 or a last-bit rounding difference between the
    // two counts as a mismatch.
    void expectSame (const char* where) const
    {
        EXPECT_EQ (bitsOf (ramp.getCurrentValue()), bitsOf (smoother.getCurrentValue())) << where;
        EXPECT_EQ (bitsOf (ramp.getTargetValue()), bitsOf (smoother.getTargetValue())) << where;
        EXPECT_EQ (ramp.isSmoothing(), smoother.isSmoothing()) << where;
    }
};
}

// Three thousand random operations per step count; the test stops at the first failure, so a
// divergence is reported only once.
TEST (KsGainRamp, LinearRampStepsAsTheFrameworkSmoother)
{
    // Every call the engines make, in random order, at ramp lengths from none
    // to long; targets repeat now and then (no new ramp) and include 0.
    for (const auto steps : { 0, 1, 2, 7, 132, 239 })
    {
        SCOPED_TRACE (testing::Message() << steps << " steps");
        RampPair pair (0.3f, steps);
        juce::Random random (steps + 1);

        for (int op = 0; op < 3000; ++op)
        {
            // Of the six outcomes, cases 4 and 5 both fall to default, so value reads are twice as
            // frequent as any other operation.
            switch (random.nextInt (6))
            {
                case 0: pair.setTarget (random.nextInt (4) == 0 ? 0.0f : random.nextFloat() * 4.0f); break;
                case 1: pair.setTarget (pair.ramp.getTargetValue()); break;
                case 2:
                {
                    // Skip counts go up to steps+2, so a skip can overshoot the end of the ramp.
                    const auto n = random.nextInt (steps + 3);
                    ASSERT_EQ (bitsOf (pair.ramp.skip (n)), bitsOf (pair.smoother.skip (n)));
                    break;
                }
                case 3:
                {
                    const auto v = random.nextFloat();
                    pair.ramp.setCurrentAndTargetValue (v);
                    pair.smoother.setCurrentAndTargetValue (v);
                    break;
                }
                default:
                    for (int i = random.nextInt (40); --i >= 0;)
                        ASSERT_EQ (bitsOf (pair.ramp.getNextValue()), bitsOf (pair.smoother.getNextValue())) << "op " << op;
            }

            pair.expectSame ("after an operation");

            if (HasFailure())
                return;
        }
    }
}

// Both sides process the same noise, which includes negative zeros and subnormals, so each gain
// path is compared bit for bit.
TEST (KsGainRamp, LinearRampBlocksMatchTheSmootherBlocks)
{
    // Ramps landing inside blocks, on their first or last sample, across
    // several blocks, and new targets while a ramp runs; resting gains of
    // 1, -0 and other values; blocks of 1 to 300 samples; mono, stereo and
    // three channels; with and without denormals flushed.
    struct Case { float start[3]; float target[3]; int steps; };
    const Case cases[] {
        { { 1.0f, 1.0f, 1.0f },  { 2.0f, 1.0f, 1.0f },   132 },
        { { 0.5f, 1.0f, 1.0f },  { 0.25f, 1.0f, 0.4f },  132 },
        { { 1.0f, 1.0f, 1.0f },  { 1.0f, 0.0f, 1.0f },   17 },
        { { 0.7f, 0.3f, 1.0f },  { 0.7f, 1.0f, -0.0f },  5 },
        { { 3.0f, 1.0f, 0.6f },  { 1.0f, 1.0f, 0.6f },   1 },
        { { 0.8f, 1.0f, 0.45f }, { 0.8f, 1.0f, 0.45f },  132 },
        { { 0.0f, 0.0f, 0.0f },  { 1.0f, 0.2f, 0.9f },   0 },
        { { 1.0f, 0.6f, 1.0f },  { 2.0f, 0.6f, 1.0f },   132 },   // volume moves, pan resting right
        { { 1.0f, 1.0f, 0.6f },  { 0.5f, 1.0f, 0.6f },   132 },   // volume moves, pan resting left
    };
    const int blockLengths[] { 1, 7, 32, 50, 131, 133, 300 };

    for (const auto flushDenormals : { false, true })
    for (const auto& c : cases)
    for (const auto channels : { 1, 2, 3 })
    {
        SCOPED_TRACE (testing::Message() << "case " << (&c - cases) << ", " << channels << " channels"
                                         << (flushDenormals ? ", flushing denormals" : ""));
        std::optional<juce::ScopedNoDenormals> noDenormals;

        if (flushDenormals)
            noDenormals.emplace();

        // Each of volume, left and right gets its own ramp and smoother pair, all with the case's
        // step count.
        RampPair gain (c.start[0], c.steps), left (c.start[1], c.steps), right (c.start[2], c.steps);
        juce::Random random (9);
        juce::AudioBuffer<float> fast (channels, 300), reference (channels, 300);

        for (int n = 0; n < 12; ++n)
        {
            // New targets on some blocks, so that ramps restart mid-way.
            if (n == 0 || random.nextInt (3) == 0)
            {
                gain.setTarget (n == 0 ? c.target[0] : random.nextFloat() * 2.0f);
                left.setTarget (n == 0 ? c.target[1] : (random.nextBool() ? 1.0f : random.nextFloat()));
                right.setTarget (n == 0 ? c.target[2] : right.ramp.getTargetValue());
            }

            // Lengths cycle through the seven sizes; all fit the 300-sample buffers, and only the
            // first length samples are written and compared.
            const auto length = blockLengths[(size_t) n % std::size (blockLengths)];

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < length; ++i)
                {
                    const auto pick = random.nextInt (10);
                    fast.setSample (ch, i, pick == 0 ? -0.0f : pick == 1 ? 1.0e-40f : random.nextFloat() - 0.5f);
                }

            reference.makeCopyOf (fast);
            const auto a = juce::dsp::AudioBlock<float> (fast).getSubBlock (0, (size_t) length);
            const auto b = juce::dsp::AudioBlock<float> (reference).getSubBlock (0, (size_t) length);

            // Only stereo blocks take the volume-then-pan path; other channel counts apply the
            // volume ramp alone, so left and right get targets but are not stepped.
            if (channels == 2)
            {
                KsGainRamp::applyThenPair (gain.ramp, left.ramp, right.ramp, a);
                KsGainRamp::applyThenPair (gain.smoother, left.smoother, right.smoother, b);
            }
            else
            {
                KsGainRamp::apply (gain.ramp, a);
                KsGainRamp::apply (gain.smoother, b);
            }

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < length; ++i)
                    ASSERT_EQ (bitsOf (fast.getSample (ch, i)), bitsOf (reference.getSample (ch, i)))
                        << "block " << n << " channel " << ch << " sample " << i;

            gain.expectSame ("gain");
            left.expectSame ("left");
            right.expectSame ("right");
        }
    }
}

// Even a block with no audio must still advance the ramp by its sample count, exactly as the
// smoother does.
TEST (KsGainRamp, LinearRampWithoutChannelsStillMoves)
{
    RampPair gain (1.0f, 10);
    gain.setTarget (2.0f);

    // Builds a block of four samples with zero channels from a single null channel pointer.
    float* noChannels[1] {};
    const juce::dsp::AudioBlock<float> silent (noChannels, 0, 4);
    juce::AudioBuffer<float> stereo (2, 8);
    // A zero-length sub-block of a stereo buffer; applying it must leave both ramps matching.
    const auto empty = juce::dsp::AudioBlock<float> (stereo).getSubBlock (0, 0);
    KsGainRamp::apply (gain.ramp, silent);
    KsGainRamp::apply (gain.smoother, silent);
    gain.expectSame ("four samples without channels");
    KsGainRamp::apply (gain.ramp, empty);
    KsGainRamp::apply (gain.smoother, empty);
    gain.expectSame ("an empty block");
}
