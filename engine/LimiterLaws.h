#pragma once

// Constants and conversions of the look-ahead limiter, kept apart from the
// engine so they can be checked on their own.
namespace LimiterLaws
{
    // The delay ring holds this many samples per channel; a look-ahead must
    // stay below it.
    constexpr int ringSize = 1024;

    // Look-ahead samples for an attack time: the integer part of the product
    // in single precision, limited to what the ring can delay.
    int lookAheadSamples (float sampleRate, float seconds) noexcept;

    // Ceiling in dB to a linear gain (0 below -100 dB).
    float ceilingGain (float ceilingDb) noexcept;

    // One-pole coefficient with which a step reaches 99 % after the given time
    // (0.009 when that is not finite).
    float envelopeCoefficient (float seconds, float sampleRate) noexcept;
}
