#pragma once

#include <array>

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

    // Sets a cutoff together with a coefficient its owner has already worked
    // out for it (see OnePoleCutoffLaw), skipping the tangent.
    void setCutoffAndCoefficient (float cutoffHz, float newCoefficient) noexcept
    {
        cutoff = cutoffHz;
        setCoefficient (newCoefficient);
    }

    // Sets the coefficient alone, for an owner that moves it often and
    // keeps the cutoff it stands for itself: getCutoff() keeps the cutoff
    // last set.
    void setCoefficientOnly (float newCoefficient) noexcept { setCoefficient (newCoefficient); }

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

//==============================================================================
// A cutoff that sweeps exponentially from a lowest to a highest frequency over
// a position 0..1, with the filter coefficient for each position taken from a
// table of the exact law built once per sample rate: moving the position then
// costs a lookup instead of an exponential and a tangent. Both stay within
// a few millionths of the exact law (bounded by tests over the whole sweep).
class OnePoleCutoffLaw
{
public:
    void build (float lowestHz, float highestHz, float sampleRateHz);

    // lowest x (highest / lowest)^position
    float cutoffAt (float position) const noexcept;

    // computeCoefficient (cutoffAt (position), sampleRate), from the table.
    float coefficientAt (float position) const noexcept
    {
        const auto x = juce::jlimit (0.0f, 1.0f, position) * (float) numSegments;
        const auto index = juce::jmin ((int) x, numSegments - 1);
        const auto a = coefficients[(size_t) index];
        return a + (coefficients[(size_t) index + 1] - a) * (x - (float) index);
    }

    static constexpr int numSegments = 2048;

private:
    float highest = 1.0f;
    float log2LowestOverHighest = 0.0f;
    std::array<float, numSegments + 1> coefficients {};
};
