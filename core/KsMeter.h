#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Output level meter (minimal form: keeps the block peak).
class KsMeter : public juce::Component
{
public:
    void setValue (const float* samples, int numSamples)
    {
        float peak = 0.0f;
        for (int i = 0; i < numSamples; ++i)
            peak = juce::jmax (peak, std::abs (samples[i]));
        lastPeak.store (peak);
    }

    std::atomic<float> lastPeak { 0.0f };
};
