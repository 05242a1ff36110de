#include "engine/KsGainRamp.h"

namespace KsGainRamp
{
void setSteps (Smoother& smoother, int steps) noexcept
{
    smoother.reset (juce::jmax (0, steps));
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
}
