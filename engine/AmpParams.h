#pragma once

#include "engine/KsSectionParams.h"

#include <juce_core/juce_core.h>

#include <atomic>

// Parameter block of the amp/pan stage: volume and pan with their modulation
// slots. Written on the thread that sets a parameter, read once per block.
class AmpParams : public KsSectionParams<2>
{
public:
    AmpParams();

    // Fills the ID list and clears the modulation slots.
    void init();

    // Stores a value by its ID; an ID outside the list changes nothing.
    void setParameter (const juce::String& id, float value);
    // `index` is the ID's position in getIdList(); out-of-range indices are ignored.
    void setParameterAt (int index, float value);

    // The plain value an ID of the list stores into unchanged, or nullptr for
    // a switch, a slot or an index outside the list: a route that holds it
    // changes the value with one store.
    std::atomic<float>* valueAt (int index) noexcept;

    std::atomic<float> volume { 0.5f };
    std::atomic<float> pan { 0.5f };

    // The slots' controls: 0 volume, 1 pan.

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmpParams)
};
