#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <atomic>

#include "core/CurveTables.h"

// Parameter block of the waveshaper. It keeps its ID list and display values
// for the editor; no audio code reads it.
class WsParams
{
public:
    WsParams();
    ~WsParams();

    // Fills the ID list and sets the first display value to 1.
    void init();

    bool containsId (const juce::String& id) const { return ids.contains (id); }
    const juce::StringArray& getIdList() const noexcept { return ids; }

    std::atomic<bool>  enabled { true };
    std::atomic<float> values[5] { { 0.0f }, { 0.0f }, { 0.0f }, { 1.0f }, { 0.0f } };
    std::atomic<bool>  flags[2] { { false }, { false } };

    juce::Array<float> curvePointsX, curvePointsY;

    juce::Value displayValue1, displayValue2, displayValue3;

private:
    CurveTablesHandle curveTables;
    juce::StringArray ids;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WsParams)
};
