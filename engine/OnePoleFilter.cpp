#include "engine/OnePoleFilter.h"

#include <cmath>

#include "engine/KsFastMath.h"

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

//==============================================================================
void OnePoleCutoffLaw::build (float lowestHz, float highestHz, float sampleRateHz)
{
    highest = highestHz;
    log2LowestOverHighest = (float) std::log2 ((double) lowestHz / (double) highestHz);

    const auto rate = sampleRateHz >= 1000.0f ? (double) sampleRateHz : 1000.0;

    for (int i = 0; i <= numSegments; ++i)
    {
        const auto position = (double) i / (double) numSegments;
        const auto hz = (double) lowestHz * std::pow ((double) highestHz / (double) lowestHz, position);
        // g / (1 + g) with g = tan (theta), written so that it stays finite
        // up to and beyond half the rate, where the filter passes everything.
        const auto theta = juce::MathConstants<double>::pi * hz / rate;
        const auto g = theta < juce::MathConstants<double>::halfPi ? std::sin (theta) / (std::sin (theta) + std::cos (theta)) : 1.0;
        coefficients[(size_t) i] = (float) g;
    }
}

float OnePoleCutoffLaw::cutoffAt (float position) const noexcept
{
    // Counted down from the top, the exponent stays at or below zero, where
    // the fast exp2 holds its accuracy.
    const auto fromTop = 1.0f - juce::jlimit (0.0f, 1.0f, position);
    return highest * KsFastMath::exp2 (log2LowestOverHighest * fromTop);
}
