#include "engine/DuckerParams.h"

DuckerParams::DuckerParams()
{
    init();
}

void DuckerParams::init()
{
    buildIdList ({ "ducker_onoff", "ducker_sc", "ducker_sens", "ducker_atk", "ducker_rel" },
                 { "ducker_sens", "ducker_atk", "ducker_rel" });
}

void DuckerParams::setParameter (const juce::String& id, float value)
{
    setParameterAt (getIdList().indexOf (id), value);
}

void DuckerParams::setParameterAt (int index, float value)
{
    switch (valueIndexOrStoreSlotAt (index, value))
    {
        case 0:  on.exchange (value > 0.5f); break;
        case 1:  sidechain.exchange (value > 0.5f); break;
        case 2:  sensitivity.exchange (value); break;
        case 3:  attack.exchange (value); break;
        case 4:  release.exchange (value); break;
        default: break;
    }
}
