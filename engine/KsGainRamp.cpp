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

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto gain = smoother.getNextValue();

        for (size_t ch = 0; ch < numChannels; ++ch)
            block.getChannelPointer (ch)[i] *= gain;
    }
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

    for (size_t i = 0; i < numSamples; ++i)
    {
        l[i] *= left.getNextValue();
        r[i] *= right.getNextValue();
    }
}
}
