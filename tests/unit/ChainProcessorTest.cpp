// The chain's limiter and ducker through the processor, as the host drives it.
#include "support/LimiterLatencyCases.h"

#include <gtest/gtest.h>
#include "core/ZentavoAudioProcessor.h"

namespace
{
using Set = juce::AudioChannelSet;

// Owns one processor and an empty MIDI buffer. The tests set rows by id, pick a bus layout, then
// push audio through in fixed-size blocks.
struct ChainRig
{
    ZentavoAudioProcessor processor;
    juce::MidiBuffer midi;

    void setRow (const juce::String& id, float plain)
    {
        // Looks the id up in the processor's row list and sets that row's plain value by index.
        processor.setParameterByIndex (processor.rowIds.indexOf (id), plain);
    }

    // Stereo main input and output, plus the given set as a second input bus. The assertion stops
    // the test if the processor rejects the layout.
    void useSidechain (Set side)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (Set::stereo());
        layout.inputBuses.add (side);
        layout.outputBuses.add (Set::stereo());
        ASSERT_TRUE (processor.setBusesLayout (layout));
    }

    // Runs the main input (and the key, when the layout has a sidechain)
    // through the processor in blocks; returns the output.
    juce::AudioBuffer<float> run (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& key, int block)
    {
        // At least two channels even without a sidechain. With a mono key bus the buffer gets a
        // third channel, which carries the key.
        const auto channels = juce::jmax (2, processor.getTotalNumInputChannels());
        juce::AudioBuffer<float> out (2, input.getNumSamples());
        juce::AudioBuffer<float> buffer (channels, block);

        // Each pass copies a full block from start, so the input is expected to be a whole number
        // of blocks. The callers here use 128 × 40 and 256 × 375 samples.
        for (int start = 0; start < input.getNumSamples(); start += block)
        {
            // Cleared first so that an unused channel holds silence, not the previous block's
            // output.
            buffer.clear();
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, input, ch, start, block);
            if (channels > 2)
                buffer.copyFrom (2, 0, key, 0, start, block);

            processor.processBlock (buffer, midi);

            // Only the two main channels are kept; whatever the processor leaves in the key
            // channel is dropped.
            for (int ch = 0; ch < 2; ++ch)
                out.copyFrom (ch, start, buffer, ch, 0, block);
        }

        return out;
    }

    // A sine of the given frequency and amplitude, identical on every channel and starting at
    // phase 0.
    static juce::AudioBuffer<float> sine (int channels, int n, double hz, double rate, float amplitude)
    {
        juce::AudioBuffer<float> b (channels, n);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                b.setSample (ch, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate));
        return b;
    }
};

struct ChainProcessor : ::testing::Test, ChainRig
{
};

TEST_F (ChainProcessor, ReportedLatencyIsTheLookAheadWhileTheLimiterIsOn)
{
    juce::AudioBuffer<float> buffer (3, 64);

    for (const auto& c : limiterLatencyCases)
    {
        SCOPED_TRACE (c.sampleRate);
        setRow ("master_lim", 1.0f);
        processor.prepareToPlay (c.sampleRate, 64);   // the first block polls at once
        buffer.clear();
        processor.processBlock (buffer, midi);
        // With the limiter on, the latency must equal the shared table's look-ahead for this rate.
        // Switching the limiter off and preparing again must bring it back to 0.
        EXPECT_EQ (processor.getLatencySamples(), c.lookAhead);

        setRow ("master_lim", 0.0f);
        processor.prepareToPlay (c.sampleRate, 64);
        buffer.clear();
        processor.processBlock (buffer, midi);
        EXPECT_EQ (processor.getLatencySamples(), 0);
    }
}

TEST_F (ChainProcessor, LimitedOutputIsTheInputDelayedByTheReportedLatency)
{
    // Dry path only: every gain at unity, so the limiter alone acts.
    setRow ("master_mix", 0.0f);
    setRow ("master_lim", 1.0f);
    processor.prepareToPlay (44100.0, 128);

    // The test expects the limiter to pass this 0.5 sine at unity, so the output can be compared
    // sample for sample.
    const auto input = sine (2, 128 * 40, 441.0, 44100.0, 0.5f);
    juce::AudioBuffer<float> key (1, input.getNumSamples());
    key.clear();
    const auto warmUp = run (input, key, 128);   // lets the mix settle
    juce::ignoreUnused (warmUp);

    setRow ("master_lim", 0.0f);
    run (input, key, 128);                        // the switch-off resets the limiter
    setRow ("master_lim", 1.0f);
    const auto out = run (input, key, 128);
    const auto latency = processor.getLatencySamples();
    // 44 samples is one millisecond at 44.1 kHz, truncated.
    ASSERT_EQ (latency, 44);

    // The first 44 samples of each channel must be exact zeros and every later one the input
    // shifted by 44. Any gain change or filtering fails the exact comparison.
    for (int ch = 0; ch < 2; ++ch)
    {
        for (int i = 0; i < latency; ++i)
            ASSERT_EQ (out.getSample (ch, i), 0.0f) << i;
        for (int i = latency; i < out.getNumSamples(); ++i)
            ASSERT_EQ (out.getSample (ch, i), input.getSample (ch, i - latency)) << ch << " " << i;
    }
}

TEST_F (ChainProcessor, SidechainKeyDucksTheWetSignal)
{
    const double rate = 48000.0;
    const int block = 256;
    // 375 blocks of 256 at 48 kHz is 96000 samples.
    const int n = block * 375;   // 2 s
    const auto input = sine (2, n, 330.0, rate, 0.25f);
    auto key = sine (1, n, 1000.0, rate, 0.5f);
    // The key is silent for the first second and a 1 kHz tone after it. The window before 1 s sees
    // an idle ducker and the window after 1.2 s an active one.
    key.clear (0, n / 2);
    juce::AudioBuffer<float> silentKey (1, n);
    silentKey.clear();

    // One processor per run, so each starts from the same state.
    const auto runFresh = [&] (Set side, const juce::AudioBuffer<float>& k)
    {
        ChainRig fresh;
        fresh.useSidechain (side);
        fresh.processor.prepareToPlay (rate, block);
        fresh.setRow ("master_mix", 1.0f);
        fresh.setRow ("ducker_onoff", 1.0f);
        fresh.setRow ("ducker_sc", 1.0f);
        fresh.setRow ("ducker_atk", 0.0f);
        fresh.setRow ("ducker_rel", 0.0f);
        return fresh.run (input, k, block);
    };

    // Reference: mono key bus fed silence. Ducked: the same bus with the key. WithoutBus: key bus
    // disabled, so the processor has two input channels and run never copies the key in.
    const auto reference = runFresh (Set::mono(), silentKey);
    const auto ducked = runFresh (Set::mono(), key);
    const auto withoutBus = runFresh (Set::disabled(), key);

    const auto level = [&] (const juce::AudioBuffer<float>& b, double from, double to)
    {
        // RMS of channel 0 between two times given in seconds, in dB, with -200 dB for silence.
        return juce::Decibels::gainToDecibels (b.getRMSLevel (0, (int) (from * rate), (int) ((to - from) * rate)), -200.0f);
    };

    ASSERT_GT (level (reference, 1.2, 1.9), -40.0f);   // the echoes are there
    ASSERT_GT (level (reference, 0.5, 0.95), -40.0f);  // and already before the key starts
    EXPECT_NEAR (level (ducked, 0.5, 0.95), level (reference, 0.5, 0.95), 0.01f);
    // Once the key plays, the wet level must fall more than 20 dB below the reference. Before it
    // starts, the two runs must match within 0.01 dB.
    EXPECT_LT (level (ducked, 1.2, 1.9), level (reference, 1.2, 1.9) - 20.0f);
    EXPECT_NEAR (level (withoutBus, 1.2, 1.9), level (reference, 1.2, 1.9), 0.01f);
}
}
