#pragma once

#include "engine/KsFastMath.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstddef>

// The level both the ducker's key and the limiter's detector follow: per
// sample the larger magnitude of the two channels, and the loudest of the
// run. `in1` may be `in0` for a mono signal.
namespace StereoMagnitude
{
/** Writes max (|in0[i]|, |in1[i]|) into `out` and returns the largest. A NaN
    sample is treated as the plain jmax calls would treat it, in both forms:
    a NaN in channel 1 gives channel 0's magnitude, and a NaN magnitude never
    becomes the largest. */
inline float fill (const float* in0, const float* in1, float* out, size_t n) noexcept
{
    auto loudest = 0.0f;
    size_t i = 0;

#if KS_FAST_MATH_SSE
    // jmax (a, b) returns a where either is NaN, as _mm_max_ps (b, a) does;
    // two running maxima, so that the loop does not wait on one.
    const auto magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    const auto at = [&] (size_t j)
    {
        const auto m = _mm_max_ps (_mm_and_ps (_mm_loadu_ps (in1 + j), magnitude),
                                   _mm_and_ps (_mm_loadu_ps (in0 + j), magnitude));
        _mm_storeu_ps (out + j, m);
        return m;
    };
    auto loudestA = _mm_setzero_ps(), loudestB = loudestA;

    for (; i + 8 <= n; i += 8)
    {
        loudestA = _mm_max_ps (at (i), loudestA);
        loudestB = _mm_max_ps (at (i + 4), loudestB);
    }

    for (; i + 4 <= n; i += 4)
        loudestA = _mm_max_ps (at (i), loudestA);

    alignas (16) float lanes[4];
    _mm_store_ps (lanes, _mm_max_ps (loudestA, loudestB));
    loudest = juce::jmax (lanes[0], lanes[1], lanes[2], lanes[3]);
#endif

    for (; i < n; ++i)
    {
        out[i] = juce::jmax (std::abs (in0[i]), std::abs (in1[i]));
        loudest = juce::jmax (loudest, out[i]);
    }

    return loudest;
}
}
