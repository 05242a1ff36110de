/*
 * One-pole slewing is applied in place to up to two channels, with each channel's last output
 * carried over in state between calls. processWithAmount maps a 0..1 amount to a time, then
 * smooths channel 0 only.
 */
#include "engine/mod/SlewSmoother.h"

#include <cmath>

void SlewSmoother::process (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    const int n = juce::jmin (numSamples, (int) block.getNumSamples());
    const int channels = juce::jmin (2, (int) block.getNumChannels());

    for (int c = 0; c < channels; ++c)
    {
        float* data = block.getChannelPointer ((size_t) c);
        float y = state[c];

        for (int i = 0; i < n; ++i)
        {
            const float x = data[i];
            // Each sample moves toward the input by a fixed fraction of the gap. The fraction
            // depends on whether the input lies above or below the output.
            y += (x > y ? risingCoefficient : fallingCoefficient) * (x - y);
            data[i] = y;
        }

        state[c] = y;
    }

    // Near-zero state is snapped to exactly 0 so a decayed tail settles.
    for (auto& s : state)
        if (std::abs (s) <= 1.0e-8f)
            s = 0.0f;
}

void SlewSmoother::processWithAmount (juce::dsp::AudioBlock<float>& block, float amount, int numSamples) noexcept
{
    if (! (amount > 0.0f))
        return;

    // An amount of 0.5 gives 0.003 + 0.597 * 0.125 ≈ 78 ms.
    const float time = 0.003f + 0.597f * amount * amount * amount;
    // The divisor is at least 10 samples, so the coefficient never exceeds 0.1.
    setCoefficients (1.0f / juce::jmax (time * sampleRate, 10.0f));
    auto channel0 = block.getSingleChannelBlock (0);
    process (channel0, numSamples);
}
