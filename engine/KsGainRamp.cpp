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
// in registers. `leadRun (i, end, values, steps)` may take the start of a
// plain run in a faster form; it returns where it stopped, with `values` at
// the last value it took.
template <size_t N, typename PerSample, typename LeadRun>
static void runRamps (const std::array<LinearRamp*, N>& ramps, size_t numSamples, PerSample&& perSample,
                      LeadRun&& leadRun) noexcept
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

        const auto end = i + run;
        i = leadRun (i, end, values, steps);

        for (; i < end; ++i)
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

template <size_t N, typename PerSample>
static void runRamps (const std::array<LinearRamp*, N>& ramps, size_t numSamples, PerSample&& perSample) noexcept
{
    runRamps (ramps, numSamples, perSample,
              [] (size_t i, size_t, std::array<float, N>&, const std::array<float, N>&) { return i; });
}

void apply (LinearRamp& ramp, const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto numChannels = block.getNumChannels();
    const auto numSamples = block.getNumSamples();

    if (! ramp.isSmoothing() || numChannels == 0)
    {
        if (ramp.isSmoothing())
        {
            ramp.skip ((int) numSamples);
            return;
        }

        for (size_t ch = 0; ch < numChannels; ++ch)
            multiplyBy (block.getChannelPointer (ch), numSamples, ramp.getCurrentValue());

        return;
    }

    auto local = ramp;

    if (numChannels == 1)
    {
        auto* data = block.getChannelPointer (0);
        runRamps<1> ({ &local }, numSamples, [data] (size_t i, const std::array<float, 1>& v) { data[i] *= v[0]; });
    }
    else
    {
        runRamps<1> ({ &local }, numSamples, [&block, numChannels] (size_t i, const std::array<float, 1>& v)
        {
            for (size_t ch = 0; ch < numChannels; ++ch)
                block.getChannelPointer (ch)[i] *= v[0];
        });
    }

    ramp = local;
}

void applyThenPair (LinearRamp& gain, LinearRamp& left, LinearRamp& right, const juce::dsp::AudioBlock<float>& block) noexcept
{
    jassert (block.getNumChannels() == 2);
    const auto numSamples = block.getNumSamples();
    auto* l = block.getChannelPointer (0);
    auto* r = block.getChannelPointer (1);

    if (! gain.isSmoothing() && ! left.isSmoothing() && ! right.isSmoothing())
    {
        const auto g = gain.getCurrentValue();
        multiplyTwice (l, numSamples, g, left.getCurrentValue());
        multiplyTwice (r, numSamples, g, right.getCurrentValue());
        return;
    }

    // As in the smoother version: once something ramps, one loop with the
    // resting values multiplied in changes no bit.
    auto g = gain;
    auto gl = left;
    auto gr = right;

    const auto perSample = [l, r] (size_t i, const std::array<float, 3>& v)
    {
        l[i] = (l[i] * v[0]) * v[1];
        r[i] = (r[i] * v[0]) * v[2];
    };

#if defined (__SSE2__) || defined (_M_X64)
    // Four samples at a time: the three ramps step side by side in one
    // register (lane by lane the same additions; the spare lane adds -0 to 0),
    // and shuffles turn four such steps into a gain, a left and a right
    // vector for the same products as per sample.
    const auto fourAtATime = [l, r] (size_t i, size_t end, std::array<float, 3>& values, const std::array<float, 3>& steps)
    {
        if (i + 4 > end)
            return i;

        auto v = _mm_setr_ps (values[0], values[1], values[2], 0.0f);
        const auto s = _mm_setr_ps (steps[0], steps[1], steps[2], -0.0f);

        for (; i + 4 <= end; i += 4)
        {
            const auto v0 = _mm_add_ps (v, s);
            const auto v1 = _mm_add_ps (v0, s);
            const auto v2 = _mm_add_ps (v1, s);
            v = _mm_add_ps (v2, s);

            // (g0 g1 l0 l1), (g2 g3 l2 l3), (r0 r1 . .), (r2 r3 . .)
            const auto low01 = _mm_unpacklo_ps (v0, v1), low23 = _mm_unpacklo_ps (v2, v);
            const auto high01 = _mm_unpackhi_ps (v0, v1), high23 = _mm_unpackhi_ps (v2, v);
            const auto gains = _mm_movelh_ps (low01, low23);
            const auto lefts = _mm_movehl_ps (low23, low01);
            const auto rights = _mm_movelh_ps (high01, high23);

            _mm_storeu_ps (l + i, _mm_mul_ps (_mm_mul_ps (_mm_loadu_ps (l + i), gains), lefts));
            _mm_storeu_ps (r + i, _mm_mul_ps (_mm_mul_ps (_mm_loadu_ps (r + i), gains), rights));
        }

        alignas (16) float last[4];
        _mm_store_ps (last, v);
        values = { last[0], last[1], last[2] };
        return i;
    };

    runRamps<3> ({ &g, &gl, &gr }, numSamples, perSample, fourAtATime);
#else
    runRamps<3> ({ &g, &gl, &gr }, numSamples, perSample);
#endif

    gain = g;
    left = gl;
    right = gr;
}

void fill (const std::array<LinearRamp*, 4>& ramps, const std::array<float*, 4>& values, size_t numSamples) noexcept
{
#if defined (__SSE2__) || defined (_M_X64)
    // Lane k of one register is ramp k, so each addition steps all four ramps
    // once, lane by lane the same addition as alone. Four such steps are four
    // samples of every ramp; a transpose turns them into four samples of each
    // ramp, one store per array. The ramps are read and written only between
    // runs, so they are used in place.
    auto& r0 = *ramps[0];
    auto& r1 = *ramps[1];
    auto& r2 = *ramps[2];
    auto& r3 = *ramps[3];
    float* const out0 = values[0];
    float* const out1 = values[1];
    float* const out2 = values[2];
    float* const out3 = values[3];
    alignas (16) float lanes[4];

    for (size_t i = 0; i < numSamples;)
    {
        const auto run = std::min ({ numSamples - i, r0.plainSteps(), r1.plainSteps(), r2.plainSteps(), r3.plainSteps() });
        const auto end = i + run;
        auto last = _mm_setr_ps (r0.getCurrentValue(), r1.getCurrentValue(), r2.getCurrentValue(), r3.getCurrentValue());
        const auto step = _mm_setr_ps (r0.plainStep(), r1.plainStep(), r2.plainStep(), r3.plainStep());

        for (; i + 4 <= end; i += 4)
        {
            auto a = _mm_add_ps (last, step);
            auto b = _mm_add_ps (a, step);
            auto c = _mm_add_ps (b, step);
            last = _mm_add_ps (c, step);
            auto d = last;

            _MM_TRANSPOSE4_PS (a, b, c, d);
            _mm_storeu_ps (out0 + i, a);
            _mm_storeu_ps (out1 + i, b);
            _mm_storeu_ps (out2 + i, c);
            _mm_storeu_ps (out3 + i, d);
        }

        for (; i < end; ++i)
        {
            last = _mm_add_ps (last, step);
            _mm_store_ps (lanes, last);
            out0[i] = lanes[0];
            out1[i] = lanes[1];
            out2[i] = lanes[2];
            out3[i] = lanes[3];
        }

        _mm_store_ps (lanes, last);
        r0.advancePlain (run, lanes[0]);
        r1.advancePlain (run, lanes[1]);
        r2.advancePlain (run, lanes[2]);
        r3.advancePlain (run, lanes[3]);

        // The sample where a ramp lands: each takes its own step.
        if (i < numSamples)
        {
            const auto v0 = r0.getNextValue(), v1 = r1.getNextValue(), v2 = r2.getNextValue(), v3 = r3.getNextValue();
            out0[i] = v0;
            out1[i] = v1;
            out2[i] = v2;
            out3[i] = v3;
            ++i;
        }
    }
#else
    std::array<LinearRamp, 4> local { *ramps[0], *ramps[1], *ramps[2], *ramps[3] };

    runRamps<4> ({ &local[0], &local[1], &local[2], &local[3] }, numSamples,
                 [&values] (size_t i, const std::array<float, 4>& v)
                 {
                     for (size_t k = 0; k < 4; ++k)
                         values[k][i] = v[k];
                 });

    for (size_t k = 0; k < 4; ++k)
        *ramps[k] = local[k];
#endif
}
}
