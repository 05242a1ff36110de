#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define KS_BAND_GLIDES_SSE 1
#else
 #define KS_BAND_GLIDES_SSE 0
#endif

// The EQ's six band values (each band's frequency and gain knob), each gliding
// linearly to its target over a number of steps as the framework's linear
// smoother does, operation for operation (same values, same rounding), but
// all six stepped at once in the lanes of two registers.
//
// A moving band is rebuilt on every block and its two values are stepped once
// a block; one by one, the six smoothers' tests, stores and divisions cost
// more than the lanes' few operations together.
class KsBandGlides
{
public:
    static constexpr int numBands = 3;
    using Values = std::array<float, numBands>;

    // As the smoother's reset: the step count for later targets, and every
    // value resting where its target is.
    void reset (int numSteps) noexcept;

    void setCurrentAndTargetValues (float value) noexcept;

    // setTargetValue on every value, then getNextValue on every value; the
    // stepped values are written to `frequencies` and `gains`. Returns bit b
    // set where band b's frequency or gain was gliding (isSmoothing after its
    // new target), that is where the step moved it or landed it.
    unsigned advance (const Values& frequencyTargets, const Values& gainTargets,
                      Values& frequencies, Values& gains) noexcept;

    float getFrequencyTarget (int band) const noexcept   { return target[0][(std::size_t) band]; }
    float getGainTarget (int band) const noexcept        { return target[1][(std::size_t) band]; }
    bool isSmoothing (int band) const noexcept
    {
        return countdown[0][(std::size_t) band] > 0 || countdown[1][(std::size_t) band] > 0;
    }

    bool isAnySmoothing() const noexcept
    {
        return isSmoothing (0) || isSmoothing (1) || isSmoothing (2);
    }

private:
    // Row 0 the frequencies, row 1 the gains; lane 3 rests at 0.
    alignas (16) float current[2][4] {};
    alignas (16) float target[2][4] {};
    alignas (16) float step[2][4] {};
    alignas (16) std::int32_t countdown[2][4] {};
    int stepsToTarget = 0;
    bool resting = true;   // no value gliding: a round with the same targets has nothing to do
};
