#pragma once

#include <juce_dsp/juce_dsp.h>

// Two-channel one-pole follower with separate rising and falling coefficients.
class SlewSmoother
{
public:
    // In place over numSamples samples of at most the first two channels.
    void process (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;

    void setCoefficients (float c) noexcept      { risingCoefficient = fallingCoefficient = c; }

    // Smooths channel 0 of a control signal by a 0..1 amount: 0 leaves it as
    // it is, otherwise the follower's time runs from 3 ms to 600 ms along a
    // cubic curve of the amount.
    void processWithAmount (juce::dsp::AudioBlock<float>& block, float amount, int numSamples) noexcept;

    float sampleRate = 1000.0f;
    float state[2] {};
    float risingCoefficient = 0.001f;
    float fallingCoefficient = 0.001f;
};
