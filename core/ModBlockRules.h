#pragma once

#include <cmath>
#include <limits>

// Conversion rules shared by the modulation unit parameter blocks. Kept apart
// from the blocks so that a test can check them directly.
namespace ModBlockRules
{
    // Truncates toward zero; values that do not fit an int (or are not a number)
    // must not reach a float-to-int cast, whose result would be undefined.
    inline int truncateToInt (float x) noexcept
    {
        if (! std::isfinite (x))
            return 0;

        constexpr float upper = 2147483520.0f;   // largest float below 2^31
        if (x >= upper)  return std::numeric_limits<int>::max();
        if (x <= -upper) return std::numeric_limits<int>::min();
        return static_cast<int> (x);
    }

    // Maps the normalised modifier-2 control to a rate multiplier: 0.1 .. 1 below
    // the centre, 1 .. 20 above it, exactly 1 at the centre.
    inline float modifier2Multiplier (float x) noexcept
    {
        if (x > 0.5f) return 1.0f + (x - 0.5f) * 2.0f * 19.0f;
        if (x < 0.5f) return 0.1f + x * 2.0f * 0.9f;
        return 1.0f;   // the centre, and anything that is not a number
    }
}
