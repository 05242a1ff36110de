#pragma once

#include <array>
#include <cmath>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
#endif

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

    // One band's rebuild in plain arithmetic: what normalise (bandCoefficients
    // (band, sampleRate, bandFrequency (frequencyKnob, range), gainFactor
    // (gainKnob))) writes, bit for bit, operation for operation the laws, the
    // framework's designers and normalise (a test holds it to them), for a
    // positive rate. Inline and for a known band, so that a rebuild holds
    // only its own shape's arithmetic and none of the designers' returned
    // arrays, shape switch or second pass.
    template <Band band>
    inline void designBand (float frequencyKnob, float gainKnob, LogFrequencyRange range, float rate,
                            float* normalised) noexcept
    {
        // The correctly rounded root std::sqrt gives, without its test of the
        // input's sign for errno.
        const auto squareRoot = [] (float x)
        {
           #if defined (__SSE2__) || defined (_M_X64)
            return _mm_cvtss_f32 (_mm_sqrt_ss (_mm_set_ss (x)));
           #else
            return std::sqrt (x);
           #endif
        };
        const auto larger = [] (float a, float b) { return a < b ? b : a; };    // jmax
        const auto smaller = [] (float a, float b) { return b < a ? b : a; };   // jmin

        // bandFrequency, the pull below Nyquist, the designers' angle.
        auto hz = larger (20.0f, std::exp (range.lnLower + (range.lnUpper - range.lnLower) * frequencyKnob));
        hz = smaller (hz, 0.499f * rate);
        const auto omega = (2 * 3.14159265358979323846f * larger (hz, 2.0f)) / rate;
        const auto sine = std::sin (omega), cosine = std::cos (omega);

        // gainFactor and the designers' root of it.
        const auto dB = 32.0f * gainKnob - 16.0f;
        const auto A = larger (0.0f, squareRoot (dB > -100.0f ? std::pow (10.0f, dB * 0.05f) : 0.0f));

        float b0, b1, b2, a0, a1, a2;

        if constexpr (band == Band::mid)
        {
            const auto alpha = sine / (0.36f * 2);
            const auto c2 = -2 * cosine;
            const auto alphaTimesA = alpha * A;
            const auto alphaOverA = alpha / A;
            b0 = 1 + alphaTimesA;
            b1 = c2;
            b2 = 1 - alphaTimesA;
            a0 = 1 + alphaOverA;
            a1 = c2;
            a2 = 1 - alphaOverA;
        }
        else
        {
            const auto aminus1 = A - 1;
            const auto aplus1 = A + 1;
            const auto beta = sine * squareRoot (A) / 0.75f;
            const auto aminus1TimesCoso = aminus1 * cosine;

            if constexpr (band == Band::low)
            {
                b0 = A * (aplus1 - aminus1TimesCoso + beta);
                b1 = A * 2 * (aminus1 - aplus1 * cosine);
                b2 = A * (aplus1 - aminus1TimesCoso - beta);
                a0 = aplus1 + aminus1TimesCoso + beta;
                a1 = -2 * (aminus1 + aplus1 * cosine);
                a2 = aplus1 + aminus1TimesCoso - beta;
            }
            else
            {
                b0 = A * (aplus1 + aminus1TimesCoso + beta);
                b1 = A * -2 * (aminus1 + aplus1 * cosine);
                b2 = A * (aplus1 + aminus1TimesCoso - beta);
                a0 = aplus1 - aminus1TimesCoso + beta;
                a1 = 2 * (aminus1 - aplus1 * cosine);
                a2 = aplus1 - aminus1TimesCoso - beta;
            }
        }

        const auto a0Inv = a0 != 0.0f ? 1.0f / a0 : 0.0f;
        normalised[0] = b0 * a0Inv;
        normalised[1] = b1 * a0Inv;
        normalised[2] = b2 * a0Inv;
        normalised[3] = a1 * a0Inv;
        normalised[4] = a2 * a0Inv;
    }

    // Flat coefficients: a biquad that passes its input unchanged.
    std::array<float, 6> flatCoefficients() noexcept;

    // Blocks a band's frequency and gain take to glide to a new value.
    int smootherSteps (double sampleRate) noexcept;

    // Samples the on/off crossfade takes (50 ms).
    int onOffRampSteps (double sampleRate) noexcept;
}
