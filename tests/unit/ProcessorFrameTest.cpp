/*
 * Tests how the processor appears to a host: which bus layouts it accepts, what buses, name and
 * parameters it declares, and how audio passes through it under various layouts. It also covers
 * output clipping and silencing, reported latency, blocks larger than announced or sent before
 * prepare, and editor creation. ProcessorFixture holds one processor and a MIDI buffer. setRow
 * sets a parameter by row id, useLayout installs a main input, a sidechain and a stereo output,
 * and ramp builds a test signal that differs on each channel. Most tests turn master_byp on, so
 * output can be compared with input sample by sample.
 */
#include "support/LimiterLatencyCases.h"

#include <gtest/gtest.h>
#include "core/ZentavoAudioProcessor.h"
#include "MessagePump.h"

namespace
{
using Set = juce::AudioChannelSet;

struct ProcessorFixture : ::testing::Test
{
    ZentavoAudioProcessor processor;
    juce::MidiBuffer midi;

    // Finds the row's index in rowIds and sets the row by that index with a plain value, for
    // example 1.0f to turn master_byp on.
    void setRow (const juce::String& id, float plain)
    {
        processor.setParameterByIndex (processor.rowIds.indexOf (id), plain);
    }

    // ASSERT_TRUE in a void helper returns only from the helper, so a rejected layout fails the
    // test but the test body keeps running.
    void useLayout (Set mainIn, Set side)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (mainIn);
        layout.inputBuses.add (side);
        layout.outputBuses.add (Set::stereo());
        ASSERT_TRUE (processor.setBusesLayout (layout));
    }

    // Channel ch is scaled by ch + 1, so swapped or duplicated channels show up. Indices start at
    // i + 1, so the first sample is not zero; for example, channel 2 of ramp (3, n, 0.5f) peaks at
    // 1.5.
    static juce::AudioBuffer<float> ramp (int channels, int n, float scale)
    {
        juce::AudioBuffer<float> b (channels, n);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                b.setSample (ch, i, scale * (float) (ch + 1) * std::sin (0.01f * (float) (i + 1)));
        return b;
    }
};
} // namespace

TEST (ProcessorBuses, LayoutTable)
{
    ZentavoAudioProcessor p;
    struct Case { std::vector<Set> ins; std::vector<Set> outs; bool ok; };
    const Case cases[] = {
        { { Set::stereo(), Set::mono() }, { Set::stereo() }, true },
        { { Set::mono(), Set::mono() }, { Set::stereo() }, true },
        { { Set::stereo(), Set::disabled() }, { Set::stereo() }, true },
        { { Set::stereo(), Set::stereo() }, { Set::stereo() }, true },   // sidechain not examined
        { { Set::disabled(), Set::mono() }, { Set::stereo() }, false },  // no main input channel
        { { Set::createLCR(), Set::mono() }, { Set::stereo() }, false },
        { { Set::stereo(), Set::mono() }, { Set::mono() }, false },
        { { Set::stereo(), Set::mono() }, { Set::createLCR() }, false },
        { { Set::stereo() }, {}, false },
    };
    // Each failure names its case index in the table.
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        juce::AudioProcessor::BusesLayout layout;
        for (auto s : cases[i].ins) layout.inputBuses.add (s);
        for (auto s : cases[i].outs) layout.outputBuses.add (s);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), cases[i].ok) << "case " << i;
    }
}

TEST_F (ProcessorFixture, DeclaresItsBusesAndIdentity)
{
    EXPECT_EQ (processor.getName(), "Zentavo_free");
    ASSERT_EQ (processor.getBusCount (true), 2);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getChannelCountOfBus (true, 1), 1);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    // The exact parameter count is pinned, so adding or removing a row fails here.
    EXPECT_EQ (processor.getParameters().size(), 122);
}

TEST_F (ProcessorFixture, FadeRampLengthFollowsTheSampleRate)
{
    processor.prepareToPlay (44100.0, 512);
    // The ramp lengths for both rates are pinned exactly, so any change in how the length is
    // derived from the rate shows here.
    EXPECT_EQ (processor.getOutputFadeLength(), 1322);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.getOutputFadeLength(), 1439);
}

TEST_F (ProcessorFixture, BypassPassesStereoInputUnchanged)
{
    useLayout (Set::stereo(), Set::mono());
    processor.prepareToPlay (48000.0, 256);
    setRow ("master_byp", 1.0f);

    // Three channels: channel 2 is the mono sidechain, and only channels 0 and 1 are compared,
    // with exact equality.
    auto input = ramp (3, 256, 0.5f);
    auto buffer = input;
    processor.processBlock (buffer, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << ch << " " << i;
}

// Mono main input: both output channels carry it, and with an active sidechain
// the key never reaches the right output.
TEST_F (ProcessorFixture, MonoInputFeedsBothSidesAndSidechainStaysOut)
{
    for (auto side : { Set::mono(), Set::disabled() })
    {
        useLayout (Set::mono(), side);
        processor.prepareToPlay (48000.0, 128);
        setRow ("master_byp", 1.0f);

        // Mono plus a mono sidechain gives two input channels, where channel 1 is the key; with
        // the sidechain disabled there is one input, but the output still needs two.
        const int channels = juce::jmax (processor.getTotalNumInputChannels(), 2);
        juce::AudioBuffer<float> buffer (channels, 128);
        buffer.clear();
        for (int i = 0; i < 128; ++i)
        {
            buffer.setSample (0, i, 0.25f);
            if (channels > 1 && processor.getTotalNumInputChannels() > 1)
                buffer.setSample (1, i, -0.75f); // the sidechain key shares channel 1
        }
        processor.processBlock (buffer, midi);
        for (int i = 0; i < 128; ++i)
        {
            ASSERT_EQ (buffer.getSample (0, i), 0.25f);
            // The right output must carry the main input (0.25), never the key (-0.75) sharing
            // channel 1.
            ASSERT_EQ (buffer.getSample (1, i), 0.25f) << "sidechain " << side.getDescription();
        }
    }
}

// A host may change the layout between blocks without preparing again: the
// next block reads its channels by the new layout.
TEST_F (ProcessorFixture, LayoutChangedBetweenBlocksIsFollowed)
{
    struct Step { Set mainIn, side; };
    const Step steps[] = {
        { Set::stereo(), Set::mono() }, { Set::mono(), Set::mono() }, { Set::stereo(), Set::disabled() },
        { Set::mono(), Set::disabled() }, { Set::stereo(), Set::mono() },
    };

    useLayout (steps[0].mainIn, steps[0].side);
    processor.prepareToPlay (48000.0, 64);
    setRow ("master_byp", 1.0f);

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.mainIn.getDescription() + " / " + step.side.getDescription());
        // Only the layout changes here; prepareToPlay is not called again.
        useLayout (step.mainIn, step.side);

        const int channels = juce::jmax (processor.getTotalNumInputChannels(), 2);
        auto buffer = ramp (channels, 64, 0.3f);
        const auto input = buffer;
        processor.processBlock (buffer, midi);

        // A mono main input must be copied to the right output, while a stereo one keeps its own
        // channel 1.
        const int rightSource = step.mainIn.size() == 1 ? 0 : 1;
        for (int i = 0; i < 64; ++i)
        {
            ASSERT_EQ (buffer.getSample (0, i), input.getSample (0, i)) << i;
            ASSERT_EQ (buffer.getSample (1, i), input.getSample (rightSource, i)) << i;
        }
    }
}

TEST_F (ProcessorFixture, OutputIsClippedAndNonFiniteSamplesSilenced)
{
    processor.prepareToPlay (48000.0, 8);
    setRow ("master_byp", 1.0f);

    // The third channel stays silent as the sidechain. The expected values show that the output is
    // clamped to ±20, while NaN and both infinities become 0.
    juce::AudioBuffer<float> buffer (3, 8);
    buffer.clear();
    const float in[] = { 25.0f, -25.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), 19.5f, -20.0f, 0.0f };
    const float out[] = { 20.0f, -20.0f, 0.0f, 0.0f, 0.0f, 19.5f, -20.0f, 0.0f };
    for (int i = 0; i < 8; ++i)
    {
        buffer.setSample (0, i, in[i]);
        buffer.setSample (1, i, in[i]);
    }
    processor.processBlock (buffer, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ (buffer.getSample (ch, i), out[i]) << ch << " " << i;
}

TEST_F (ProcessorFixture, LatencyFollowsTheLimiterSwitch)
{
    juce::AudioBuffer<float> buffer (3, 64);

    // Each case pairs a sample rate with the look-ahead in samples the processor must report at
    // that rate.
    for (const auto& c : limiterLatencyCases)
    {
        SCOPED_TRACE (c.sampleRate);

        setRow ("master_lim", 1.0f);
        // The row is set before prepare, so the latency must already be reported when prepare
        // returns.
        processor.prepareToPlay (c.sampleRate, 64); // reported before prepare returns
        EXPECT_EQ (processor.getLatencySamples(), c.lookAhead);
        buffer.clear();
        processor.processBlock (buffer, midi);
        EXPECT_EQ (processor.getLatencySamples(), c.lookAhead);

        // Audio alone never reports: the message thread's tick does.
        setRow ("master_lim", 0.0f);
        // 300 blocks go by with the limiter off, and the reported latency must not change from
        // audio alone.
        for (int blocks = 0; blocks < 300; ++blocks)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
        }
        EXPECT_EQ (processor.getLatencySamples(), c.lookAhead);

        // The report must arrive within 200 ms plus the machine slack, by pumping the message
        // loop.
        EXPECT_GE (pumpMessagesUntil ([&] { return processor.getLatencySamples() == 0; }, 200 + busyMachineSlackMs), 0);
        EXPECT_EQ (processor.getLatencySamples(), 0);
    }
}

// Hosts may send more samples than they announced, or process before preparing.
TEST_F (ProcessorFixture, OversizedAndUnpreparedBlocksStayInBounds)
{
    // A thousand samples, more than the 64 announced at prepare, with three channels including the
    // sidechain.
    auto input = ramp (3, 1000, 0.5f);

    auto unprepared = input;
    // Unprepared, channel 0 must come out unchanged.
    processor.processBlock (unprepared, midi);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (unprepared.getSample (0, i), input.getSample (0, i));

    processor.prepareToPlay (48000.0, 64);
    setRow ("master_byp", 1.0f);
    auto buffer = input;
    processor.processBlock (buffer, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << ch << " " << i;

    // A block 64 times the announced size, processed with bypass off, must come out silent from
    // silent input.
    juce::AudioBuffer<float> stillBigger (3, 4096);
    stillBigger.clear();
    setRow ("master_byp", 0.0f);
    processor.processBlock (stillBigger, midi);
    EXPECT_EQ (stillBigger.getMagnitude (0, 4096), 0.0f);
}

TEST_F (ProcessorFixture, EditorIsCreatedAndDestroyed)
{
    // The unique_ptr deletes the editor at the end of the test, which covers its destruction.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_GT (editor->getWidth(), 0);
    EXPECT_GT (editor->getHeight(), 0);
}
