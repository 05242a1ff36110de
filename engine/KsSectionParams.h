#pragma once

#include "core/CurveTables.h"
#include "engine/KsModSlots.h"

#include <juce_core/juce_core.h>

#include <initializer_list>

// What the parameter blocks of the chain's sections share: an ID list of the
// section's own values followed by four modulation-slot IDs per modulatable
// control ("_modsrc1", "_modsrc2", "_moddep1", "_moddep2"), and the slots those
// IDs write. Written on the thread that sets a parameter, read once per block.
template <int NumControls>
class KsSectionParams
{
public:
    const juce::StringArray& getIdList() const noexcept     { return ids; }
    bool containsId (const juce::String& id) const          { return ids.contains (id); }

    // Recomputes the modulated flag of one control.
    void updateModulatedFlag (int control)                  { slots.updateModulatedFlag (control); }

    KsModSlots<NumControls> slots;

protected:
    KsSectionParams() = default;
    ~KsSectionParams() = default;

    // Rebuilds the ID list from the section's own IDs and its modulatable
    // controls (in slot order), and clears the slots.
    void buildIdList (std::initializer_list<const char*> valueIds, std::initializer_list<const char*> controls)
    {
        jassert (controls.size() == (size_t) NumControls);

        ids.clear();

        for (auto* id : valueIds)
            ids.add (id);

        numValueIds = ids.size();

        for (auto* control : controls)
        {
            const juce::String stem (control);

            for (auto* suffix : { "_modsrc1", "_modsrc2", "_moddep1", "_moddep2" })
                ids.add (stem + suffix);
        }

        slots.clear();
    }

    // For one of the section's own IDs, its place in the list. A slot ID
    // stores its value in the slots (depths through the signed depth curve)
    // and, like an ID outside the list, gives -1.
    int valueIndexOrStoreSlot (const juce::String& id, float value)
    {
        return valueIndexOrStoreSlotAt (ids.indexOf (id), value);
    }

    // The same for an ID given by its place in the list (found once by the
    // caller, so automation need not search the list on every change).
    int valueIndexOrStoreSlotAt (int index, float value)
    {
        if (index < 0 || index >= ids.size())
            return -1;

        if (index < numValueIds)
            return index;

        slots.setByGroupIndex (index - numValueIds, value,
                               [this] (float depth) { return signedCurve0 (*curveTables, depth); });
        return -1;
    }

private:
    CurveTablesHandle curveTables;
    juce::StringArray ids;
    int numValueIds = 0;
};
