/*
 * Keeps one modulation unit's sample-and-hold settings in atomics that are fed by parameter ID.
 * init must run first, because setParameterIfOwned picks a field by the ID's position in the list
 * that init builds.
 */
#include "core/SahParams.h"
#include "core/ModBlockRules.h"

void SahParams::init (int unitIndex)
{
    ids.clearQuick();
    // Units count from 1 in IDs: unitIndex 0 gives "mod1_sah_srcwave" and six more.
    const auto prefix = "mod" + juce::String (unitIndex + 1);

    for (auto* suffix : { "_sah_srcwave", "_sah_srcrate", "_sah_srcsync", "_sah_srcph",
                          "_sah_dstrate", "_sah_dstsync", "_sah_smth" })
        ids.add (prefix + suffix);
}

bool SahParams::setParameterIfOwned (const juce::String& id, float x)
{
    // An ID that is not in the list gives -1, so the default returns false and the caller can try
    // another block.
    switch (ids.indexOf (id))
    {
        case 0:  sourceWave.exchange (ModBlockRules::truncateToInt (x)); return true;
        case 1:  sourceRate.exchange (x);          sourceChanged.exchange (true); return true;
        case 2:  sourceSync.exchange (x > 0.5f);   sourceChanged.exchange (true); return true;
        case 3:  sourcePhase.exchange (x); return true;
        case 4:  clockRate.exchange (x);           clockChanged.exchange (true); return true;
        case 5:  clockSync.exchange (x > 0.5f);    clockChanged.exchange (true); return true;
        case 6:  smooth.exchange (x); return true;
        default: return false;
    }
}
