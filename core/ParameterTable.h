#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in's host parameters, one row each. The row index is the parameter's
// identity everywhere: host index, state XML, initialise and randomiser groups.
struct ParameterTable
{
    static constexpr int numRows = 122;

    // Section boundaries (first row of each section).
    static constexpr int firstDelayRow = 0;
    static constexpr int firstAmpRow = 43;
    static constexpr int firstEqRow = 53;
    static constexpr int firstDuckerRow = 84;
    static constexpr int firstMasterRow = 101;
    static constexpr int firstRandomRangeRow = 118;

    juce::StringArray ids;
    juce::StringArray names;
    std::vector<juce::NormalisableRange<float>> ranges;
    std::vector<float> defaults;
    std::vector<int> nonAutomatable;
};

void buildParameterTable (ParameterTable& table);
