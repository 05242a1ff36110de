#include "engine/EqParams.h"

EqParams::EqParams()
{
    init();
}

void EqParams::init()
{
    buildIdList ({ "eq_onoff", "eq_low_freq", "eq_low_gain", "eq_mid_freq",
                   "eq_mid_gain", "eq_high_freq", "eq_high_gain" },
                 { "eq_low_gain", "eq_mid_gain", "eq_high_gain",
                   "eq_low_freq", "eq_mid_freq", "eq_high_freq" });
}

void EqParams::setParameter (const juce::String& id, float value)
{
    setParameterAt (getIdList().indexOf (id), value);
}

void EqParams::setParameterAt (int index, float value)
{
    switch (valueIndexOrStoreSlotAt (index, value))
    {
        case 0:  on.exchange (value > 0.0f); break;
        case 1:  lowFreq.exchange (value); break;
        case 2:  lowGain.exchange (value); break;
        case 3:  midFreq.exchange (value); break;
        case 4:  midGain.exchange (value); break;
        case 5:  highFreq.exchange (value); break;
        case 6:  highGain.exchange (value); break;
        default: break;
    }
}
