#pragma once

#include <cstdint>
#include <cstring>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define KS_FAST_MATH_SSE 1
#else
 #define KS_FAST_MATH_SSE 0
#endif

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
        // (Selects of constants rather than of computed values, so that a loop
        // calling this needs no branch.)
        auto m = floatOf ((bits & 0x007fffffu) | 0x3f800000u);
        const auto fold = m > 1.41421356f;
        m *= fold ? 0.5f : 1.0f;
        exponent += fold ? 1.0f : 0.0f;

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

#if KS_FAST_MATH_SSE
    // The same two approximations, four values at a time, operation for
    // operation as the scalar forms above.
    inline __m128 log2 (__m128 x) noexcept
    {
        const auto bits = _mm_castps_si128 (x);
        auto exponent = _mm_cvtepi32_ps (_mm_sub_epi32 (_mm_srli_epi32 (bits, 23), _mm_set1_epi32 (127)));
        auto m = _mm_castsi128_ps (_mm_or_si128 (_mm_and_si128 (bits, _mm_set1_epi32 (0x007fffff)),
                                                 _mm_set1_epi32 (0x3f800000)));
        const auto fold = _mm_cmpgt_ps (m, _mm_set1_ps (1.41421356f));
        m = _mm_mul_ps (m, _mm_or_ps (_mm_and_ps (fold, _mm_set1_ps (0.5f)), _mm_andnot_ps (fold, _mm_set1_ps (1.0f))));
        exponent = _mm_add_ps (exponent, _mm_and_ps (fold, _mm_set1_ps (1.0f)));

        const auto one = _mm_set1_ps (1.0f);
        const auto t = _mm_div_ps (_mm_sub_ps (m, one), _mm_add_ps (m, one));
        const auto t2 = _mm_mul_ps (t, t);
        auto p = _mm_add_ps (_mm_set1_ps (0.5770780164f), _mm_mul_ps (t2, _mm_set1_ps (0.4121983f)));
        p = _mm_add_ps (_mm_set1_ps (0.9617966939f), _mm_mul_ps (t2, p));
        p = _mm_add_ps (_mm_set1_ps (2.8853900818f), _mm_mul_ps (t2, p));
        return _mm_add_ps (exponent, _mm_mul_ps (t, p));
    }

    inline __m128 exp2 (__m128 y) noexcept
    {
        const auto whole = _mm_cvttps_epi32 (_mm_sub_ps (y, _mm_set1_ps (0.5f)));
        const auto f = _mm_sub_ps (y, _mm_cvtepi32_ps (whole));
        auto p = _mm_add_ps (_mm_set1_ps (0.00961813f), _mm_mul_ps (f, _mm_set1_ps (0.00133336f)));
        p = _mm_add_ps (_mm_set1_ps (0.05550411f), _mm_mul_ps (f, p));
        p = _mm_add_ps (_mm_set1_ps (0.24022651f), _mm_mul_ps (f, p));
        p = _mm_add_ps (_mm_set1_ps (0.69314718f), _mm_mul_ps (f, p));
        p = _mm_add_ps (_mm_set1_ps (1.0f), _mm_mul_ps (f, p));
        const auto scale = _mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (whole, _mm_set1_epi32 (127)), 23));
        return _mm_mul_ps (p, scale);
    }
#endif
}

// Shorter forms of log2 and exp2 for the ducker's level and gain laws, whose
// budget is 0.01 dB in all: no division and no folding of the mantissa, so
// fewer operations per sample than the forms above, at a larger but bounded
// error (tests hold them to it against the library over the ranges used).
namespace KsFastMath
{
    // log2 of a positive, normal, finite x; absolute error below 1.1e-4
    // (0.0007 dB in a level). Callers screen out zero, denormals and NaN.
    inline float log2Short (float x) noexcept
    {
        const auto bits = bitsOf (x);
        const auto exponent = (float) ((int) (bits >> 23) - 127);

        // log2 of the mantissa m in [1, 2), near-minimax in t = m - 1, exact at 1.
        const auto t = floatOf ((bits & 0x007fffffu) | 0x3f800000u) - 1.0f;
        return exponent + t * (1.4390147f + t * (-0.67994416f + t * (0.32559587f + t * -0.084768744f)));
    }

    // 2^y for y in [-126, 0]; relative error below 6e-6, exactly 1 at 0.
    inline float exp2Short (float y) noexcept
    {
        const auto whole = (int) (y - 0.5f);
        const auto f = y - (float) whole;
        const auto p = 1.0f + f * (0.69310533f + f * (0.24022168f + f * (0.056005788f + f * 0.0096760371f)));
        return p * floatOf ((std::uint32_t) (whole + 127) << 23);
    }

#if KS_FAST_MATH_SSE
    // Four at a time, operation for operation as the scalar forms.
    inline __m128 log2Short (__m128 x) noexcept
    {
        const auto bits = _mm_castps_si128 (x);
        const auto exponent = _mm_cvtepi32_ps (_mm_sub_epi32 (_mm_srli_epi32 (bits, 23), _mm_set1_epi32 (127)));
        const auto t = _mm_sub_ps (_mm_castsi128_ps (_mm_or_si128 (_mm_and_si128 (bits, _mm_set1_epi32 (0x007fffff)),
                                                                   _mm_set1_epi32 (0x3f800000))),
                                   _mm_set1_ps (1.0f));
        auto p = _mm_add_ps (_mm_set1_ps (0.32559587f), _mm_mul_ps (t, _mm_set1_ps (-0.084768744f)));
        p = _mm_add_ps (_mm_set1_ps (-0.67994416f), _mm_mul_ps (t, p));
        p = _mm_add_ps (_mm_set1_ps (1.4390147f), _mm_mul_ps (t, p));
        return _mm_add_ps (exponent, _mm_mul_ps (t, p));
    }

    inline __m128 exp2Short (__m128 y) noexcept
    {
        const auto whole = _mm_cvttps_epi32 (_mm_sub_ps (y, _mm_set1_ps (0.5f)));
        const auto f = _mm_sub_ps (y, _mm_cvtepi32_ps (whole));
        auto p = _mm_add_ps (_mm_set1_ps (0.056005788f), _mm_mul_ps (f, _mm_set1_ps (0.0096760371f)));
        p = _mm_add_ps (_mm_set1_ps (0.24022168f), _mm_mul_ps (f, p));
        p = _mm_add_ps (_mm_set1_ps (0.69310533f), _mm_mul_ps (f, p));
        p = _mm_add_ps (_mm_set1_ps (1.0f), _mm_mul_ps (f, p));
        const auto scale = _mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (whole, _mm_set1_epi32 (127)), 23));
        return _mm_mul_ps (p, scale);
    }
#endif
}

// A close 2^y for the knob laws (gains in dB, times on a power curve), which
// are worked out once per knob move: no division and no library call, within
// a few float roundings of the exact value.
namespace KsFastMath
{
    // 2^y for y in [-125, 126]; relative error below 1.5e-7, exactly 1 at 0.
    inline float exp2Close (float y) noexcept
    {
        // The nearest integer (y + 128.5 is positive over the range, so
        // truncation is the floor), leaving a fraction in [-0.5, 0.5].
        const auto whole = (int) (y + 128.5f) - 128;
        const auto f = y - (float) whole;

        // The series of 2^f = e^(f ln 2) to the seventh power: the next term
        // is below 6e-9 for |f| <= 0.5.
        const auto p = 1.0f + f * (0.69314718f + f * (0.24022651f + f * (0.055504109f + f * (0.0096181291f
                           + f * (0.0013333558f + f * (1.5403530e-4f + f * 1.5252734e-5f))))));
        return p * floatOf ((std::uint32_t) (whole + 127) << 23);
    }

    // 10^(dB / 20) through exp2Close.
    inline float decibelsToGainClose (float dB) noexcept
    {
        return exp2Close (dB * 0.16609640f);
    }
}
