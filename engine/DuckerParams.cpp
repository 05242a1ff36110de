/*
 * Turns ducker parameter writes, given by ID or by list position, into atomic stores: two switches
 * and three plain values.
 */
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
    const auto valueIndex = valueIndexOrStoreSlotAt (index, value);

    // Positions 0 and 1 are switches stored as bools, on only above 0.5, so 0.5 itself counts as
    // off.
    if (valueIndex == 0)
        on.store (value > 0.5f, std::memory_order_release);
    else if (valueIndex == 1)
        sidechain.store (value > 0.5f, std::memory_order_release);
    else if (auto* target = valueAt (valueIndex))
        target->store (value, std::memory_order_release);
}

// The switches return nullptr here, so a ChainParameterRoute on them cannot store directly and
// goes through the block.
std::atomic<float>* DuckerParams::valueAt (int index) noexcept
{
    switch (index)
    {
        case 2:  return &sensitivity;
        case 3:  return &attack;
        case 4:  return &release;
        default: return nullptr;
    }
}
