#pragma once

#include <juce_dsp/juce_dsp.h>

// One-pole filter in topology-preserving form; one object gives both the
// low-pass and the high-pass output, per channel (two channels).
class OnePoleFilter
{
public:
    OnePoleFilter (float initialSampleRate, float initialCutoff);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void setCutoff (float newCutoff);

    // One sample of channel c; returns the low-pass output (high-pass = x - low).
    float processLowPass (int channel, float x) noexcept
    {
        const float v = (x - state[channel]) * coefficient;
        const float low = v + state[channel];
        state[channel] = low + v;
        return low;
    }

    float processHighPass (int channel, float x) noexcept     { return x - processLowPass (channel, x); }

    void reset() noexcept                                     { state[0] = state[1] = 0.0f; }

    float sampleRate;
    float inverseSampleRate;
    float state[2] {};
    float coefficient = 0.0f;
    float cutoff;

private:
    void updateCoefficient() noexcept;
};
