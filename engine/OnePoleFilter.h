#pragma once

#include <juce_dsp/juce_dsp.h>

// Topology-preserving one-pole filter giving both a low-pass and a high-pass
// output from one state per channel. The owner picks the output it needs.
class OnePoleFilter
{
public:
    OnePoleFilter (float sampleRateToUse, float cutoffHz) noexcept;

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;
    void setCutoff (float cutoffHz) noexcept;
    void reset() noexcept { state[0] = state[1] = 0.0f; }

    // Returns the low-pass output; the high-pass output is x minus this value.
    inline float processLowPass (int channel, float x) noexcept
    {
        auto& s = state[channel];
        const auto v = (x - s) * coefficient;
        const auto low = v + s;
        s = low + v;
        return low;
    }

    inline float processHighPass (int channel, float x) noexcept
    {
        return x - processLowPass (channel, x);
    }

    float getCutoff() const noexcept       { return cutoff; }
    float getSampleRate() const noexcept   { return sampleRate; }
    float getCoefficient() const noexcept  { return coefficient; }
    float getState (int channel) const noexcept { return state[channel]; }
    void setState (int channel, float value) noexcept { state[channel] = value; }

    static float computeCoefficient (float cutoffHz, float sampleRateHz) noexcept;

private:
    void setSampleRate (double newRate) noexcept;

    float sampleRate = 1000.0f;
    float inverseSampleRate = 1.0f / 1000.0f;
    float state[2] {};
    float coefficient = 0.0f;
    float cutoff = 1000.0f;
};
