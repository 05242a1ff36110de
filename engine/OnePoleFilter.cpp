#include "engine/OnePoleFilter.h"

#include <cmath>

OnePoleFilter::OnePoleFilter (float sampleRateToUse, float cutoffHz) noexcept
    : cutoff (cutoffHz)
{
    setSampleRate (sampleRateToUse);
    setCoefficient (computeCoefficient (cutoff, sampleRate));
}

void OnePoleFilter::setSampleRate (double newRate) noexcept
{
    // Also catches NaN: the comparison fails and the floor wins.
    sampleRate = newRate >= 1000.0 ? (float) newRate : 1000.0f;
    inverseSampleRate = 1.0f / sampleRate;
}

void OnePoleFilter::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    setSampleRate (spec.sampleRate);
    setCoefficient (computeCoefficient (cutoff, sampleRate));
}

void OnePoleFilter::setCutoff (float cutoffHz) noexcept
{
    cutoff = cutoffHz;
    setCoefficient (computeCoefficient (cutoff, sampleRate));
}

void OnePoleFilter::setCoefficient (float newCoefficient) noexcept
{
    coefficient = newCoefficient;
    stateDecay = 1.0f - 2.0f * newCoefficient;
    stateGain = 1.0f - stateDecay;
    loopCoefficient = 0.5f * stateGain;
}

float OnePoleFilter::computeCoefficient (float cutoffHz, float sampleRateHz) noexcept
{
    const auto g = std::tan (juce::MathConstants<float>::pi * cutoffHz / sampleRateHz);

    // At or beyond Nyquist the tangent blows up or turns negative; the limit of
    // g / (1 + g) there is 1 (low-pass passes everything).
    if (! std::isfinite (g) || g < 0.0f)
        return 1.0f;

    return g / (1.0f + g);
}
