/*
 * Holds the ten parameter IDs of one modulation unit and routes incoming values by ID into the
 * matching atomic field, raising changed on each hit. init must run first, and envSuffixes must
 * keep the order of the switch cases.
 */
#include "core/EnvParams.h"

namespace
{
    const char* const envSuffixes[EnvParams::numIds] =
    {
        "_env_hp", "_env_lp", "_env_atk", "_env_rel", "_env_gain",
        "_env_smth", "_env_amp", "_env_delay", "_env_inv", "_env_sc"
    };
}

void EnvParams::init (int unitIndex)
{
    ids.clearQuick();
    // Unit indices count from 0 and IDs from 1: unitIndex 0 gives "mod1_env_hp" as the first ID.
    const auto prefix = "mod" + juce::String (unitIndex + 1);

    for (auto* suffix : envSuffixes)
        ids.add (prefix + suffix);

    displayValue = 0.0;
}

bool EnvParams::setParameterIfOwned (const juce::String& id, float x)
{
    switch (ids.indexOf (id))
    {
        case 0:  highPass.exchange (x);  break;
        case 1:  lowPass.exchange (x);   break;
        case 2:  attack.exchange (x);    break;
        case 3:  release.exchange (x);   break;
        case 4:  gain.exchange (x);      break;
        case 5:  smooth.exchange (x);    break;
        case 6:  amount.exchange (x);    break;
        case 7:  delay.exchange (x);     break;
        case 8:  invert.exchange (x > 0.0f);    break;
        case 9:  sidechain.exchange (x > 0.0f); break;
        default: return false;
    }

    changed.exchange (true);
    return true;
}
