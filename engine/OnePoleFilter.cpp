#include "engine/OnePoleFilter.h"

#include <cmath>

OnePoleFilter::OnePoleFilter (float initialSampleRate, float initialCutoff)
    : sampleRate (juce::jmax (1000.0f, initialSampleRate)),
      inverseSampleRate (1.0f / sampleRate),
      cutoff (initialCutoff)
{
    updateCoefficient();
}

void OnePoleFilter::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = juce::jmax (1000.0f, (float) spec.sampleRate);
    inverseSampleRate = 1.0f / sampleRate;
    updateCoefficient();
}

void OnePoleFilter::setCutoff (float newCutoff)
{
    cutoff = newCutoff;
    updateCoefficient();
}

void OnePoleFilter::updateCoefficient() noexcept
{
    const float g = std::tan (juce::MathConstants<float>::pi * cutoff * inverseSampleRate);
    coefficient = g / (1.0f + g);
}
