/*
 * Builds twenty modulation IDs for one FX unit, every depth ID before every source ID, two slots
 * per knob, then clears the slots.
 */
#include "engine/FxUnitModParams.h"

void FxUnitModParams::init (int index)
{
    ids.clear();
    const auto prefix = "fx_unit" + juce::String (index + 1);

    for (auto* kind : { "_moddep", "_modsrc" })
        for (int knob = 1; knob <= 5; ++knob)
            for (int slot = 1; slot <= 2; ++slot)
                ids.add (prefix + "_knob" + juce::String (knob) + kind + juce::String (slot));

    slots.clear();
}
