#pragma once

#include <cstdint>
#include <cstring>

// A float's bit pattern, for comparisons that must tell -0 from +0 and one
// NaN payload from another.
inline std::uint32_t bitsOf (float x) noexcept
{
    std::uint32_t b;
    std::memcpy (&b, &x, sizeof b);
    return b;
}
