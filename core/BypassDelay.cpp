#include "core/BypassDelay.h"

void BypassDelay::prepare (int numChannels, int maximumDelay)
{
    maximumDelaySamples = juce::jmax (0, maximumDelay);
    lineLength = maximumDelaySamples + 1 + runRoom;

    if (line.getNumChannels() != numChannels || line.getNumSamples() != lineLength)
        line.setSize (juce::jmax (0, numChannels), lineLength);

    reset();
}

void BypassDelay::reset() noexcept
{
    line.clear();
    writePosition = 0;
}

namespace
{
// Copies between a block and a ring, split where the ring wraps.
// Most runs do not reach the ring's end; an empty second copy would still
// be a library call.
void copyIntoRing (float* ring, int length, int position, const float* source, int n) noexcept
{
    const auto first = juce::jmin (n, length - position);
    juce::FloatVectorOperations::copy (ring + position, source, first);

    if (first < n)
        juce::FloatVectorOperations::copy (ring, source + first, n - first);
}

void copyOutOfRing (const float* ring, int length, int position, float* destination, int n) noexcept
{
    const auto first = juce::jmin (n, length - position);
    juce::FloatVectorOperations::copy (destination, ring + position, first);

    if (first < n)
        juce::FloatVectorOperations::copy (destination + first, ring, n - first);
}
}

void BypassDelay::process (float* const* channels, int numChannels, int numSamples, int delay) noexcept
{
    const int channelsToRun = juce::jmin (numChannels, line.getNumChannels());
    const int d = juce::jlimit (0, maximumDelaySamples, delay);
    const int n = juce::jmax (0, numSamples);

    // A run is written into the line whole and then read back whole. That
    // reads what one sample at a time would: a sample written in the run is
    // read `d` samples later, and the run is never long enough to reach the
    // `d` older samples it reads first.
    const int longestRun = lineLength - d;

    for (int ch = 0; ch < channelsToRun; ++ch)
    {
        auto* samples = channels[ch];
        auto* ring = line.getWritePointer (ch);
        int write = writePosition;

        for (int done = 0; done < n;)
        {
            const auto run = juce::jmin (n - done, longestRun);
            copyIntoRing (ring, lineLength, write, samples + done, run);

            if (d > 0)
                copyOutOfRing (ring, lineLength, (write - d + lineLength) % lineLength, samples + done, run);

            write = (write + run) % lineLength;
            done += run;
        }
    }

    writePosition = (int) ((writePosition + (juce::int64) n) % lineLength);
}

void BypassDelay::write (const float* const* channels, int numChannels, int numSamples) noexcept
{
    const int channelsToRun = juce::jmin (numChannels, line.getNumChannels());
    const int n = juce::jmax (0, numSamples);
    auto* const* ring = line.getArrayOfWritePointers();

    if (n <= lineLength)
    {
        // A block of the prepared size, the usual case: one run, which every
        // channel splits at the same place where it wraps; the position then
        // moves on by less than one turn.
        const int first = juce::jmin (n, lineLength - writePosition);

        for (int ch = 0; ch < channelsToRun; ++ch)
        {
            juce::FloatVectorOperations::copy (ring[ch] + writePosition, channels[ch], first);

            if (first < n)
                juce::FloatVectorOperations::copy (ring[ch], channels[ch] + first, n - first);
        }

        writePosition += n;

        if (writePosition >= lineLength)
            writePosition -= lineLength;

        return;
    }

    for (int ch = 0; ch < channelsToRun; ++ch)
    {
        int write = writePosition;

        for (int done = 0; done < n;)
        {
            const auto run = juce::jmin (n - done, lineLength);
            copyIntoRing (ring[ch], lineLength, write, channels[ch] + done, run);
            write = (write + run) % lineLength;
            done += run;
        }
    }

    writePosition = (int) ((writePosition + (juce::int64) n) % lineLength);
}
