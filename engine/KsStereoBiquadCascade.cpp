#include "engine/KsStereoBiquadCascade.h"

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

    // What a left-out section still does to a signal it filters: input * 1 + 0
    // equals input + 0, which turns -0 into +0 (and, with denormals treated as
    // zero, a denormal into 0). Adding the zero keeps every output bit.
    inline void addZero (float* samples, size_t numSamples) noexcept
    {
        for (size_t i = 0; i < numSamples; ++i)
            samples[i] += 0.0f;
    }
}

void KsStereoBiquadCascade::reset() noexcept
{
    for (auto& s : s1) s.fill (0.0f);
    for (auto& s : s2) s.fill (0.0f);
}

unsigned KsStereoBiquadCascade::getActiveSections (const std::array<const float*, numSections>& coefficients) const noexcept
{
    unsigned active = 0;

    for (size_t k = 0; k < (size_t) numSections; ++k)
    {
        // The state between blocks is snapped, so a resting one is +0.
        const auto atRest = s1[k][0] == 0.0f && s1[k][1] == 0.0f && s2[k][0] == 0.0f && s2[k][1] == 0.0f;

        if (! (atRest && isIdentity (coefficients[k])))
            active |= 1u << k;
    }

    return active;
}

void KsStereoBiquadCascade::processMono (float* samples, size_t numSamples,
                                         const std::array<const float*, numSections>& coefficients,
                                         bool bypassed, unsigned active) noexcept
{
    for (int k = 0; k < numSections; ++k)
    {
        if ((active & (1u << k)) == 0)
        {
            if (! bypassed)
                addZero (samples, numSamples);

            continue;
        }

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

#if KS_CASCADE_SSE
namespace
{
    // One section on both channels: lane 0 is the left channel, lane 1 the
    // right; lanes 2 and 3 stay zero.
    struct StereoSection
    {
        __m128 b0, b1, b2, a1, a2, lv1, lv2;
    };

    // The sections present in `active` filter; the others are left out. A
    // bypassed section passes its input on, so every section then filters the
    // dry signal, as the framework's chain of bypassed filters does.
    template <unsigned active, bool bypassed, size_t... k>
    inline __m128 runSections (__m128 x, StereoSection (&s)[sizeof... (k)], std::index_sequence<k...>) noexcept
    {
        const auto dry = x;

        const auto section = [&] (auto index)
        {
            constexpr auto n = decltype (index)::value;

            if constexpr ((active & (1u << n)) != 0)
            {
                auto& t = s[n];
                const auto input = bypassed ? dry : x;
                const auto output = _mm_add_ps (_mm_mul_ps (input, t.b0), t.lv1);
                t.lv1 = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (input, t.b1), _mm_mul_ps (output, t.a1)), t.lv2);
                t.lv2 = _mm_sub_ps (_mm_mul_ps (input, t.b2), _mm_mul_ps (output, t.a2));

                if constexpr (! bypassed)
                    x = output;
            }
            else if constexpr (! bypassed)
            {
                x = _mm_add_ps (x, _mm_setzero_ps());
            }
        };

        (section (std::integral_constant<size_t, k> {}), ...);
        return bypassed ? dry : x;
    }

    using State = std::array<std::array<float, 2>, KsStereoBiquadCascade::numSections>;
    using CoefficientSets = std::array<const float*, KsStereoBiquadCascade::numSections>;

    template <unsigned active, bool bypassed>
    void runStereo (float* left, float* right, size_t numSamples, const CoefficientSets& coefficients,
                    State& s1, State& s2) noexcept
    {
        // Built here, in locals, so that the compiler keeps coefficients and
        // states in registers across the loop.
        StereoSection s[KsStereoBiquadCascade::numSections];

        for (size_t k = 0; k < (size_t) KsStereoBiquadCascade::numSections; ++k)
        {
            const auto* c = coefficients[k];
            s[k] = { _mm_set1_ps (c[0]), _mm_set1_ps (c[1]), _mm_set1_ps (c[2]), _mm_set1_ps (c[3]), _mm_set1_ps (c[4]),
                     _mm_setr_ps (s1[k][0], s1[k][1], 0.0f, 0.0f),
                     _mm_setr_ps (s2[k][0], s2[k][1], 0.0f, 0.0f) };
        }

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto x = runSections<active, bypassed> (_mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i)),
                                                          s, std::make_index_sequence<KsStereoBiquadCascade::numSections> {});

            if constexpr (! bypassed)
            {
                _mm_store_ss (left + i, x);
                _mm_store_ss (right + i, _mm_shuffle_ps (x, x, _MM_SHUFFLE (1, 1, 1, 1)));
            }
        }

        // A left-out section's state is zero and stays so.
        for (size_t k = 0; k < (size_t) KsStereoBiquadCascade::numSections; ++k)
        {
            if ((active & (1u << k)) == 0)
                continue;

            alignas (16) float a[4], b[4];
            _mm_store_ps (a, s[k].lv1);
            _mm_store_ps (b, s[k].lv2);

            for (size_t ch = 0; ch < 2; ++ch)
            {
                snapToZero (a[ch]);
                snapToZero (b[ch]);
                s1[k][ch] = a[ch];
                s2[k][ch] = b[ch];
            }
        }
    }

    // All three sections filtering, as in an EQ in use. One section on two
    // channels fills only half a register, so sections 0 and 1 share one:
    // lanes 0 and 1 take section 0 on the new sample while lanes 2 and 3 take
    // section 1 on what section 0 gave one step before. A sample then costs
    // two section steps instead of three, with, lane for lane, the arithmetic
    // of runStereo.
    void runStereoPaired (float* left, float* right, size_t numSamples, const CoefficientSets& c,
                          State& s1, State& s2) noexcept
    {
        const auto paired = [&c] (int i) { return _mm_setr_ps (c[0][i], c[0][i], c[1][i], c[1][i]); };
        const auto b0 = paired (0), b1 = paired (1), b2 = paired (2), a1 = paired (3), a2 = paired (4);
        const auto d0 = _mm_set1_ps (c[2][0]), d1 = _mm_set1_ps (c[2][1]), d2 = _mm_set1_ps (c[2][2]);
        const auto e1 = _mm_set1_ps (c[2][3]), e2 = _mm_set1_ps (c[2][4]);
        const auto zero = _mm_setzero_ps();

        auto lv1 = _mm_setr_ps (s1[0][0], s1[0][1], s1[1][0], s1[1][1]);
        auto lv2 = _mm_setr_ps (s2[0][0], s2[0][1], s2[1][0], s2[1][1]);
        auto mv1 = _mm_setr_ps (s1[2][0], s1[2][1], 0.0f, 0.0f);
        auto mv2 = _mm_setr_ps (s2[2][0], s2[2][1], 0.0f, 0.0f);

        const auto load = [left, right] (size_t i)
        {
            return _mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i));
        };

        // Sections 0 and 1 on `x`, returning their outputs.
        const auto pairedStep = [&] (__m128 x)
        {
            const auto output = _mm_add_ps (_mm_mul_ps (x, b0), lv1);
            lv1 = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (x, b1), _mm_mul_ps (output, a1)), lv2);
            lv2 = _mm_sub_ps (_mm_mul_ps (x, b2), _mm_mul_ps (output, a2));
            return output;
        };

        // Section 2 on lanes 2 and 3 of `paired` (section 1's output), stored
        // as sample i.
        const auto lastSection = [&] (__m128 paired, size_t i)
        {
            const auto x = _mm_movehl_ps (zero, paired);
            const auto output = _mm_add_ps (_mm_mul_ps (x, d0), mv1);
            mv1 = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (x, d1), _mm_mul_ps (output, e1)), mv2);
            mv2 = _mm_sub_ps (_mm_mul_ps (x, d2), _mm_mul_ps (output, e2));
            _mm_store_ss (left + i, output);
            _mm_store_ss (right + i, _mm_shuffle_ps (output, output, _MM_SHUFFLE (1, 1, 1, 1)));
        };

        // The first sample goes through section 0 alone: section 1's lanes
        // take their states back unchanged.
        auto held1 = lv1, held2 = lv2;
        auto out = pairedStep (load (0));
        lv1 = _mm_shuffle_ps (lv1, held1, _MM_SHUFFLE (3, 2, 1, 0));
        lv2 = _mm_shuffle_ps (lv2, held2, _MM_SHUFFLE (3, 2, 1, 0));

        for (size_t i = 1; i < numSamples; ++i)
        {
            out = pairedStep (_mm_movelh_ps (load (i), out));
            lastSection (out, i - 1);
        }

        // The last sample's way through sections 1 and 2; section 0's lanes
        // take their states back unchanged.
        held1 = lv1;
        held2 = lv2;
        out = pairedStep (_mm_movelh_ps (zero, out));
        lv1 = _mm_shuffle_ps (held1, lv1, _MM_SHUFFLE (3, 2, 1, 0));
        lv2 = _mm_shuffle_ps (held2, lv2, _MM_SHUFFLE (3, 2, 1, 0));
        lastSection (out, numSamples - 1);

        alignas (16) float v1[4], v2[4], w1[4], w2[4];
        _mm_store_ps (v1, lv1);
        _mm_store_ps (v2, lv2);
        _mm_store_ps (w1, mv1);
        _mm_store_ps (w2, mv2);

        for (size_t ch = 0; ch < 2; ++ch)
        {
            const float states[3][2] { { v1[ch], v2[ch] }, { v1[ch + 2], v2[ch + 2] }, { w1[ch], w2[ch] } };

            for (size_t k = 0; k < 3; ++k)
            {
                auto a = states[k][0], b = states[k][1];
                snapToZero (a);
                snapToZero (b);
                s1[k][ch] = a;
                s2[k][ch] = b;
            }
        }
    }

    using StereoRunner = void (*) (float*, float*, size_t, const CoefficientSets&, State&, State&) noexcept;

    // One runner per set of active sections (bits 0-2) and bypass (bit 3).
    template <size_t... m>
    constexpr std::array<StereoRunner, sizeof... (m)> makeStereoRunners (std::index_sequence<m...>) noexcept
    {
        return { &runStereo<(unsigned) (m & 7u), (m & 8u) != 0>... };
    }

    constexpr auto stereoRunners = makeStereoRunners (std::make_index_sequence<16> {});
    static_assert (KsStereoBiquadCascade::numSections == 3, "the runner table holds three sections");
}
#endif

void KsStereoBiquadCascade::process (float* left, float* right, size_t numSamples,
                                     const std::array<const float*, numSections>& coefficients,
                                     bool bypassed) noexcept
{
    if (left == nullptr || numSamples == 0)
        return;

    const auto active = getActiveSections (coefficients);

    if (active == 0)
    {
        // Nothing to filter and no state to move: a bypassed cascade leaves the
        // block as it is, a filtering one adds its zeros.
        if (! bypassed)
        {
            addZero (left, numSamples);

            if (right != nullptr)
                addZero (right, numSamples);
        }

        return;
    }

    if (right == nullptr)
    {
        processMono (left, numSamples, coefficients, bypassed, active);
        return;
    }

#if KS_CASCADE_SSE
    if (active == 7u && ! bypassed)
        runStereoPaired (left, right, numSamples, coefficients, s1, s2);
    else
        stereoRunners[active | (bypassed ? 8u : 0u)] (left, right, numSamples, coefficients, s1, s2);
#else
    processMono (left, numSamples, coefficients, bypassed, active);
    // The mono path keeps its state in slot 0; run the right channel through
    // slot 1 by swapping the slots around the call.
    for (int k = 0; k < numSections; ++k) { std::swap (s1[(size_t) k][0], s1[(size_t) k][1]); std::swap (s2[(size_t) k][0], s2[(size_t) k][1]); }
    processMono (right, numSamples, coefficients, bypassed, active);
    for (int k = 0; k < numSections; ++k) { std::swap (s1[(size_t) k][0], s1[(size_t) k][1]); std::swap (s2[(size_t) k][0], s2[(size_t) k][1]); }
#endif
}
