#pragma once

#include <juce_core/juce_core.h>

// The stored processing order of the order toolbar (minimal form).
struct ProcessOrder
{
    bool changed = false;
    int order[6] { 0, 1, 2, 3, 4, 5 };
    int previous[6] { 0, 1, 2, 3, 4, 5 };
    juce::String text { "TB:1 2 3 4 5 6" };
};
