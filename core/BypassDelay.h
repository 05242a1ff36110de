#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Holds the unprocessed signal back by the latency the host compensates for, so
// a bypassed signal stays in time with the processed one. It is fed on every
// block, bypassed or not, so switching bypass on finds the samples it needs
// already in the line.
class BypassDelay
{
public:
    /** Allocates room for up to `maximumDelay` samples on `numChannels`
        channels and clears the line. Not for the audio thread. */
    void prepare (int numChannels, int maximumDelay);

    void reset() noexcept;

    /** Writes the samples into the line and replaces them with the ones
        `delay` samples earlier; 0 leaves them as they are. A delay beyond
        the prepared maximum is held at it; channels beyond the prepared
        ones are left alone. */
    void process (float* const* channels, int numChannels, int numSamples, int delay) noexcept;

    /** Feeds the line as process() does, leaving the samples alone: for the
        blocks whose delayed signal is not used. */
    void write (const float* const* channels, int numChannels, int numSamples) noexcept;

    int getMaximumDelay() const noexcept { return maximumDelaySamples; }

private:
    // Room beyond the longest delay, so a block goes through in a few whole
    // copies rather than a sample at a time.
    static constexpr int runRoom = 1024;

    juce::AudioBuffer<float> line;
    int maximumDelaySamples = 0;
    int lineLength = 1;
    int writePosition = 0;
};
