#pragma once

#include <juce_dsp/juce_dsp.h>

// Two-channel one-pole follower with separate rising and falling coefficients.
class SlewSmoother
{
public:
    // In place over numSamples samples of at most the first two channels.
    void process (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;

    void setCoefficients (float c) noexcept      { risingCoefficient = fallingCoefficient = c; }

    float sampleRate = 1000.0f;
    float state[2] {};
    float risingCoefficient = 0.001f;
    float fallingCoefficient = 0.001f;
};
