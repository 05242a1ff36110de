#pragma once

#include "core/CurveTables.h"
#include "engine/KsModSlots.h"

#include <juce_core/juce_core.h>

#include <atomic>

// Parameter block of the amp/pan stage: volume and pan with their modulation
// slots. Written on the thread that sets a parameter, read once per block.
class AmpParams
{
public:
    AmpParams();

    // Fills the ID list and clears the modulation slots.
    void init();

    const juce::StringArray& getIdList() const noexcept     { return ids; }
    bool containsId (const juce::String& id) const          { return ids.contains (id); }

    // Stores a value by its ID; an ID outside the list changes nothing.
    void setParameter (const juce::String& id, float value);
    // `index` is the ID's position in getIdList(); out-of-range indices are ignored.
    void setParameterAt (int index, float value);

    // Recomputes the modulated flag of control 0 (volume) or 1 (pan).
    void updateModulatedFlag (int control)                  { slots.updateModulatedFlag (control); }

    std::atomic<float> volume { 0.5f };
    std::atomic<float> pan { 0.5f };

    // Controls: 0 volume, 1 pan.
    KsModSlots<2> slots;

private:
    CurveTablesHandle curveTables;
    juce::StringArray ids;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmpParams)
};
