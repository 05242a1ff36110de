#pragma once

#include <juce_core/juce_core.h>
#include <atomic>

// Parameter block of the waveshaper (minimal form).
struct WsParams
{
    juce::StringArray ids;
    std::atomic<double> displayValue1 { 0.0 }, displayValue2 { 0.0 };

    void init() { ids.clear(); displayValue1 = 1.0; }
};
