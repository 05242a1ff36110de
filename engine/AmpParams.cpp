#include "engine/AmpParams.h"

AmpParams::AmpParams()
{
    init();
}

void AmpParams::init()
{
    buildIdList ({ "amp_vol", "amp_pan" },
                 { "amp_vol", "amp_pan" });
}

void AmpParams::setParameter (const juce::String& id, float value)
{
    setParameterAt (getIdList().indexOf (id), value);
}

void AmpParams::setParameterAt (int index, float value)
{
    switch (valueIndexOrStoreSlotAt (index, value))
    {
        case 0:  volume.exchange (value); break;
        case 1:  pan.exchange (value); break;
        default: break;
    }
}
