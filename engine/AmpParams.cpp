/*
 * Turns amp/pan parameter writes, given by ID or by list position, into stores to the atomic
 * volume and pan values.
 */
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
    // An unknown ID gives indexOf -1, which is passed on as it is.
    setParameterAt (getIdList().indexOf (id), value);
}

void AmpParams::setParameterAt (int index, float value)
{
    // Stores only on a non-negative result; position 0 is volume, 1 is pan, and any other position
    // finds no target.
    if (valueIndexOrStoreSlotAt (index, value) >= 0)
        if (auto* target = valueAt (index))
            target->store (value, std::memory_order_release);
}

std::atomic<float>* AmpParams::valueAt (int index) noexcept
{
    switch (index)
    {
        case 0:  return &volume;
        case 1:  return &pan;
        default: return nullptr;
    }
}
