/*
 * Maps normalised EQ knob values to band frequencies and gain factors, and these to biquad
 * coefficients from the framework's IIR design helpers, stored divided by a0.
 */
#include "engine/EqLaws.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace EqLaws
{
float highBandTop (double sampleRate) noexcept
{
    // At 44.1 kHz, 0.499 times the rate is about 22006 Hz, so 20000 wins; at 32 kHz the top is
    // about 15968 Hz.
    return juce::jmin (0.499f * (float) sampleRate, 20000.0f);
}

FrequencyRange bandRange (Band band, float highTop) noexcept
{
    switch (band)
    {
        case Band::low:  return { 25.0f, 500.0f };
        case Band::mid:  return { 220.0f, 5500.0f };
        case Band::high: break;
    }

    return { 1500.0f, highTop };
}

float bandFrequency (float normalised, FrequencyRange range) noexcept
{
    return bandFrequency (normalised, logRange (range));
}

LogFrequencyRange logRange (FrequencyRange range) noexcept
{
    return { std::log (range.lower), std::log (range.upper) };
}

float bandFrequency (float normalised, LogFrequencyRange range) noexcept
{
    // Geometric interpolation: for the low band (25 to 500 Hz), a knob at 0.5 gives the square
    // root of 25 × 500, about 112 Hz.
    const auto hz = std::exp (range.lnLower + (range.lnUpper - range.lnLower) * normalised);
    return juce::jmax (20.0f, hz);
}

float gainDb (float normalised) noexcept
{
    return 32.0f * normalised - 16.0f;
}

float gainFactor (float normalised) noexcept
{
    const auto dB = gainDb (normalised);
    return dB > -100.0f ? std::pow (10.0f, dB * 0.05f) : 0.0f;
}

std::array<float, 6> bandCoefficients (Band band, double sampleRate, float frequency, float gain)
{
    using Coeffs = juce::dsp::IIR::ArrayCoefficients<float>;

    // Written as a negated comparison so that a NaN rate, like a zero or negative one, also
    // returns flat coefficients.
    if (! (sampleRate > 0.0))
        return flatCoefficients();

    // At low sample rates a band's range can reach past Nyquist, where the
    // biquad formulas turn unstable; keep every band just below it.
    frequency = juce::jmin (frequency, 0.499f * (float) sampleRate);

    switch (band)
    {
        case Band::low:  return Coeffs::makeLowShelf (sampleRate, frequency, 0.75f, gain);
        case Band::mid:  return Coeffs::makePeakFilter (sampleRate, frequency, 0.36f, gain);
        case Band::high: break;
    }

    return Coeffs::makeHighShelf (sampleRate, frequency, 0.75f, gain);
}

void normalise (const std::array<float, 6>& c, float* normalised) noexcept
{
    const auto a0 = c[3];
    // A zero a0 gives all-zero outputs rather than a division by zero.
    const auto a0Inv = a0 != 0.0f ? 1.0f / a0 : 0.0f;

    normalised[0] = c[0] * a0Inv;
    normalised[1] = c[1] * a0Inv;
    normalised[2] = c[2] * a0Inv;
    normalised[3] = c[4] * a0Inv;
    normalised[4] = c[5] * a0Inv;
}

std::array<float, 6> flatCoefficients() noexcept
{
    return { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
}

int smootherSteps (double sampleRate) noexcept
{
    // At 44.1 kHz this gives floor(17.64) = 17 steps, and onOffRampSteps gives 2205 samples.
    return juce::jmax (0, (int) std::floor (sampleRate * 0.0004));
}

int onOffRampSteps (double sampleRate) noexcept
{
    return juce::jmax (0, (int) std::floor (sampleRate * 0.05));
}
}
