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
            y += (x > y ? risingCoefficient : fallingCoefficient) * (x - y);
            data[i] = y;
        }

        state[c] = y;
    }

    for (auto& s : state)
        if (std::abs (s) <= 1.0e-8f)
            s = 0.0f;
}
