#include "engine/Zentavo_DelayProcBase.h"

#include <cmath>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define ZENTAVO_GLIDE_SSE 1
#else
 #define ZENTAVO_GLIDE_SSE 0
#endif

Zentavo_DelayProcBase::Zentavo_DelayProcBase (DelayParams& p) : params (p) {}

Zentavo_DelayProcBase::~Zentavo_DelayProcBase() = default;

int Zentavo_DelayProcBase::ringLengthFor (double sampleRate) noexcept
{
    // Whole samples of the longest delay, one more for the interpolation tap and
    // one spare so the tap never lands on the slot written last.
    return (int) std::ceil (sampleRate * maxDelaySeconds) + 2;
}

void Zentavo_DelayProcBase::allocateDelayLines (double sampleRate)
{
    ringLength = ringLengthFor (sampleRate);

    // One slot past the ring's end mirrors its first slot (see mirrorRingStart).
    juce::dsp::AudioBlock<float> lines (delayLineMemory, 2, (size_t) ringLength + 1, 16);
    lineStart[0] = lines.getChannelPointer (0);
    lineStart[1] = lines.getChannelPointer (1);
    writePosition = ringLength - 1;
    clearBuffers();
}

void Zentavo_DelayProcBase::allocateTimeBuffers (int maximumBlockSize)
{
    timeBuffers = juce::dsp::AudioBlock<float> (timeBufferMemory, 2, (size_t) juce::jmax (1, maximumBlockSize));
    timeBuffers.clear();
}

void Zentavo_DelayProcBase::clearBuffers() noexcept
{
    for (auto* line : lineStart)
        if (line != nullptr)
            juce::FloatVectorOperations::clear (line, ringLength + 1);
}

//==============================================================================
void Zentavo_DelayProcBase::TimeSmoother::setup (double rate, double base, double sens)
{
    sampleRate = rate;
    baseFrequency = base;
    sensitivity = sens;

    const auto t = std::tan (juce::MathConstants<double>::pi * baseFrequency / sampleRate);
    coefficient = 2.0 * t / (1.0 + t);

    for (int c = 0; c < 2; ++c)
        low1[c] = low2[c] = 0.0;
}

void Zentavo_DelayProcBase::TimeSmoother::process (float* samples, int channel, int numSamples) noexcept
{
    // Fixed glide rate: the per-sample coefficient stays at the base value.
    const auto g = coefficient;
    auto l1 = low1[channel];
    auto l2 = low2[channel];

    for (int i = 0; i < numSamples; ++i)
    {
        l1 += ((double) samples[i] - l1) * g;
        l2 += (l1 - l2) * g;
        samples[i] = (float) l2;
    }

    low1[channel] = l1;
    low2[channel] = l2;
}

bool Zentavo_DelayProcBase::TimeSmoother::glideTo (float* samples, int channel, float target, int numSamples) noexcept
{
    juce::FloatVectorOperations::fill (samples, target, numSamples);

    if (low1[channel] == (double) target && low2[channel] == (double) target)
        return false;

    process (samples, channel, numSamples);

    if ((float) low1[channel] == target && (float) low2[channel] == target)
        low1[channel] = low2[channel] = (double) target;

    return true;
}

void Zentavo_DelayProcBase::TimeSmoother::glideBoth (float* left, float* right, float leftTarget, float rightTarget,
                                                     int numSamples, bool moved[2]) noexcept
{
#if ZENTAVO_GLIDE_SSE
    const float targets[2] { leftTarget, rightTarget };

    for (int c = 0; c < 2; ++c)
        moved[c] = ! (low1[c] == (double) targets[c] && low2[c] == (double) targets[c]);

    if (! moved[0] && ! moved[1])
    {
        juce::FloatVectorOperations::fill (left, leftTarget, numSamples);
        juce::FloatVectorOperations::fill (right, rightTarget, numSamples);
        return;
    }

    // Every sample of both channels comes out of the recursion. A channel at
    // rest goes through it unchanged: its stages equal the target, so each
    // step adds exactly zero and it writes its target.
    const auto x = _mm_setr_pd ((double) leftTarget, (double) rightTarget);
    const auto g = _mm_set1_pd (coefficient);
    auto l1 = _mm_loadu_pd (low1);
    auto l2 = _mm_loadu_pd (low2);

    // One sample of both channels: the left/right times in the low two floats.
    const auto step = [&]
    {
        l1 = _mm_add_pd (l1, _mm_mul_pd (_mm_sub_pd (x, l1), g));
        l2 = _mm_add_pd (l2, _mm_mul_pd (_mm_sub_pd (l1, l2), g));
        return _mm_cvtpd_ps (l2);
    };

    int i = 0;

    for (; i + 4 <= numSamples; i += 4)
    {
        const auto t0 = step();
        const auto t1 = step();
        const auto t2 = step();
        const auto t3 = step();
        const auto pairs01 = _mm_movelh_ps (t0, t1);   // L0 R0 L1 R1
        const auto pairs23 = _mm_movelh_ps (t2, t3);   // L2 R2 L3 R3
        _mm_storeu_ps (left + i, _mm_shuffle_ps (pairs01, pairs23, _MM_SHUFFLE (2, 0, 2, 0)));
        _mm_storeu_ps (right + i, _mm_shuffle_ps (pairs01, pairs23, _MM_SHUFFLE (3, 1, 3, 1)));
    }

    for (; i < numSamples; ++i)
    {
        const auto out = step();
        _mm_store_ss (left + i, out);
        _mm_store_ss (right + i, _mm_shuffle_ps (out, out, _MM_SHUFFLE (1, 1, 1, 1)));
    }

    _mm_storeu_pd (low1, l1);
    _mm_storeu_pd (low2, l2);

    for (int c = 0; c < 2; ++c)
        if ((float) low1[c] == targets[c] && (float) low2[c] == targets[c])
            low1[c] = low2[c] = (double) targets[c];
#else
    moved[0] = glideTo (left, 0, leftTarget, numSamples);
    moved[1] = glideTo (right, 1, rightTarget, numSamples);
#endif
}
