#include "engine/MasterParams.h"

namespace
{
constexpr int firstSlotIndex = 3;
}

MasterParams::MasterParams()
{
    init();
}

void MasterParams::init()
{
    ids.clear();

    for (auto* id : { "master_in", "master_mix", "master_out" })
        ids.add (id);

    for (auto* control : { "master_in", "master_mix", "master_out" })
    {
        const juce::String stem (control);
        ids.add (stem + "_modsrc1");
        ids.add (stem + "_modsrc2");
        ids.add (stem + "_moddep1");
        ids.add (stem + "_moddep2");
    }

    slots.clear();
}

void MasterParams::setParameter (const juce::String& id, float value)
{
    setParameterAt (ids.indexOf (id), value);
}

void MasterParams::setParameterAt (int index, float value)
{
    if (index < 0 || index >= ids.size())
        return;

    switch (index)
    {
        case -1: break;
        case 0:  input.exchange (value); break;
        case 1:  mix.exchange (value); break;
        case 2:  output.exchange (value); break;
        default:
            slots.setByGroupIndex (index - firstSlotIndex, value,
                                   [this] (float depth) { return signedCurve0 (*curveTables, depth); });
            break;
    }
}
