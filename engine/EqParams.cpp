#include "engine/EqParams.h"

namespace
{
constexpr int firstSlotIndex = 7;
}

EqParams::EqParams()
{
    init();
}

void EqParams::init()
{
    ids.clear();

    for (auto* id : { "eq_onoff", "eq_low_freq", "eq_low_gain", "eq_mid_freq",
                      "eq_mid_gain", "eq_high_freq", "eq_high_gain" })
        ids.add (id);

    for (auto* control : { "eq_low_gain", "eq_mid_gain", "eq_high_gain",
                           "eq_low_freq", "eq_mid_freq", "eq_high_freq" })
    {
        const juce::String stem (control);
        ids.add (stem + "_modsrc1");
        ids.add (stem + "_modsrc2");
        ids.add (stem + "_moddep1");
        ids.add (stem + "_moddep2");
    }

    slots.clear();
}

void EqParams::setParameter (const juce::String& id, float value)
{
    setParameterAt (ids.indexOf (id), value);
}

void EqParams::setParameterAt (int index, float value)
{
    if (index < 0 || index >= ids.size())
        return;

    switch (index)
    {
        case -1: break;
        case 0:  on.exchange (value > 0.0f); break;
        case 1:  lowFreq.exchange (value); break;
        case 2:  lowGain.exchange (value); break;
        case 3:  midFreq.exchange (value); break;
        case 4:  midGain.exchange (value); break;
        case 5:  highFreq.exchange (value); break;
        case 6:  highGain.exchange (value); break;
        default:
            slots.setByGroupIndex (index - firstSlotIndex, value,
                                   [this] (float depth) { return signedCurve0 (*curveTables, depth); });
            break;
    }
}
