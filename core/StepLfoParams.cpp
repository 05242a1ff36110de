/*
 * Builds one unit's 85 parameter IDs in a fixed order: five global IDs, then each per-step suffix
 * for steps 1 to 16. setParameterIfOwned maps an ID's position in that list to the atomic it
 * writes.
 */
#include "core/StepLfoParams.h"
#include "core/ModBlockRules.h"

void StepLfoParams::init (int newUnitIndex)
{
    unitIndex = newUnitIndex;
    ids.clearQuick();
    // Units are numbered from 1 in IDs, so unit 0 gives "mod1".
    const auto prefix = "mod" + juce::String (newUnitIndex + 1);

    for (auto* suffix : { "_slfo_spd", "_slfo_start", "_slfo_size", "_slfo_stepratemode", "_slfo_swg" })
        ids.add (prefix + suffix);

    for (auto* stepSuffix : { "_slfo_w", "_slfo_vl", "_slfo_m1_r", "_slfo_m2_r", "_slfo_on" })
        for (int s = 1; s <= numSteps; ++s)
            ids.add (prefix + stepSuffix + juce::String (s));

    displayValue = 0;
}

bool StepLfoParams::setParameterIfOwned (const juce::String& id, float x)
{
    // indexOf is a linear search over the 85 IDs; an unknown ID returns -1, and the caller is told
    // the ID is not this unit's.
    const int index = ids.indexOf (id);

    if (index < 0)
        return false;

    switch (index)
    {
        // Speed and modifier 1 also set their changed flags; the other values are stored alone.
        case 0: speed.exchange (ModBlockRules::truncateToInt (x)); speedChanged.exchange (true); return true;
        case 1: start.exchange (ModBlockRules::truncateToInt (x)); return true;
        case 2: size.exchange (ModBlockRules::truncateToInt (x)); return true;
        case 3: rateMode.exchange (ModBlockRules::truncateToInt (x)); return true;
        case 4: swing.exchange (x); return true;
        default: break;
    }

    // For "mod2_slfo_vl3", index 5 + 16 + 2 = 23 gives group 1, step 2, so levels[2] is written.
    const int group = (index - numGlobalIds) / numSteps;
    const int step  = (index - numGlobalIds) % numSteps;

    switch (group)
    {
        case 0:  shapes[step].exchange (ModBlockRules::truncateToInt (x)); break;
        case 1:  levels[step].exchange (x); break;
        case 2:  modifier1[step].exchange (ModBlockRules::truncateToInt (x)); modifierChanged.exchange (true); break;
        case 3:  modifier2[step].exchange (ModBlockRules::modifier2Multiplier (x)); break;
        // Group 4 is the "_slfo_on" block, the last suffix in init's order.
        default: stepOn[step].store (x, std::memory_order_relaxed); break;
    }

    return true;
}
