#pragma once

#include <array>
#include <cstdint>
#include <cstring>

// Table-driven x^k for positive floats, looked up from the float's bit pattern:
// the exponent bits select a power of two raised to k, the top 11 mantissa bits
// select a segment of (1 + m)^k and the remaining 12 bits interpolate within it.
class FastPowTable
{
public:
    FastPowTable() = default;
    explicit FastPowTable (float exponent) { buildFastPowTable (exponent); }

    void buildFastPowTable (float exponent);

    // x must be positive and finite; 0 gives a value close to 0.
    inline float operator() (float x) const noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &x, sizeof (bits));

        const auto mantissa = bits & 0x7fffffu;
        const auto j = mantissa >> 12;
        const auto f = (float) (mantissa & 0xfffu);
        const auto e = (bits >> 23) & 0xffu;

        const auto r = (f * slopes[j] + values[j]) * exponents[e];
        return r < maxFinite ? r : maxFinite;
    }

    float getExponent() const noexcept { return exponent; }

    static constexpr int numExponents = 256;
    static constexpr int numSegments  = 2048;
    static constexpr float maxFinite = 3.402823466e+38f;

private:
    float exponent = 1.0f;
    std::array<float, numExponents> exponents {};
    std::array<float, numSegments> values {};
    std::array<float, numSegments> slopes {};
};
