#include "engine/AmpParams.h"

namespace
{
enum Index { volumeIndex = 0, panIndex = 1, firstSlotIndex = 2 };
}

AmpParams::AmpParams()
{
    init();
}

void AmpParams::init()
{
    ids.clear();
    ids.add ("amp_vol");
    ids.add ("amp_pan");

    for (auto* control : { "amp_vol", "amp_pan" })
    {
        const juce::String stem (control);
        ids.add (stem + "_modsrc1");
        ids.add (stem + "_modsrc2");
        ids.add (stem + "_moddep1");
        ids.add (stem + "_moddep2");
    }

    slots.clear();
}

void AmpParams::setParameter (const juce::String& id, float value)
{
    setParameterAt (ids.indexOf (id), value);
}

void AmpParams::setParameterAt (int index, float value)
{
    if (index < 0 || index >= ids.size())
        return;

    if (index == volumeIndex)
        volume.exchange (value);
    else if (index == panIndex)
        pan.exchange (value);
    else if (index >= firstSlotIndex)
        slots.setByGroupIndex (index - firstSlotIndex, value,
                               [this] (float depth) { return signedCurve0 (*curveTables, depth); });
}
