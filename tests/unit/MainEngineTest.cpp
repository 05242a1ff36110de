/*
 * Tests the main engine's audio path through a rig that owns every parameter block and a
 * controllable playhead. The rig renders long buffers in pieces no longer than the prepared block.
 * The areas covered are: the static modulationAmount helper, parameter routing and limiter latency
 * flags, tempo hand-off and delay clearing tied to the transport, level publishing, prepare
 * keeping or clearing state, and exact per-sample master gain ramps. The gain tests rely on the
 * wet path being exactly zero before the first echo, so output equals input times three stepped
 * gains multiplied in a fixed order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/MasterLaws.h"
#include "engine/Zentavo_MainEngine.h"
#include "tests/unit/DelayTestRig.h"

namespace
{
    struct TestPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (playing);
            if (bpm > 0.0)
                info.setBpm (bpm);
            return info;
        }

        bool playing = false;
        double bpm = 120.0;
    };

    // The main engine over its own set of processor-owned blocks.
    struct EngineRig
    {
        // The constructor opens the delay time range, sets the mix fully wet and prepares the
        // engine, so every test starts with a prepared engine.
        explicit EngineRig (double rate = 48000.0, int maxBlock = 512)
            : sampleRate (rate), blockSize (maxBlock)
        {
            delay.init();
            delay.setParameter ("simpl_timerng", 1.0f);
            engine = std::make_unique<Zentavo_MainEngine> (delay, ws, lfo, env, step, mpe, sah, macros,
                                                           level, order, unitTypes);
            engine->setPlayHead (&playHead);
            engine->parameterChanged ("master_mix", 1.0f);   // wet only
            engine->prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
        }

        // A block of 0 or less means the prepared block size.
        juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, int block = 0)
        {
            if (block <= 0)
                block = blockSize;

            // Processing happens in place on a copy, so the input buffer passed in is left
            // untouched.
            juce::AudioBuffer<float> out (input);
            juce::AudioBuffer<float> side (1, block);

            for (int start = 0; start < out.getNumSamples(); start += block)
            {
                const auto n = juce::jmin (block, out.getNumSamples() - start);
                // The view shares the output's memory from start for n samples, so the engine
                // writes straight into out; the last piece may be shorter than block.
                juce::AudioBuffer<float> view (out.getArrayOfWritePointers(), out.getNumChannels(), start, n);
                // The side buffer is cleared on every piece, so no earlier piece's content leaks
                // into the sidechain.
                side.clear();
                juce::AudioBuffer<float> sideView (side.getArrayOfWritePointers(), 1, 0, n);
                engine->process (view, sideView);
            }

            return out;
        }

        juce::AudioBuffer<float> impulse (int numSamples) const
        {
            juce::AudioBuffer<float> b (2, numSamples);
            b.clear();
            b.setSample (0, 0, 1.0f);
            b.setSample (1, 0, 1.0f);
            return b;
        }

        juce::AudioBuffer<float> silence (int numSamples) const
        {
            juce::AudioBuffer<float> b (2, numSamples);
            b.clear();
            return b;
        }

        void syncHalfNote()
        {
            // The tests expect the first echo one beat after the input: 24000 samples at 120 bpm
            // and 48000 at 60 bpm, both at 48000 Hz.
            delay.setParameter ("simpl_timel_sync", 1.0f);
            delay.setParameter ("simpl_timel", 0.55f);
        }

        double sampleRate;
        int blockSize;
        DelayParams delay;
        WsParams ws;
        LfoParams lfo[4];
        EnvParams env[4];
        StepLfoParams step[4];
        MpeParams mpe[4];
        SahParams sah[4];
        MacroParams macros;
        // -123 marks the level as not yet published; any publish overwrites it.
        std::atomic<float> level { -123.0f };
        ProcessOrder order;
        std::atomic<int> unitTypes[4] {};
        TestPlayHead playHead;
        std::unique_ptr<Zentavo_MainEngine> engine;
    };

    // Stereo noise in [-0.5, 0.5), drawn channel by channel.
    juce::AudioBuffer<float> noiseBlock (juce::Random& random, int length)
    {
        juce::AudioBuffer<float> noise (2, length);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < length; ++i)
                noise.setSample (c, i, random.nextFloat() - 0.5f);
        return noise;
    }
}

//==============================================================================
struct AmountCase { const char* name; int source1; float depth1; int source2; float depth2; int numSamples; float expected; };
// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo (const AmountCase& c, std::ostream* os) { *os << c.name; }

class ModulationAmount : public ::testing::TestWithParam<AmountCase> {};

TEST_P (ModulationAmount, CombinesBothSlots)
{
    juce::HeapBlock<char> memory;
    // The eight channels of 64 samples live in memory that the block allocates into the HeapBlock,
    // which must outlive signals.
    juce::dsp::AudioBlock<float> signals (memory, 8, 64);
    signals.clear();
    signals.getSingleChannelBlock (0).fill (1.0f);
    for (size_t i = 0; i < 64; ++i)
        signals.getChannelPointer (1)[i] = -0.5f + 0.3f * (float) i / 63.0f;   // -0.5 .. -0.2
    // Sample 40 lies outside a 32-sample window, so only the full-length case sees 0.6.
    signals.getChannelPointer (2)[40] = 0.6f;                                    // beyond the first 32 samples
    signals.getSingleChannelBlock (7).fill (0.25f);

    const auto& c = GetParam();
    EXPECT_NEAR (Zentavo_MainEngine::modulationAmount (signals, c.source1, c.depth1, c.source2, c.depth2, c.numSamples),
                 c.expected, 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (Cases, ModulationAmount, ::testing::Values (
    AmountCase { "NoSources",            0, 1.0f,  0, 1.0f,  64, 0.0f },
    AmountCase { "NoDepths",             1, 0.0f,  1, 0.0f,  64, 0.0f },
    AmountCase { "FullDepthHeldBelow1",  1, 1.0f,  0, 0.0f,  64, 0.999999f },
    AmountCase { "NegativeFullDepth",    1, -1.0f, 0, 0.0f,  64, -0.999999f },
    AmountCase { "SameSourceAdds",       1, 0.3f,  1, 0.4f,  64, 0.7f },
    AmountCase { "LargestValueNotMagnitude", 2, 1.0f, 0, 0.0f, 64, -0.2f },
    AmountCase { "OnlyTheFirstSamples",  3, 1.0f,  0, 0.0f,  32, 0.0f },
    AmountCase { "WholeBlock",           3, 1.0f,  0, 0.0f,  64, 0.6f },
    AmountCase { "MacroChannel",         0, 1.0f,  8, 0.5f,  64, 0.125f },
    AmountCase { "SourceBeyondBlock",    9, 1.0f,  0, 0.0f,  64, 0.0f },
    AmountCase { "LengthBeyondBlock",    1, 0.5f,  0, 0.0f,  1000, 0.5f }));

//==============================================================================
TEST (MainEngine, RouterIgnoresIdsNoBlockTakes)
{
    EngineRig rig;
    auto& e = *rig.engine;

    // None of these ids belongs to the EQ, amp, master or ducker blocks, and the next line shows
    // the delay block does not own "delaymix" either.
    for (const char* id : { "delaymix", "simpl_timel", "nonsense" })
    {
        EXPECT_FALSE (e.getEqParams().containsId (id)) << id;
        EXPECT_FALSE (e.getAmpParams().containsId (id)) << id;
        EXPECT_FALSE (e.getMasterParams().containsId (id)) << id;
        EXPECT_FALSE (e.getDuckerParams().containsId (id)) << id;
    }

    EXPECT_FALSE (rig.delay.containsId ("delaymix"));

    e.latencyChanged = false;
    // An id that no block takes must neither flag a latency change nor switch the limiter.
    e.parameterChanged ("delaymix", 1.0f);
    EXPECT_FALSE (e.latencyChanged.load());
    EXPECT_FALSE (e.limiterOn.load());
}

TEST (MainEngine, LimiterSwitchRaisesLatencyAndResetRequest)
{
    EngineRig rig;
    auto& e = *rig.engine;
    // The constructor's prepare has already flagged latency, and the look-ahead is 48 samples at
    // 48000 Hz.
    EXPECT_TRUE (e.latencyChanged.load());
    EXPECT_EQ (e.getLookAheadSamples(), 48);

    e.latencyChanged = false;
    e.parameterChanged ("master_lim", 1.0f);
    EXPECT_TRUE (e.limiterOn.load());
    EXPECT_TRUE (e.latencyChanged.load());
    // Switching the limiter on changes the latency but asks for no reset.
    EXPECT_FALSE (e.limiterResetRequested.load());

    e.latencyChanged = false;
    e.parameterChanged ("master_lim", 0.0f);
    EXPECT_FALSE (e.limiterOn.load());
    EXPECT_TRUE (e.latencyChanged.load());
    // Only switching it off requests a limiter reset.
    EXPECT_TRUE (e.limiterResetRequested.load());

    rig.render (rig.silence (512));
    // Rendering one block consumes the reset request.
    EXPECT_FALSE (e.limiterResetRequested.load());
}

//==============================================================================
TEST (MainEngine, StoppedTransportPassesNoTempo)
{
    EngineRig rig;
    rig.syncHalfNote();
    rig.playHead.playing = false;
    rig.playHead.bpm = 60.0;

    auto out = rig.render (rig.impulse (30000));
    // While stopped, the host's 60 bpm goes nowhere: the delay host keeps its own 100 and the
    // delay engine keeps 120, so the echo lands one beat at 120 bpm later.
    EXPECT_EQ (rig.engine->getDelayHost().getTempo(), 100.0f);
    EXPECT_EQ (rig.engine->getDelayHost().getDelayEngine().getTempo(), 120.0f);
    EXPECT_EQ (peakIndex (out, 0, 0, 30000), 24000);
}

TEST (MainEngine, PlayingTransportPassesChangedTempoOnce)
{
    EngineRig rig;
    rig.syncHalfNote();
    rig.playHead.playing = true;
    rig.playHead.bpm = 60.0;

    auto out = rig.render (rig.impulse (50000));
    EXPECT_EQ (rig.engine->getDelayHost().getDelayEngine().getTempo(), 60.0f);
    // While playing, the 60 bpm reaches the delay engine and the echo moves to 48000.
    EXPECT_EQ (peakIndex (out, 0, 0, 50000), 48000);

    // The same tempo again is not handed on; a changed one is.
    rig.engine->getDelayHost().setTempo (90.0f);
    rig.render (rig.silence (512));
    EXPECT_EQ (rig.engine->getDelayHost().getTempo(), 90.0f);

    rig.playHead.bpm = 100.0;
    rig.render (rig.silence (512));
    EXPECT_EQ (rig.engine->getDelayHost().getTempo(), 100.0f);

    // A host without a tempo changes nothing.
    rig.playHead.bpm = 0.0;
    // With bpm 0 the playhead sets no tempo, so the last value, 100, stays.
    rig.render (rig.silence (512));
    EXPECT_EQ (rig.engine->getDelayHost().getTempo(), 100.0f);
}

TEST (MainEngine, DelayLinesClearWhenPlaybackStartsNotWhileStopped)
{
    EngineRig stopped;
    stopped.syncHalfNote();
    auto in = stopped.impulse (30000);
    auto out = stopped.render (in);
    // With the transport stopped throughout, the echo arrives near sample 24000.
    EXPECT_GT (peakMagnitude (out, 0, 23000, 25000), 0.5f);

    EngineRig starting;
    starting.syncHalfNote();
    // The 12000-sample impulse leaves an echo due 12000 samples into the next render.
    starting.render (starting.impulse (12000));   // echo pending, transport stopped
    starting.playHead.playing = true;
    // The transport starts before this render, which clears the lines, so the pending echo never
    // appears on either channel.
    out = starting.render (starting.silence (18000));
    EXPECT_EQ (peakMagnitude (out, 0, 0, 18000), 0.0f);
    EXPECT_EQ (peakMagnitude (out, 1, 0, 18000), 0.0f);

    // While playing, nothing clears them again.
    out = starting.render (starting.impulse (30000));
    EXPECT_GT (peakMagnitude (out, 0, 23000, 25000), 0.5f);
}

TEST (MainEngine, PublishesLevelEvery4096Samples)
{
    EngineRig rig;
    // Mix at 0 makes the output the dry signal, so the published level comes straight from the
    // input values.
    rig.engine->parameterChanged ("master_mix", 0.0f);

    auto block = rig.silence (512);
    block.setSample (0, 3, -0.25f);
    block.setSample (1, 9, -0.5f);
    // Every other sample is set to -0.75, so the block's values are -0.25, -0.5 and -0.75 and its
    // largest value is -0.25.
    for (int i = 0; i < 512; ++i)
        for (int c = 0; c < 2; ++c)
            if (block.getSample (c, i) == 0.0f)
                block.setSample (c, i, -0.75f);

    rig.render (block);
    EXPECT_FLOAT_EQ (rig.level.load(), -0.25f);   // largest value, not magnitude

    rig.level = 7.0f;
    // The seven blocks after the first publish total 3584 samples, too few for another publish, so
    // the sentinel 7 survives.
    for (int b = 1; b < 8; ++b)
        rig.render (rig.silence (512));
    EXPECT_EQ (rig.level.load(), 7.0f);

    // This eighth block brings the count to 4096 samples and publishes the silent level 0.
    rig.render (rig.silence (512));   // 4096 samples after the last publish
    EXPECT_EQ (rig.level.load(), 0.0f);
}

TEST (MainEngine, SameSpecPrepareKeepsStateChangedSpecClears)
{
    EngineRig same;
    same.syncHalfNote();
    same.render (same.impulse (12000));
    // Preparing again with the same rate, block size and channel count keeps the pending echo,
    // which arrives 12000 samples into the next render.
    same.engine->prepare ({ 48000.0, 512, 2 });
    auto out = same.render (same.silence (18000));
    EXPECT_GT (peakMagnitude (out, 0, 11000, 13000), 0.5f);

    EngineRig changed;
    changed.syncHalfNote();
    changed.render (changed.impulse (12000));
    // A changed maximum block size clears the delay state, so no echo follows.
    changed.engine->prepare ({ 48000.0, 1024, 2 });
    out = changed.render (changed.silence (18000));
    EXPECT_EQ (peakMagnitude (out, 0, 0, 18000), 0.0f);
}

TEST (MainEngine, LongHostBlocksAreProcessedInPieces)
{
    EngineRig rig (48000.0, 256);
    rig.syncHalfNote();
    // The 5000-sample host blocks exceed the 256-sample maximum, and the echo still lands at
    // 24000.
    const auto out = rig.render (rig.impulse (30000), 5000);
    // The dry gain starts at its halfway value and ramps out over the first 5 ms.
    EXPECT_EQ (peakMagnitude (out, 0, 300, 23999), 0.0f);
    EXPECT_EQ (peakIndex (out, 0, 0, 30000), 24000);
}

TEST (MainEngine, DelayModeNeverChangesTheSound)
{
    juce::Random random (7);
    const auto noise = noiseBlock (random, 48000);

    juce::AudioBuffer<float> reference;

    // Each mode gets a fresh rig over the same noise, and modes 1 to 5 must match mode 0 bit for
    // bit.
    for (int mode = 0; mode <= 5; ++mode)
    {
        EngineRig rig;
        rig.delay.setParameter ("simpl_timel", 0.2f);
        rig.delay.setParameter ("delaymode", (float) mode);
        const auto out = rig.render (noise);

        if (mode == 0)
        {
            reference = out;
            continue;
        }

        for (int c = 0; c < 2; ++c)
            ASSERT_EQ (std::memcmp (out.getReadPointer (c), reference.getReadPointer (c), sizeof (float) * 48000), 0)
                << "delaymode " << mode;
    }
}

TEST (MainEngine, MasterGainsRampPerSampleInTheirOwnOrder)
{
    // Before the first echo the wet signal is exactly zero, so the output is
    // ((input * input gain) * dry gain) * output gain, each gain a linear ramp
    // stepped once per sample. Input gain, mix and output gain all change at
    // once; 100-sample blocks cut the 5 ms ramps in odd places.
    EngineRig rig;
    rig.syncHalfNote();   // first echo after 24000 samples

    juce::Random random (5);
    const auto input = noiseBlock (random, 2000);

    // The constructor's settings, with mix at 1 and the other gains at their starting values,
    // settle during this silent render before the new targets arrive.
    rig.render (rig.silence (1000));   // the gains come to rest on their first targets

    rig.engine->parameterChanged ("master_in", 0.8f);
    rig.engine->parameterChanged ("master_mix", 0.25f);
    rig.engine->parameterChanged ("master_out", 0.3f);
    const auto out = rig.render (input, 100);

    const auto steps = MasterLaws::rampSteps (48000.0);
    // Builds a framework smoother with the engine's ramp length, resting on from and gliding
    // linearly to to.
    const auto ramp = [steps] (float from, float to)
    {
        juce::SmoothedValue<float> s;
        s.reset (steps);
        s.setCurrentAndTargetValue (from);
        s.setTargetValue (to);
        return s;
    };

    for (int c = 0; c < 2; ++c)
    {
        // The input and output gains start from the value 0.5 maps to, and the dry gain from the
        // value a mix of 1 maps to.
        auto in = ramp (MasterLaws::gain (0.5f), MasterLaws::gain (0.8f));
        auto dry = ramp (MasterLaws::dryGain (1.0f), MasterLaws::dryGain (0.25f));
        auto output = ramp (MasterLaws::gain (0.5f), MasterLaws::gain (0.3f));

        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            // Float multiplication is not associative, and ASSERT_EQ needs exact equality, so the
            // product must be formed in this order: input gain, then dry gain, then output gain.
            const auto expected = ((input.getSample (c, i) * in.getNextValue()) * dry.getNextValue()) * output.getNextValue();
            ASSERT_EQ (out.getSample (c, i), expected) << "channel " << c << " sample " << i;
        }
    }
}

TEST (MainEngine, EachMasterGainRampsAloneOrWithOthers)
{
    // The gains that glide in a block step together while the others rest;
    // any mix of them gives the per-sample product. Before the first echo the
    // wet signal is zero, so the output is ((input * input gain) * dry gain)
    // * output gain.
    struct Case { bool input, mix, output; };

    // Six cases cover each gain gliding alone and every pair gliding together; all three at once
    // is covered by the test above.
    for (const auto& c : { Case { true, false, false }, Case { false, true, false }, Case { false, false, true },
                           Case { true, true, false }, Case { true, false, true }, Case { false, true, true } })
    {
        EngineRig rig;
        rig.syncHalfNote();   // first echo after 24000 samples

        juce::Random random (9);
        const auto input = noiseBlock (random, 1500);

        rig.engine->parameterChanged ("master_mix", 0.4f);
        // Mix 0.4 leaves some dry signal, so a dry-gain glide shows up in the output.
        rig.render (rig.silence (1000));   // every gain at rest, the dry path open

        if (c.input)  rig.engine->parameterChanged ("master_in", 0.8f);
        if (c.mix)    rig.engine->parameterChanged ("master_mix", 0.25f);
        if (c.output) rig.engine->parameterChanged ("master_out", 0.3f);
        // The 70-sample blocks cut the ramps at points other than the 100-sample blocks above.
        const auto out = rig.render (input, 70);

        const auto ramp = [] (float from, float to)
        {
            juce::SmoothedValue<float> s;
            s.reset (MasterLaws::rampSteps (48000.0));
            s.setCurrentAndTargetValue (from);
            s.setTargetValue (to);
            return s;
        };

        for (int ch = 0; ch < 2; ++ch)
        {
            // A gain that is not moved keeps its rest value, so its smoother has the same start
            // and target and returns a constant.
            auto in = ramp (MasterLaws::gain (0.5f), MasterLaws::gain (c.input ? 0.8f : 0.5f));
            auto dry = ramp (MasterLaws::dryGain (0.4f), MasterLaws::dryGain (c.mix ? 0.25f : 0.4f));
            auto output = ramp (MasterLaws::gain (0.5f), MasterLaws::gain (c.output ? 0.3f : 0.5f));

            for (int i = 0; i < input.getNumSamples(); ++i)
            {
                const auto expected = ((input.getSample (ch, i) * in.getNextValue()) * dry.getNextValue()) * output.getNextValue();
                ASSERT_EQ (out.getSample (ch, i), expected)
                    << "input " << c.input << " mix " << c.mix << " output " << c.output << ", channel " << ch << " sample " << i;
            }
        }
    }
}

TEST (MainEngine, MasterAutomationMatchesSmoothersSteppedPerSample)
{
    // The host moves input, mix and output on random blocks of random length
    // (longer than the prepared maximum too, so that a block runs in pieces);
    // the output is each gain's framework smoother stepped once per sample.
    // Before the first echo the wet signal is zero, so the output is
    // ((input * input gain) * dry gain) * output gain.
    struct Case { const char* name; std::vector<int> blockLengths; int movesInTen; };
    // movesInTen is the chance, out of ten, that each gain is moved before a block; the last list
    // mixes lengths above the prepared 512 to force piecewise processing.
    const Case cases[] {
        { "every block, short blocks", { 1, 3, 4, 5, 31, 32, 33 }, 10 },
        { "some blocks, mixed lengths", { 7, 64, 100, 239, 240, 256 }, 4 },
        { "rarely, long blocks", { 300, 511, 512, 513, 1200 }, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EngineRig rig;
        rig.syncHalfNote();   // first echo after 24000 samples
        rig.engine->parameterChanged ("master_mix", 0.4f);
        rig.render (rig.silence (1000));   // every gain at rest, the dry path open

        const auto smoother = [] (float value)
        {
            juce::SmoothedValue<float> s;
            s.reset (MasterLaws::rampSteps (48000.0));
            s.setCurrentAndTargetValue (value);
            return s;
        };

        // Each channel keeps its own smoothers because each channel's loop steps them through the
        // whole block.
        juce::SmoothedValue<float> expectedGains[2][3];   // [channel][input, dry, output]

        for (auto& channel : expectedGains)
        {
            channel[0] = smoother (MasterLaws::gain (0.5f));
            channel[1] = smoother (MasterLaws::dryGain (0.4f));
            channel[2] = smoother (MasterLaws::gain (0.5f));
        }

        juce::Random random (11);
        int rendered = 0;

        // The loop stops once 20000 samples have been rendered, still before the first echo at
        // 24000.
        for (int block = 0; rendered < 20000; ++block)
        {
            const std::pair<const char*, int> moves[] { { "master_in", 0 }, { "master_mix", 1 }, { "master_out", 2 } };

            for (const auto& [id, gain] : moves)
            {
                // nextInt (10) is 0 to 9, so with movesInTen 10 every gain moves on every block,
                // and with 2 a gain moves on about one block in five.
                if (random.nextInt (10) >= c.movesInTen)
                    continue;

                const auto value = random.nextFloat();
                rig.engine->parameterChanged (id, value);

                for (auto& channel : expectedGains)
                    channel[gain].setTargetValue (gain == 1 ? MasterLaws::dryGain (value) : MasterLaws::gain (value));
            }

            const auto length = c.blockLengths[(size_t) random.nextInt ((int) c.blockLengths.size())];
            const auto input = noiseBlock (random, length);

            const auto out = rig.render (input, length);

            for (int ch = 0; ch < 2; ++ch)
            {
                auto* gains = expectedGains[ch];

                for (int i = 0; i < length; ++i)
                {
                    const auto expected = ((input.getSample (ch, i) * gains[0].getNextValue()) * gains[1].getNextValue())
                                          * gains[2].getNextValue();
                    ASSERT_EQ (out.getSample (ch, i), expected) << "block " << block << " channel " << ch << " sample " << i;
                }
            }

            rendered += length;
        }
    }
}
