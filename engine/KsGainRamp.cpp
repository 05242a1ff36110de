#include "engine/KsGainRamp.h"

#include <algorithm>
#include <array>

#if defined (__SSE2__) || defined (_M_X64)
 #include <xmmintrin.h>
#endif

namespace KsGainRamp
{
void setSteps (Smoother& smoother, int steps) noexcept
{
    smoother.reset (juce::jmax (0, steps));
}

void setSteps (LinearRamp& ramp, int steps) noexcept
{
    ramp.reset (juce::jmax (0, steps));
}

static void multiplyBy (float* data, size_t numSamples, float gain) noexcept
{
    if (gain != 1.0f)
        juce::FloatVectorOperations::multiply (data, gain, (int) numSamples);
}

// (x * first) * second, leaving out a factor of exactly 1.
static void multiplyTwice (float* data, size_t numSamples, float first, float second) noexcept
{
    if (first == 1.0f || second == 1.0f)
    {
        multiplyBy (data, numSamples, first == 1.0f ? second : first);
        return;
    }

    for (size_t i = 0; i < numSamples; ++i)
        data[i] = (data[i] * first) * second;
}

void apply (Smoother& smoother, const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto numChannels = block.getNumChannels();
    const auto numSamples = block.getNumSamples();

    if (! smoother.isSmoothing())
    {
        const auto gain = smoother.getCurrentValue();

        for (size_t ch = 0; ch < numChannels; ++ch)
            multiplyBy (block.getChannelPointer (ch), numSamples, gain);

        return;
    }

    if (numChannels == 0)
    {
        smoother.skip ((int) numSamples);
        return;
    }

    auto ramp = smoother;

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto gain = ramp.getNextValue();

        for (size_t ch = 0; ch < numChannels; ++ch)
            block.getChannelPointer (ch)[i] *= gain;
    }

    smoother = ramp;
}

void applyPair (Smoother& left, Smoother& right, const juce::dsp::AudioBlock<float>& block) noexcept
{
    jassert (block.getNumChannels() >= 2);
    const auto numSamples = block.getNumSamples();
    auto* l = block.getChannelPointer (0);
    auto* r = block.getChannelPointer (1);

    if (! left.isSmoothing() && ! right.isSmoothing())
    {
        multiplyBy (l, numSamples, left.getCurrentValue());
        multiplyBy (r, numSamples, right.getCurrentValue());
        return;
    }

    auto leftRamp = left;
    auto rightRamp = right;

    for (size_t i = 0; i < numSamples; ++i)
    {
        l[i] *= leftRamp.getNextValue();
        r[i] *= rightRamp.getNextValue();
    }

    left = leftRamp;
    right = rightRamp;
}

void applyThenPair (Smoother& gain, Smoother& left, Smoother& right, const juce::dsp::AudioBlock<float>& block) noexcept
{
    jassert (block.getNumChannels() == 2);

    if (! gain.isSmoothing() && ! left.isSmoothing() && ! right.isSmoothing())
    {
        // At rest: the separate passes' multiplies, which skip a gain of
        // exactly 1, both in one pass over each channel.
        const auto numSamples = block.getNumSamples();
        const auto g = gain.getCurrentValue();
        multiplyTwice (block.getChannelPointer (0), numSamples, g, left.getCurrentValue());
        multiplyTwice (block.getChannelPointer (1), numSamples, g, right.getCurrentValue());
        return;
    }

    // Something ramps, so every sample takes at least one real multiply; a
    // further multiply by a resting 1 then changes no bit (flushed denormals
    // stay flushed), and a resting smoother steps to its own value, so one
    // loop serves every case.
    const auto numSamples = block.getNumSamples();
    auto* l = block.getChannelPointer (0);
    auto* r = block.getChannelPointer (1);
    auto g = gain;
    auto gl = left;
    auto gr = right;

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto v = g.getNextValue();
        l[i] = (l[i] * v) * gl.getNextValue();
        r[i] = (r[i] * v) * gr.getNextValue();
    }

    gain = g;
    left = gl;
    right = gr;
}

// Runs `perSample (i, values)` over the block with the ramps' values, which
// are exactly those of stepping every ramp once per sample: in runs of plain
// additions up to each sample where a ramp lands, and the ramp's own step on
// that sample. The ramps are the caller's locals, so that their values stay
// in registers. The portable form of the SSE runners below.
template <size_t N, typename PerSample>
static void runRamps (const std::array<LinearRamp*, N>& ramps, size_t numSamples, PerSample&& perSample) noexcept
{
    std::array<float, N> values, steps;

    for (size_t i = 0; i < numSamples;)
    {
        auto run = numSamples - i;

        for (size_t k = 0; k < N; ++k)
        {
            run = std::min (run, ramps[k]->plainSteps());
            values[k] = ramps[k]->getCurrentValue();
            steps[k] = ramps[k]->plainStep();
        }

        for (const auto end = i + run; i < end; ++i)
        {
            for (size_t k = 0; k < N; ++k)
                values[k] += steps[k];

            perSample (i, values);
        }

        for (size_t k = 0; k < N; ++k)
            ramps[k]->advancePlain (run, values[k]);

        if (i < numSamples)
        {
            for (size_t k = 0; k < N; ++k)
                values[k] = ramps[k]->getNextValue();

            perSample (i++, values);
        }
    }
}

#if defined (__SSE2__) || defined (_M_X64)
// The runners below read and write the ramps only between runs, so the ramps
// may be the caller's own members (a local copy would load and store back
// every field): the loops keep every value in registers anyway. They are
// always inlined: called out of line, a loop reads its lambdas' captured
// pointers back from memory on every step.

// runRamps for one ramp, four samples of a plain run at a time:
// `perFour (i, gains)` takes the ramp's next four values as one vector,
// `perOne (i, gain)` the samples left over and the landing one. The values
// are still the ramp's own additions, one after the other (each rounds on the
// last), so only their packing into the vector is extra.
template <typename PerOne, typename PerFour>
static forcedinline void runOne (LinearRamp& ramp, size_t numSamples, PerOne&& perOne, PerFour&& perFour) noexcept
{
    for (size_t i = 0; i < numSamples;)
    {
        if (! ramp.isSmoothing())
        {
            // At rest a plain step adds -0, which changes no value: the rest
            // of the block takes the one value, with no additions.
            const auto value = ramp.getCurrentValue();

            for (const auto values = _mm_set1_ps (value); i + 4 <= numSamples; i += 4)
                perFour (i, values);

            for (; i < numSamples; ++i)
                perOne (i, value);

            return;
        }

        const auto run = std::min (numSamples - i, ramp.plainSteps());
        const auto end = i + run;
        const auto step = ramp.plainStep();
        auto last = ramp.getCurrentValue();

        for (; i + 4 <= end; i += 4)
        {
            const auto v0 = last + step;
            const auto v1 = v0 + step;
            const auto v2 = v1 + step;
            last = v2 + step;
            perFour (i, _mm_setr_ps (v0, v1, v2, last));
        }

        for (; i < end; ++i)
        {
            last += step;
            perOne (i, last);
        }

        ramp.advancePlain (run, last);

        if (i < numSamples)
            perOne (i++, ramp.getNextValue());
    }
}

// Four steps of every lane of a register of ramps: the values after one,
// two and three additions, with `last` left on the fourth.
struct ThreeSteps { __m128 v0, v1, v2; };

static forcedinline ThreeSteps fourSteps (__m128& last, __m128 step) noexcept
{
    const auto v0 = _mm_add_ps (last, step);
    const auto v1 = _mm_add_ps (v0, step);
    const auto v2 = _mm_add_ps (v1, step);
    last = _mm_add_ps (v2, step);
    return { v0, v1, v2 };
}

static forcedinline float lane1 (__m128 v) noexcept
{
    return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1)));
}

// runRamps for two ramps side by side in one register, as runThree below
// with two lanes (the spare ones add -0 to 0): three shuffles turn four steps
// into one vector of four values per ramp for `perFour (i, a, b)`.
template <typename PerOne, typename PerFour>
static forcedinline void runTwo (LinearRamp& ra, LinearRamp& rb, size_t numSamples,
                                 PerOne&& perOne, PerFour&& perFour) noexcept
{

    for (size_t i = 0; i < numSamples;)
    {
        if (! ra.isSmoothing() && ! rb.isSmoothing())
        {
            // Both at rest: as in runOne, the rest of the block takes their
            // values as they are.
            const auto a = ra.getCurrentValue(), b = rb.getCurrentValue();

            for (const auto va = _mm_set1_ps (a), vb = _mm_set1_ps (b); i + 4 <= numSamples; i += 4)
                perFour (i, va, vb);

            for (; i < numSamples; ++i)
                perOne (i, a, b);

            return;
        }

        const auto run = std::min ({ numSamples - i, ra.plainSteps(), rb.plainSteps() });
        const auto end = i + run;
        const auto step = _mm_setr_ps (ra.plainStep(), rb.plainStep(), -0.0f, -0.0f);
        auto last = _mm_setr_ps (ra.getCurrentValue(), rb.getCurrentValue(), 0.0f, 0.0f);

        for (; i + 4 <= end; i += 4)
        {
            const auto [v0, v1, v2] = fourSteps (last, step);

            // (a0 a1 b0 b1), (a2 a3 b2 b3)
            const auto low01 = _mm_unpacklo_ps (v0, v1), low23 = _mm_unpacklo_ps (v2, last);
            perFour (i, _mm_movelh_ps (low01, low23), _mm_movehl_ps (low23, low01));
        }

        for (; i < end; ++i)
        {
            last = _mm_add_ps (last, step);
            perOne (i, _mm_cvtss_f32 (last), lane1 (last));
        }

        ra.advancePlain (run, _mm_cvtss_f32 (last));
        rb.advancePlain (run, lane1 (last));

        if (i < numSamples)
        {
            const auto a = ra.getNextValue(), b = rb.getNextValue();
            perOne (i++, a, b);
        }
    }
}

// runRamps for three ramps, four samples of a plain run at a time: the three
// step side by side in one register (lane by lane the same additions as
// alone; the spare lane adds -0 to 0), and shuffles turn four such steps into
// one vector of four values per ramp for `perFour (i, a, b, c)`. The samples
// left over and the landing ones go to `perOne (i, a, b, c)`.
template <typename PerOne, typename PerFour>
static forcedinline void runThree (LinearRamp& ra, LinearRamp& rb, LinearRamp& rc, size_t numSamples,
                                   PerOne&& perOne, PerFour&& perFour) noexcept
{
    const auto lane2 = [] (__m128 v) { return _mm_cvtss_f32 (_mm_movehl_ps (v, v)); };

    for (size_t i = 0; i < numSamples;)
    {
        if (! ra.isSmoothing() && ! rb.isSmoothing() && ! rc.isSmoothing())
        {
            // All at rest: as in runOne, the rest of the block takes their
            // values as they are.
            const auto a = ra.getCurrentValue(), b = rb.getCurrentValue(), c = rc.getCurrentValue();

            for (const auto va = _mm_set1_ps (a), vb = _mm_set1_ps (b), vc = _mm_set1_ps (c); i + 4 <= numSamples; i += 4)
                perFour (i, va, vb, vc);

            for (; i < numSamples; ++i)
                perOne (i, a, b, c);

            return;
        }

        const auto run = std::min ({ numSamples - i, ra.plainSteps(), rb.plainSteps(), rc.plainSteps() });
        const auto end = i + run;
        const auto step = _mm_setr_ps (ra.plainStep(), rb.plainStep(), rc.plainStep(), -0.0f);
        auto last = _mm_setr_ps (ra.getCurrentValue(), rb.getCurrentValue(), rc.getCurrentValue(), 0.0f);

        for (; i + 4 <= end; i += 4)
        {
            const auto [v0, v1, v2] = fourSteps (last, step);

            // (a0 a1 b0 b1), (a2 a3 b2 b3), (c0 c1 . .), (c2 c3 . .)
            const auto low01 = _mm_unpacklo_ps (v0, v1), low23 = _mm_unpacklo_ps (v2, last);
            const auto high01 = _mm_unpackhi_ps (v0, v1), high23 = _mm_unpackhi_ps (v2, last);
            perFour (i, _mm_movelh_ps (low01, low23), _mm_movehl_ps (low23, low01), _mm_movelh_ps (high01, high23));
        }

        for (; i < end; ++i)
        {
            last = _mm_add_ps (last, step);
            perOne (i, _mm_cvtss_f32 (last), lane1 (last), lane2 (last));
        }

        ra.advancePlain (run, _mm_cvtss_f32 (last));
        rb.advancePlain (run, lane1 (last));
        rc.advancePlain (run, lane2 (last));

        // The sample where a ramp lands: each takes its own step.
        if (i < numSamples)
        {
            const auto a = ra.getNextValue(), b = rb.getNextValue(), c = rc.getNextValue();
            perOne (i++, a, b, c);
        }
    }
}
#endif

void apply (LinearRamp& ramp, const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto numChannels = block.getNumChannels();
    const auto numSamples = block.getNumSamples();

    if (numChannels == 0)
    {
        if (ramp.isSmoothing())
            ramp.skip ((int) numSamples);

        return;
    }

    // An empty block has no channel pointer to ask for, and nothing moves.
    if (numSamples == 0)
        return;

    if (! ramp.isSmoothing())
    {
        for (size_t ch = 0; ch < numChannels; ++ch)
            multiplyBy (block.getChannelPointer (ch), numSamples, ramp.getCurrentValue());

        return;
    }

#if defined (__SSE2__) || defined (_M_X64)
    const auto scale = [] (float* data, size_t i, __m128 gains)
    {
        _mm_storeu_ps (data + i, _mm_mul_ps (_mm_loadu_ps (data + i), gains));
    };

    if (numChannels <= 2)
    {
        // Mono and stereo each get their own loop, with the channel
        // pointers in registers.
        auto* first = block.getChannelPointer (0);

        if (numChannels == 1)
        {
            runOne (ramp, numSamples,
                    [first] (size_t i, float g) { first[i] *= g; },
                    [first, scale] (size_t i, __m128 g) { scale (first, i, g); });
        }
        else
        {
            auto* second = block.getChannelPointer (1);
            runOne (ramp, numSamples,
                    [first, second] (size_t i, float g) { first[i] *= g; second[i] *= g; },
                    [first, second, scale] (size_t i, __m128 g) { scale (first, i, g); scale (second, i, g); });
        }
    }
    else
    {
        runOne (ramp, numSamples,
                [&block, numChannels] (size_t i, float g)
                {
                    for (size_t ch = 0; ch < numChannels; ++ch)
                        block.getChannelPointer (ch)[i] *= g;
                },
                [&block, numChannels, scale] (size_t i, __m128 g)
                {
                    for (size_t ch = 0; ch < numChannels; ++ch)
                        scale (block.getChannelPointer (ch), i, g);
                });
    }
#else
    auto local = ramp;
    runRamps<1> ({ &local }, numSamples, [&block, numChannels] (size_t i, const std::array<float, 1>& v)
    {
        for (size_t ch = 0; ch < numChannels; ++ch)
            block.getChannelPointer (ch)[i] *= v[0];
    });
    ramp = local;
#endif
}

void applyThenPair (LinearRamp& gain, LinearRamp& left, LinearRamp& right, const juce::dsp::AudioBlock<float>& block) noexcept
{
    jassert (block.getNumChannels() == 2);
    const auto numSamples = block.getNumSamples();

    if (! gain.isSmoothing() && ! left.isSmoothing() && ! right.isSmoothing())
    {
        const auto g = gain.getCurrentValue();
        multiplyTwice (block.getChannelPointer (0), numSamples, g, left.getCurrentValue());
        multiplyTwice (block.getChannelPointer (1), numSamples, g, right.getCurrentValue());
        return;
    }

    // An empty block has no channel pointer to ask for, and nothing moves.
    if (numSamples == 0)
        return;

    auto* l = block.getChannelPointer (0);
    auto* r = block.getChannelPointer (1);

    // As in the smoother version: once something ramps, one loop with the
    // resting values multiplied in changes no bit.
    const auto perSample = [l, r] (size_t i, float v, float vl, float vr)
    {
        l[i] = (l[i] * v) * vl;
        r[i] = (r[i] * v) * vr;
    };

#if defined (__SSE2__) || defined (_M_X64)
    // The balance pan keeps one side at exactly 1 while the other moves; the
    // multiply by that resting 1 changes no bit either, so that side takes
    // the volume alone and only two ramps step.
    const auto volumeThenOneSide = [&gain, numSamples] (float* plain, float* panned, LinearRamp& side)
    {
        runTwo (gain, side, numSamples,
                [plain, panned] (size_t i, float v, float vs)
                {
                    plain[i] *= v;
                    panned[i] = (panned[i] * v) * vs;
                },
                [plain, panned] (size_t i, __m128 v, __m128 vs)
                {
                    _mm_storeu_ps (plain + i, _mm_mul_ps (_mm_loadu_ps (plain + i), v));
                    _mm_storeu_ps (panned + i, _mm_mul_ps (_mm_mul_ps (_mm_loadu_ps (panned + i), v), vs));
                });
    };

    if (! left.isSmoothing() && left.getCurrentValue() == 1.0f)
    {
        volumeThenOneSide (l, r, right);
    }
    else if (! right.isSmoothing() && right.getCurrentValue() == 1.0f)
    {
        volumeThenOneSide (r, l, left);
    }
    else
    {
        runThree (gain, left, right, numSamples, perSample, [l, r] (size_t i, __m128 v, __m128 vl, __m128 vr)
        {
            _mm_storeu_ps (l + i, _mm_mul_ps (_mm_mul_ps (_mm_loadu_ps (l + i), v), vl));
            _mm_storeu_ps (r + i, _mm_mul_ps (_mm_mul_ps (_mm_loadu_ps (r + i), v), vr));
        });
    }
#else
    auto g = gain;
    auto gl = left;
    auto gr = right;
    runRamps<3> ({ &g, &gl, &gr }, numSamples,
                 [&perSample] (size_t i, const std::array<float, 3>& v) { perSample (i, v[0], v[1], v[2]); });
    gain = g;
    left = gl;
    right = gr;
#endif
}

void applyMixThenGain (LinearRamp& wetGain, LinearRamp& dryGain, LinearRamp& outputGain,
                       const juce::dsp::AudioBlock<float>& wet, const juce::dsp::AudioBlock<float>& dry,
                       size_t dryChannels) noexcept
{
    const auto numChannels = wet.getNumChannels();
    const auto numSamples = wet.getNumSamples();
    dryChannels = std::min ({ dryChannels, numChannels, dry.getNumChannels() });
    jassert (dryChannels == 0 || dry.getNumSamples() >= numSamples);

    // An empty block has no channel pointer to ask for, and nothing moves.
    if (numSamples == 0)
        return;

#if defined (__SSE2__) || defined (_M_X64)
    const auto mixFour = [] (float* out, const float* in, size_t i, __m128 vw, __m128 vd, __m128 vo)
    {
        const auto sum = _mm_add_ps (_mm_mul_ps (_mm_loadu_ps (out + i), vw), _mm_mul_ps (_mm_loadu_ps (in + i), vd));
        _mm_storeu_ps (out + i, _mm_mul_ps (sum, vo));
    };

    const auto wetFour = [] (float* out, size_t i, __m128 vw, __m128 vo)
    {
        _mm_storeu_ps (out + i, _mm_mul_ps (_mm_mul_ps (_mm_loadu_ps (out + i), vw), vo));
    };

    if (numChannels == 2 && dryChannels == 2)
    {
        // The stereo chain: its two channels with their pointers in registers.
        auto* l = wet.getChannelPointer (0);
        auto* r = wet.getChannelPointer (1);
        const auto* dl = dry.getChannelPointer (0);
        const auto* dr = dry.getChannelPointer (1);

        runThree (wetGain, dryGain, outputGain, numSamples,
                  [=] (size_t i, float vw, float vd, float vo)
                  {
                      l[i] = (l[i] * vw + dl[i] * vd) * vo;
                      r[i] = (r[i] * vw + dr[i] * vd) * vo;
                  },
                  [=] (size_t i, __m128 vw, __m128 vd, __m128 vo)
                  {
                      mixFour (l, dl, i, vw, vd, vo);
                      mixFour (r, dr, i, vw, vd, vo);
                  });
    }
    else
    {
        // Any other layout; with no channel at all the ramps still step once
        // per sample, as the stereo loop steps them.
        runThree (wetGain, dryGain, outputGain, numSamples,
                  [&] (size_t i, float vw, float vd, float vo)
                  {
                      for (size_t c = 0; c < numChannels; ++c)
                      {
                          auto* out = wet.getChannelPointer (c);
                          out[i] = c < dryChannels ? (out[i] * vw + dry.getChannelPointer (c)[i] * vd) * vo
                                                   : (out[i] * vw) * vo;
                      }
                  },
                  [&] (size_t i, __m128 vw, __m128 vd, __m128 vo)
                  {
                      for (size_t c = 0; c < numChannels; ++c)
                      {
                          if (c < dryChannels)
                              mixFour (wet.getChannelPointer (c), dry.getChannelPointer (c), i, vw, vd, vo);
                          else
                              wetFour (wet.getChannelPointer (c), i, vw, vo);
                      }
                  });
    }
#else
    auto w = wetGain;
    auto d = dryGain;
    auto o = outputGain;
    runRamps<3> ({ &w, &d, &o }, numSamples, [&] (size_t i, const std::array<float, 3>& v)
    {
        for (size_t c = 0; c < numChannels; ++c)
        {
            auto* out = wet.getChannelPointer (c);
            out[i] = c < dryChannels ? (out[i] * v[0] + dry.getChannelPointer (c)[i] * v[1]) * v[2]
                                     : (out[i] * v[0]) * v[2];
        }
    });
    wetGain = w;
    dryGain = d;
    outputGain = o;
#endif
}
}
