/*
 * Checks that the processor feeds each output channel's block peak into that channel's meter, and
 * that the lit segments rise with level, fall during silence and rise again. The fixture prepares
 * a stereo processor at 44.1 kHz with 512-sample blocks. run() pushes one sine block through
 * processBlock and then gives each meter its time slice.
 */
#include "core/ZentavoAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
class ProcessorMeterFeed : public ::testing::Test
{
protected:
    static constexpr int blockSize = 512;

    void SetUp() override
    {
        processor.setPlayConfigDetails (2, 2, 44100.0, blockSize);
        processor.prepareToPlay (44100.0, blockSize);
    }

    // One block of sines: channel 0 at amplitude a0, channel 1 at a1.
    juce::AudioBuffer<float> run (float a0, float a1)
    {
        // The buffer gets the larger of the input and output channel counts, so processBlock can
        // read and write every channel it expects.
        juce::AudioBuffer<float> buffer (juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()), blockSize);
        buffer.clear();

        for (int i = 0; i < blockSize; ++i)
        {
            // 441 Hz at 44100 Hz is exactly 100 samples per cycle, so sample 25 sits on the crest
            // and each channel's peak is about its amplitude.
            const float s = std::sin (juce::MathConstants<float>::twoPi * 441.0f * (float) i / 44100.0f);
            buffer.setSample (0, i, a0 * s);
            buffer.setSample (1, i, a1 * s);
        }

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        // The tests read the meters only after this slice has run for every meter.
        for (auto& m : processor.meters)
            m.useTimeSlice();

        return buffer;
    }

    ZentavoAudioProcessor processor;
};
} // namespace

TEST_F (ProcessorMeterFeed, EachMeterShowsThePeakOfItsOutputChannel)
{
    const auto out = run (0.5f, 0.125f);

    for (int ch = 0; ch < 2; ++ch)
    {
        // findMaximum is signed, so the expected value is the largest positive sample, and the
        // jmax floors it at 0.
        const float peak = juce::FloatVectorOperations::findMaximum (out.getReadPointer (ch), blockSize);
        EXPECT_FLOAT_EQ (processor.meters[ch].getHeldPeak(), juce::jmax (0.0f, peak)) << "meter " << ch;
    }
}

TEST_F (ProcessorMeterFeed, BypassedOutputLightsTheSegmentsOfItsLevel)
{
    processor.setParameterByIndex (117, 1.0f);   // master_byp: the output is the input

    run (0.5f, 0.125f);                          // -6 dB and -18 dB
    for (auto& m : processor.meters)
        m.timerCallback();

    EXPECT_NEAR (processor.meters[0].getHeldPeak(), 0.45f, 0.001f);
    EXPECT_EQ (processor.meters[0].getLitSegments(), 12);
    EXPECT_EQ (processor.meters[1].getLitSegments(), 8);

    // Silence afterwards: nothing is promoted and the display falls.
    for (int block = 0; block < 20; ++block)
    {
        run (0.0f, 0.0f);
        for (auto& m : processor.meters)
            m.timerCallback();
    }

    EXPECT_LT (processor.meters[0].getLitSegments(), 12);
    EXPECT_LT (processor.meters[0].getHeldPeak(), 0.1f);

    // And it rises again with the next loud block.
    run (1.0f, 1.0f);
    // Only meter 1's timer runs here, so only its segments are checked.
    processor.meters[1].timerCallback();
    EXPECT_EQ (processor.meters[1].getLitSegments(), 14);
}
