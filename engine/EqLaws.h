#pragma once

#include <array>

// Parameter-to-filter mappings of the 3-band EQ, kept apart from the engine
// so they can be checked on their own.
namespace EqLaws
{
    enum class Band { low, mid, high };

    struct FrequencyRange
    {
        float lower = 20.0f;
        float upper = 20000.0f;
    };

    // Top of the high band: just under Nyquist, never above 20 kHz.
    float highBandTop (double sampleRate) noexcept;

    // The frequency range a band's knob sweeps.
    FrequencyRange bandRange (Band band, float highTop) noexcept;

    // Normalised knob (0..1) to Hz, logarithmic over the range, never below 20 Hz.
    float bandFrequency (float normalised, FrequencyRange range) noexcept;

    // A range by the natural logs of its ends, taken once so that a gliding
    // band does not take them again on every rebuild.
    struct LogFrequencyRange
    {
        float lnLower = 0.0f;
        float lnUpper = 0.0f;
    };

    LogFrequencyRange logRange (FrequencyRange range) noexcept;

    // bandFrequency with the logs taken: the same value, bit for bit.
    float bandFrequency (float normalised, LogFrequencyRange range) noexcept;

    // Normalised knob (0..1) to dB: -16..+16, flat at 0.5.
    float gainDb (float normalised) noexcept;

    // Normalised knob to a linear gain factor (0 below the -100 dB floor).
    float gainFactor (float normalised) noexcept;

    // Biquad coefficients (b0, b1, b2, a0, a1, a2) of one band for the given
    // frequency and gain factor; the shape and Q depend on the band. A
    // frequency at or above Nyquist is pulled just below it.
    std::array<float, 6> bandCoefficients (Band band, double sampleRate,
                                           float frequency, float gainFactor);

    // The five coefficients b0, b1, b2, a1, a2 divided by a0, as the
    // framework's coefficient object stores them (each times 1 / a0), written
    // to `normalised` without the object's list handling.
    void normalise (const std::array<float, 6>& coefficients, float* normalised) noexcept;

    // Flat coefficients: a biquad that passes its input unchanged.
    std::array<float, 6> flatCoefficients() noexcept;

    // Blocks a band's frequency and gain take to glide to a new value.
    int smootherSteps (double sampleRate) noexcept;

    // Samples the on/off crossfade takes (50 ms).
    int onOffRampSteps (double sampleRate) noexcept;
}
