/*
 * Builds synthetic input buffers for rendering: a stereo phrase of short, decaying sine tones
 * separated by silence, and a steady sine copied to any number of channels. Both size the buffer
 * as sampleRate times seconds, truncated.
 */
#include "tools/host/TestSignal.h"
#include <cmath>

namespace zentavo::host
{
juce::AudioBuffer<float> makeDemoSignal (double sampleRate, double seconds)
{
    const int n = (int) (sampleRate * seconds);
    juce::AudioBuffer<float> buffer (2, n);
    buffer.clear();

    const double notes[] = { 220.0, 277.18, 329.63, 440.0 };
    const double noteSpacing = 1.0; // one note per second leaves room for the echoes
    const double noteLength = 0.12;

    // Tones start once per second, but only in the first half, which leaves the rest for echo
    // tails. At 8 seconds and 48 kHz, k runs 0 to 3, so tones start at samples 0, 48000, 96000 and
    // 144000, each 5760 samples long.
    for (int k = 0; k * noteSpacing < seconds * 0.5; ++k)
    {
        const int start = (int) (k * noteSpacing * sampleRate);
        const int len = (int) (noteLength * sampleRate);
        const double f = notes[k % 4];
        for (int i = 0; i < len && start + i < n; ++i)
        {
            const double t = i / sampleRate;
            const float env = (float) std::exp (-t * 30.0);
            const float s = 0.5f * env * (float) std::sin (2.0 * juce::MathConstants<double>::pi * f * t);
            buffer.setSample (0, start + i, s);
            buffer.setSample (1, start + i, s);
        }
    }
    return buffer;
}

juce::AudioBuffer<float> makeSine (double sampleRate, double seconds, double frequency, float amplitude, int channels)
{
    const int n = (int) (sampleRate * seconds);
    juce::AudioBuffer<float> buffer (channels, n);
    for (int i = 0; i < n; ++i)
    {
        const float s = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / sampleRate);
        for (int ch = 0; ch < channels; ++ch)
            buffer.setSample (ch, i, s);
    }
    return buffer;
}
} // namespace zentavo::host
