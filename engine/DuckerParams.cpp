#include "engine/DuckerParams.h"

namespace
{
constexpr int firstSlotIndex = 5;
}

DuckerParams::DuckerParams()
{
    init();
}

void DuckerParams::init()
{
    ids.clear();

    for (auto* id : { "ducker_onoff", "ducker_sc", "ducker_sens", "ducker_atk", "ducker_rel" })
        ids.add (id);

    for (auto* control : { "ducker_sens", "ducker_atk", "ducker_rel" })
    {
        const juce::String stem (control);
        ids.add (stem + "_modsrc1");
        ids.add (stem + "_modsrc2");
        ids.add (stem + "_moddep1");
        ids.add (stem + "_moddep2");
    }

    slots.clear();
}

void DuckerParams::setParameter (const juce::String& id, float value)
{
    setParameterAt (ids.indexOf (id), value);
}

void DuckerParams::setParameterAt (int index, float value)
{
    if (index < 0 || index >= ids.size())
        return;

    switch (index)
    {
        case -1: break;
        case 0:  on.exchange (value > 0.5f); break;
        case 1:  sidechain.exchange (value > 0.5f); break;
        case 2:  sensitivity.exchange (value); break;
        case 3:  attack.exchange (value); break;
        case 4:  release.exchange (value); break;
        default:
            slots.setByGroupIndex (index - firstSlotIndex, value,
                                   [this] (float depth) { return signedCurve0 (*curveTables, depth); });
            break;
    }
}
