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
    //
    // A section that passes its input unchanged and holds no state is left
    // out of the loop: running it would change no output bit and keep its
    // state at exactly zero. A flat EQ band then costs nothing, and a
    // switched-off EQ at 0 dB costs nothing at all.
    void process (float* left, float* right, size_t numSamples,
                  const std::array<const float*, numSections>& coefficients, bool bypassed) noexcept;

    float getState (int section, int channel, int index) const noexcept
    {
        return (index == 0 ? s1 : s2)[(size_t) section][(size_t) channel];
    }

    // Coefficients with b0 exactly 1 and b1, b2 equal to a1, a2 bit for bit,
    // as the shelf and peak formulas give them for a gain factor of exactly 1
    // at most frequencies: with a zero state, output = input * 1 + 0 and the
    // state updates are differences of two equal products, so exactly zero.
    static bool isIdentity (const float* c) noexcept
    {
        return c[0] == 1.0f && c[1] == c[3] && c[2] == c[4];
    }

    // Bit k set: section k has work to do (it filters, or its state is not
    // yet zero).
    unsigned getActiveSections (const std::array<const float*, numSections>& coefficients) const noexcept;

private:
    void processMono (float* samples, size_t numSamples,
                      const std::array<const float*, numSections>& coefficients, bool bypassed,
                      unsigned active) noexcept;

    std::array<std::array<float, 2>, numSections> s1 {}, s2 {};
};
