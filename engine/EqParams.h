#pragma once

#include "engine/KsSectionParams.h"

#include <juce_core/juce_core.h>

#include <atomic>

// Parameter block of the 3-band EQ: the switch, three bands' frequency and
// gain, and the modulation slots of the six knobs. Written on the thread that
// sets a parameter, read once per block.
class EqParams : public KsSectionParams<6>
{
public:
    EqParams();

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

    // Normalised 0..1 knob values.
    std::atomic<float> lowFreq { 0.5f }, lowGain { 0.5f };
    std::atomic<float> midFreq { 0.5f }, midGain { 0.5f };
    std::atomic<float> highFreq { 0.5f }, highGain { 0.5f };
    std::atomic<bool> on { false };

    // The slots' controls: 0 low gain, 1 mid gain, 2 high gain, 3 low freq, 4 mid freq,
    // 5 high freq.

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqParams)
};
