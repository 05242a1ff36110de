#include "engine/mod/EnvFollower.h"

void SimpleDelayLine::prepare (float newTime)
{
    time = newTime;
    length = juce::jmax (0, (int) (time * sampleRate));
    buffer.assign ((size_t) length + 1, 0.0f);
    writePosition = length;
    delay = juce::jmin (delay, length);
}

void SimpleDelayLine::process (float* samples, int n) noexcept
{
    // The ring holds length + 1 samples, so a delay of up to `length` reads
    // a sample that has been written and not yet overwritten.
    const int size = length + 1;

    for (int i = 0; i < n; ++i)
    {
        buffer[(size_t) writePosition] = samples[i];

        int readPosition = writePosition - delay;
        if (readPosition < 0)
            readPosition += size;

        samples[i] = buffer[(size_t) readPosition];

        if (++writePosition >= size)
            writePosition = 0;
    }
}
