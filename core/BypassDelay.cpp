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
    const int n = juce::jmax (0, numSamples);

    for (int ch = 0; ch < channelsToRun; ++ch)
    {
        auto* samples = channels[ch];
        auto* ring = line.getWritePointer (ch);
        int write = writePosition;
        int read = write - d;
        if (read < 0)
            read += lineLength;

        // Runs that wrap neither position and whose read and write spans do
        // not overlap: inside one, every sample read was in the line before
        // the run, so the run is two plain copies, the same as writing and
        // reading one sample at a time. A delay of 0 reads back each sample
        // as it was written.
        for (int done = 0; done < n;)
        {
            auto run = juce::jmin (n - done, lineLength - write);

            if (d > 0)
                run = juce::jmin (run, lineLength - read, std::abs (write - read));

            juce::FloatVectorOperations::copy (ring + write, samples + done, run);

            if (d > 0)
                juce::FloatVectorOperations::copy (samples + done, ring + read, run);

            done += run;
            write += run;
            read += run;
            if (write == lineLength)
                write = 0;
            if (read == lineLength)
                read = 0;
        }
    }

    writePosition = (int) ((writePosition + (juce::int64) n) % lineLength);
}
