#include "core/OutputSanitiser.h"

#include <cfloat>
#include <cmath>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define OUTPUT_SANITISER_SSE 1
#else
 #define OUTPUT_SANITISER_SSE 0
#endif

namespace OutputSanitiser
{
float sanitiseSample (float x) noexcept
{
    if (! std::isfinite (x))
        return 0.0f;

    return x < -limit ? -limit : (limit < x ? limit : x);
}

namespace
{
// True when every sample is finite and within the limit, which the rule
// leaves as it is: almost every block, so the block is only read.
bool allWithinLimit (const float* samples, int numSamples) noexcept
{
    int i = 0;

   #if OUTPUT_SANITISER_SSE
    const auto signMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    const auto high = _mm_set1_ps (limit);

    // |x| <= limit is false for NaN and the infinities as well. Two running
    // masks, so the compares of neighbouring steps do not wait on each other.
    auto insideA = _mm_castsi128_ps (_mm_set1_epi32 (-1));
    auto insideB = insideA;

    for (; i + 8 <= numSamples; i += 8)
    {
        insideA = _mm_and_ps (insideA, _mm_cmple_ps (_mm_and_ps (_mm_loadu_ps (samples + i), signMask), high));
        insideB = _mm_and_ps (insideB, _mm_cmple_ps (_mm_and_ps (_mm_loadu_ps (samples + i + 4), signMask), high));
    }

    if (_mm_movemask_ps (_mm_and_ps (insideA, insideB)) != 0xf)
        return false;
   #endif

    for (; i < numSamples; ++i)
        if (! (std::abs (samples[i]) <= limit))
            return false;

    return true;
}
}

void sanitiseAndClip (float* samples, int numSamples) noexcept
{
    if (allWithinLimit (samples, numSamples))
        return;

    int i = 0;

   #if OUTPUT_SANITISER_SSE
    const auto signMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    const auto largest = _mm_set1_ps (FLT_MAX);
    const auto low = _mm_set1_ps (-limit);
    const auto high = _mm_set1_ps (limit);

    for (; i + 4 <= numSamples; i += 4)
    {
        const auto x = _mm_loadu_ps (samples + i);

        // |x| <= FLT_MAX is false for infinities and NaN.
        const auto finite = _mm_cmple_ps (_mm_and_ps (x, signMask), largest);

        // The bounds are chosen by masks rather than by max/min, so a kept
        // sample keeps its exact bits whatever the denormal mode.
        const auto below = _mm_cmplt_ps (x, low);
        const auto above = _mm_cmplt_ps (high, x);
        const auto inside = _mm_andnot_ps (_mm_or_ps (below, above), x);
        const auto clipped = _mm_or_ps (inside, _mm_or_ps (_mm_and_ps (below, low), _mm_and_ps (above, high)));
        _mm_storeu_ps (samples + i, _mm_and_ps (finite, clipped));
    }
   #endif

    for (; i < numSamples; ++i)
        samples[i] = sanitiseSample (samples[i]);
}
} // namespace OutputSanitiser
