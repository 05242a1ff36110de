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

    // The same filter with its state carried forward as s * d + x * (1 - d),
    // d = 1 - 2G, instead of low + v: its recursion is one multiply and one
    // add deep instead of four dependent operations, which is what bounds a
    // feedback loop running two of these per sample. It runs at the
    // coefficient (1 - d) / 2, the G nearest the exact one that d can carry
    // (they differ by rounding only); taking the state's gain as 1 - d keeps
    // its gain at DC exactly 1.
    inline float processLowPassLoopForm (int channel, float x) noexcept
    {
        auto& s = state[channel];
        const auto low = (x - s) * loopCoefficient + s;
        s = s * stateDecay + x * stateGain;
        return low;
    }

    inline float processHighPassLoopForm (int channel, float x) noexcept
    {
        return x - processLowPassLoopForm (channel, x);
    }

    float getCutoff() const noexcept       { return cutoff; }
    float getSampleRate() const noexcept   { return sampleRate; }
    float getCoefficient() const noexcept  { return coefficient; }
    float getLoopCoefficient() const noexcept { return loopCoefficient; }
    float getStateDecay() const noexcept   { return stateDecay; }
    float getStateGain() const noexcept    { return stateGain; }
    float getState (int channel) const noexcept { return state[channel]; }
    void setState (int channel, float value) noexcept { state[channel] = value; }

    static float computeCoefficient (float cutoffHz, float sampleRateHz) noexcept;

private:
    void setSampleRate (double newRate) noexcept;
    void setCoefficient (float newCoefficient) noexcept;

    float sampleRate = 1000.0f;
    float inverseSampleRate = 1.0f / 1000.0f;
    float state[2] {};
    float coefficient = 0.0f;
    float stateDecay = 1.0f, stateGain = 0.0f, loopCoefficient = 0.0f;
    float cutoff = 1000.0f;
};
