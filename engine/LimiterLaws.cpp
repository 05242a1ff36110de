#include "engine/LimiterLaws.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace LimiterLaws
{
int lookAheadSamples (float sampleRate, float seconds) noexcept
{
    const auto samples = sampleRate * seconds;

    if (! (samples > 0.0f))
        return 0;

    // A look-ahead as long as the ring would read the sample being written.
    return (int) juce::jmin (samples, (float) (ringSize - 1));
}

float ceilingGain (float ceilingDb) noexcept
{
    return ceilingDb > -100.0f ? std::pow (10.0f, ceilingDb / 20.0f) : 0.0f;
}

float envelopeCoefficient (float seconds, float sampleRate) noexcept
{
    const auto c = std::pow (0.01f, 1.0f / (seconds * sampleRate));
    return std::isfinite (c) ? c : 0.009f;
}
}
