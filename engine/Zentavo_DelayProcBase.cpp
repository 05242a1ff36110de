#include "engine/Zentavo_DelayProcBase.h"

#include <cmath>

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

    juce::dsp::AudioBlock<float> lines (delayLineMemory, 2, (size_t) ringLength, 16);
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
            juce::FloatVectorOperations::clear (line, ringLength);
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
