#pragma once

// Curves of the ducker, kept apart from the engine so they can be checked on
// their own.
namespace DuckerLaws
{
    // Key level, in dB, above which the ducker acts.
    constexpr float thresholdDb = -40.0f;

    // Levels at or below this count as silence.
    constexpr float floorDb = -100.0f;

    // Slope of the static curve above the threshold (about 0.02, so roughly
    // 50:1): the output level rises by slope dB per dB of key level.
    float slope() noexcept;

    // Sensitivity knob (0..1) to the gain applied to the key: 0 at 0, about
    // 1.95 at 1.
    float keyGain (float sensitivity) noexcept;

    // Attack knob (0..1) to milliseconds: 3..500.
    float attackTimeMs (float attack) noexcept;

    // Release knob (0..1) to milliseconds: 30..2000.
    float releaseTimeMs (float release) noexcept;

    // One-pole coefficient with which a step reaches 99 % after the given time:
    // e^(ln 0.01 / samples), the float nearest to it wherever the times' knobs
    // reach from 44.1 kHz up (a test holds it there).
    float timeCoefficient (float timeMs, float sampleRate) noexcept;

    // Key sample magnitude (already scaled by the key gain) to dB, floored.
    float keyLevelDb (float scaledKey) noexcept;

    // How far a key level lies above the threshold (never negative).
    float overThresholdDb (float levelDb) noexcept;

    // Gain reduction in dB (negative) for an envelope in dB above threshold.
    float gainReductionDb (float envelopeDb) noexcept;

    // Linear gain for a gain reduction in dB (0 below the -100 dB floor).
    float reductionGain (float reductionDb) noexcept;
}
