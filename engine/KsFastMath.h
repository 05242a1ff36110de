#pragma once

#include <cstdint>
#include <cstring>

// Branch-free approximations of log2 and exp2 for per-sample gain laws.
//
// Both are written as plain arithmetic on floats and their bit patterns so
// that a loop calling them vectorises with the baseline instruction set.
// Their errors are bounded by tests against the library functions over the
// ranges the engines use them in.
namespace KsFastMath
{
    inline std::uint32_t bitsOf (float x) noexcept
    {
        std::uint32_t b;
        std::memcpy (&b, &x, sizeof b);
        return b;
    }

    inline float floatOf (std::uint32_t b) noexcept
    {
        float x;
        std::memcpy (&x, &b, sizeof x);
        return x;
    }

    // log2 of a positive, normal, finite x; relative error below 1e-6 of the
    // exponent's scale. Callers screen out zero, denormals and NaN.
    inline float log2 (float x) noexcept
    {
        const auto bits = bitsOf (x);
        auto exponent = (float) ((int) (bits >> 23) - 127);

        // The mantissa as a number in [1, 2), folded into [0.707, 1.414) so the
        // series below converges fast.
        auto m = floatOf ((bits & 0x007fffffu) | 0x3f800000u);
        const auto fold = m > 1.41421356f;
        m = fold ? m * 0.5f : m;
        exponent = fold ? exponent + 1.0f : exponent;

        // log2(m) = 2 / ln 2 * atanh(t), t = (m - 1) / (m + 1), |t| < 0.172.
        const auto t = (m - 1.0f) / (m + 1.0f);
        const auto t2 = t * t;
        const auto series = t * (2.8853900818f + t2 * (0.9617966939f + t2 * (0.5770780164f + t2 * 0.4121983f)));
        return exponent + series;
    }

    // 2^y for y in [-126, 0]; relative error below 3e-6.
    inline float exp2 (float y) noexcept
    {
        // Nearest integer below zero by truncation of y - 0.5 (y <= 0 here),
        // leaving a fraction in [-0.5, 0.5].
        const auto whole = (int) (y - 0.5f);
        const auto f = y - (float) whole;
        const auto p = 1.0f + f * (0.69314718f + f * (0.24022651f + f * (0.05550411f
                                 + f * (0.00961813f + f * 0.00133336f))));
        return p * floatOf ((std::uint32_t) (whole + 127) << 23);
    }
}
