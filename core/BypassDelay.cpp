#include "core/BypassDelay.h"

void BypassDelay::prepare (int numChannels, int maximumDelay)
{
    lineLength = juce::jmax (0, maximumDelay) + 1;

    if (line.getNumChannels() != numChannels || line.getNumSamples() != lineLength)
        line.setSize (juce::jmax (0, numChannels), lineLength);

    reset();
}

void BypassDelay::reset() noexcept
{
    line.clear();
    writePosition = 0;
}

void BypassDelay::process (float* const* channels, int numChannels, int numSamples, int delay) noexcept
{
    const int channelsToRun = juce::jmin (numChannels, line.getNumChannels());
    const int d = juce::jlimit (0, lineLength - 1, delay);
    int endPosition = writePosition;

    for (int ch = 0; ch < channelsToRun; ++ch)
    {
        auto* samples = channels[ch];
        auto* ring = line.getWritePointer (ch);
        int write = writePosition;
        int read = write - d;
        if (read < 0)
            read += lineLength;

        for (int i = 0; i < numSamples; ++i)
        {
            ring[write] = samples[i];
            samples[i] = ring[read];

            if (++write == lineLength)
                write = 0;
            if (++read == lineLength)
                read = 0;
        }

        endPosition = write;
    }

    if (channelsToRun > 0)
        writePosition = endPosition;
    else
        writePosition = (int) ((writePosition + (juce::int64) juce::jmax (0, numSamples)) % lineLength);
}
