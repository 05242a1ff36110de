/*
 * Builds the EQ's ID list on construction and routes a written value by its list position to the
 * switch or to one of the six knob values.
 */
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
    const auto valueIndex = valueIndexOrStoreSlotAt (index, value);

    // Result 0 is the switch, on for any value above zero; results 1 to 6 reach a knob through
    // valueAt, and anything else stores nothing here.
    if (valueIndex == 0)
        on.store (value > 0.0f, std::memory_order_release);
    else if (auto* target = valueAt (valueIndex))
        target->store (value, std::memory_order_release);
}

std::atomic<float>* EqParams::valueAt (int index) noexcept
{
    switch (index)
    {
        case 1:  return &lowFreq;
        case 2:  return &lowGain;
        case 3:  return &midFreq;
        case 4:  return &midGain;
        case 5:  return &highFreq;
        case 6:  return &highGain;
        default: return nullptr;
    }
}
