#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// Three second-order sections in series on one or two channels, in transposed
// direct form II, with the framework's IIR filter's arithmetic and
// denormal snapping so that it sounds the same.
//
// The two channels run side by side in one vector register: the sections'
// recursions are what bounds the speed, and a second channel then costs
// almost nothing.
class KsStereoBiquadCascade
{
public:
    static constexpr int numSections = 3;

    // Coefficients b0, b1, b2, a1, a2 (normalised by a0) of each section.
    using Coefficients = std::array<float, 5>;

    void reset() noexcept;

    // Filters up to two channels in place. A bypassed cascade leaves the
    // signal as it is but keeps its state running, so that switching it in
    // later needs no warm-up.
    void process (float* left, float* right, size_t numSamples,
                  const std::array<const float*, numSections>& coefficients, bool bypassed) noexcept;

    float getState (int section, int channel, int index) const noexcept
    {
        return (index == 0 ? s1 : s2)[(size_t) section][(size_t) channel];
    }

private:
    void processMono (float* samples, size_t numSamples,
                      const std::array<const float*, numSections>& coefficients, bool bypassed) noexcept;

    std::array<std::array<float, 2>, numSections> s1 {}, s2 {};
};
