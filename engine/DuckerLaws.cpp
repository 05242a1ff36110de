#include "engine/DuckerLaws.h"

#include "engine/KsFastMath.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace DuckerLaws
{
float slope() noexcept
{
    static const float r = (float) (1.0 - std::log (92.08) / std::log (101.0));
    return r;
}

float keyGain (float sensitivity) noexcept
{
    const auto e = juce::dsp::FastMathApproximations::exp (std::log (20.0f) * sensitivity);
    return 1.95f * (e - 1.0f) / 19.0f;
}

// 20^x as 2^(x log2 20) in the close form: the times are worked out whenever
// their knobs move, and stay within 1e-6 of the exact curve.
static float twentyToThe (float x) noexcept
{
    return KsFastMath::exp2Close (x * 4.3219281f);
}

float attackTimeMs (float attack) noexcept
{
    return (twentyToThe (attack) - 1.0f) / 19.0f * 497.0f + 3.0f;
}

float releaseTimeMs (float release) noexcept
{
    return (twentyToThe (release) - 1.0f) / 19.0f * 1970.0f + 30.0f;
}

// e^y for the times' exponents, which lie just below 0 (-4.6 over a time of
// at least 132 samples from 44.1 kHz up): the series to the sixth power in
// double precision leaves an error near 1e-14, so the float it rounds to is
// the correctly rounded one; the library's expf is not always (about one
// exponent in 30000 differs from it by one float step). Cheaper than the
// library call, which the times' knobs pay on every block they move in.
// Exponents further from 0 (short times at low rates) go to the library.
static float closeToOneExp (float y) noexcept
{
    if (! (y >= -0.04f && y <= 0.0f))
        return std::exp (y);

    const auto x = (double) y;
    return (float) (1.0 + x * (1.0 + x * (0.5 + x * (1.0 / 6.0 + x * (1.0 / 24.0 + x * (1.0 / 120.0 + x * (1.0 / 720.0)))))));
}

float timeCoefficient (float timeMs, float sampleRate) noexcept
{
    const auto samples = timeMs * sampleRate * 0.001f;

    if (! (samples > 0.0f))
        return 0.0f;   // no smoothing at all rather than a runaway coefficient

    return closeToOneExp (std::log (0.01f) / samples);
}

float keyLevelDb (float scaledKey) noexcept
{
    if (scaledKey > 0.0f)
        return juce::jmax (20.0f * std::log10 (scaledKey), floorDb);

    return floorDb;
}

float overThresholdDb (float levelDb) noexcept
{
    return juce::jmax (0.0f, levelDb - thresholdDb);
}

float gainReductionDb (float envelopeDb) noexcept
{
    return (slope() - 1.0f) * envelopeDb;
}

float reductionGain (float reductionDb) noexcept
{
    return reductionDb > floorDb ? std::pow (10.0f, reductionDb / 20.0f) : 0.0f;
}
}
