/*
 * Maps one modulation unit's LFO parameter IDs to atomic fields by their position in the suffix
 * list, so a listener on any thread can store a change that the engine reads later.
 */
#include "core/LfoParams.h"
#include "core/ModBlockRules.h"

namespace
{
    const char* const lfoSuffixes[LfoParams::numIds] =
    {
        "_lfo_wave", "_lfo_rate", "_lfo_sync", "_lfo_ph", "_lfo_inv", "_lfo_offst",
        "_lfo_jit", "_lfo_squ", "_lfo_sat", "_lfo_wid", "_lfo_smth"
    };
}

void LfoParams::init (int unitIndex)
{
    ids.clearQuick();
    // Units count from zero here but from one in the IDs: index 0 gives "mod1_lfo_wave".
    const auto prefix = "mod" + juce::String (unitIndex + 1);

    for (auto* suffix : lfoSuffixes)
        ids.add (prefix + suffix);

    displayValue = 0.0;
}

bool LfoParams::setParameterIfOwned (const juce::String& id, float x)
{
    // The case number is the ID's position in lfoSuffixes, so the two lists must stay in the same
    // order.
    switch (ids.indexOf (id))
    {
        case 0:  wave.exchange (ModBlockRules::truncateToInt (x)); return true;
        // Only rate and sync raise changed.
        case 1:  rate.exchange (x);        changed.exchange (true); return true;
        case 2:  sync.exchange (x > 0.0f); changed.exchange (true); return true;
        case 3:  phase.exchange (x); return true;
        case 4:  invert.exchange (x > 0.0f); return true;
        // Maps 0 to 1 onto -1 to 1, so 0.75 becomes 0.5.
        case 5:  offset.exchange ((x - 0.5f) * 2.0f); return true;
        case 6:  jitter.exchange (x); return true;
        case 7:  square.exchange (x > 0.0f); return true;
        case 8:  saturate.exchange (x > 0.0f); return true;
        case 9:  width.exchange (x); return true;
        case 10: smooth.exchange (x); return true;
        default: return false;
    }
}
