#include "engine/MasterParams.h"

MasterParams::MasterParams()
{
    init();
}

void MasterParams::init()
{
    buildIdList ({ "master_in", "master_mix", "master_out" },
                 { "master_in", "master_mix", "master_out" });
}

void MasterParams::setParameter (const juce::String& id, float value)
{
    setParameterAt (getIdList().indexOf (id), value);
}

void MasterParams::setParameterAt (int index, float value)
{
    switch (valueIndexOrStoreSlotAt (index, value))
    {
        case 0:  input.exchange (value); break;
        case 1:  mix.exchange (value); break;
        case 2:  output.exchange (value); break;
        default: break;
    }
}
