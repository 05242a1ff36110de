/*
 * Routes master-section writes, by ID or by index, to the input, mix and output atomics, which
 * valueAt maps from indices 0 to 2 and which are stored with release order.
 */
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
    // An ID not in the list gives index -1, and valueAt returns no target for it.
    setParameterAt (getIdList().indexOf (id), value);
}

void MasterParams::setParameterAt (int index, float value)
{
    if (valueIndexOrStoreSlotAt (index, value) >= 0)
        if (auto* target = valueAt (index))
            target->store (value, std::memory_order_release);
}

std::atomic<float>* MasterParams::valueAt (int index) noexcept
{
    switch (index)
    {
        case 0:  return &input;
        case 1:  return &mix;
        case 2:  return &output;
        default: return nullptr;
    }
}
