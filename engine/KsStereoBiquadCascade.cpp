#include "engine/KsStereoBiquadCascade.h"

#include <type_traits>
#include <utility>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define KS_CASCADE_SSE 1
#endif

namespace
{
    inline void snapToZero (float& x) noexcept
    {
        if (! (x < -1.0e-8f || x > 1.0e-8f))
            x = 0.0f;
    }
}

void KsStereoBiquadCascade::reset() noexcept
{
    for (auto& s : s1) s.fill (0.0f);
    for (auto& s : s2) s.fill (0.0f);
}

void KsStereoBiquadCascade::processMono (float* samples, size_t numSamples,
                                         const std::array<const float*, numSections>& coefficients,
                                         bool bypassed) noexcept
{
    for (int k = 0; k < numSections; ++k)
    {
        const auto* c = coefficients[(size_t) k];
        const auto b0 = c[0], b1 = c[1], b2 = c[2], a1 = c[3], a2 = c[4];
        auto lv1 = s1[(size_t) k][0];
        auto lv2 = s2[(size_t) k][0];

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto input = samples[i];
            const auto output = (input * b0) + lv1;
            samples[i] = bypassed ? input : output;
            lv1 = (input * b1) - (output * a1) + lv2;
            lv2 = (input * b2) - (output * a2);
        }

        snapToZero (lv1);
        snapToZero (lv2);
        s1[(size_t) k][0] = lv1;
        s2[(size_t) k][0] = lv2;
    }
}

void KsStereoBiquadCascade::process (float* left, float* right, size_t numSamples,
                                     const std::array<const float*, numSections>& coefficients,
                                     bool bypassed) noexcept
{
    if (left == nullptr || numSamples == 0)
        return;

    if (right == nullptr)
    {
        processMono (left, numSamples, coefficients, bypassed);
        return;
    }

#if KS_CASCADE_SSE
    // Lane 0 is the left channel, lane 1 the right; lanes 2 and 3 stay zero.
    __m128 b0[numSections], b1[numSections], b2[numSections], a1[numSections], a2[numSections];
    __m128 lv1[numSections], lv2[numSections];

    for (int k = 0; k < numSections; ++k)
    {
        const auto* c = coefficients[(size_t) k];
        b0[k] = _mm_set1_ps (c[0]);
        b1[k] = _mm_set1_ps (c[1]);
        b2[k] = _mm_set1_ps (c[2]);
        a1[k] = _mm_set1_ps (c[3]);
        a2[k] = _mm_set1_ps (c[4]);
        lv1[k] = _mm_setr_ps (s1[(size_t) k][0], s1[(size_t) k][1], 0.0f, 0.0f);
        lv2[k] = _mm_setr_ps (s2[(size_t) k][0], s2[(size_t) k][1], 0.0f, 0.0f);
    }

    // A bypassed section passes its input on, so every section then filters
    // the dry signal, as the framework's chain of bypassed filters does.
    const auto run = [&] (auto bypass)
    {
        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto dry = _mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i));
            auto x = dry;

            for (int k = 0; k < numSections; ++k)
            {
                const auto output = _mm_add_ps (_mm_mul_ps (x, b0[k]), lv1[k]);
                lv1[k] = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (x, b1[k]), _mm_mul_ps (output, a1[k])), lv2[k]);
                lv2[k] = _mm_sub_ps (_mm_mul_ps (x, b2[k]), _mm_mul_ps (output, a2[k]));

                if constexpr (! decltype (bypass)::value)
                    x = output;
            }

            _mm_store_ss (left + i, x);
            _mm_store_ss (right + i, _mm_shuffle_ps (x, x, _MM_SHUFFLE (1, 1, 1, 1)));
        }
    };

    if (bypassed)
        run (std::true_type {});
    else
        run (std::false_type {});

    for (int k = 0; k < numSections; ++k)
    {
        alignas (16) float a[4], b[4];
        _mm_store_ps (a, lv1[k]);
        _mm_store_ps (b, lv2[k]);

        for (int ch = 0; ch < 2; ++ch)
        {
            snapToZero (a[ch]);
            snapToZero (b[ch]);
            s1[(size_t) k][(size_t) ch] = a[ch];
            s2[(size_t) k][(size_t) ch] = b[ch];
        }
    }
#else
    processMono (left, numSamples, coefficients, bypassed);
    // The mono path keeps its state in slot 0; run the right channel through
    // slot 1 by swapping the slots around the call.
    for (int k = 0; k < numSections; ++k) { std::swap (s1[(size_t) k][0], s1[(size_t) k][1]); std::swap (s2[(size_t) k][0], s2[(size_t) k][1]); }
    processMono (right, numSamples, coefficients, bypassed);
    for (int k = 0; k < numSections; ++k) { std::swap (s1[(size_t) k][0], s1[(size_t) k][1]); std::swap (s2[(size_t) k][0], s2[(size_t) k][1]); }
#endif
}
