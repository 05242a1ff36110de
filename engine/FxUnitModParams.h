#pragma once

#include "core/CurveTables.h"
#include "engine/KsModSlots.h"

#include <juce_core/juce_core.h>

// Modulation slots of one FX unit's five knobs. The unit has no processing
// stage; the block holds its start values and its ID list.
class FxUnitModParams
{
public:
    FxUnitModParams() = default;

    // Builds the ID list of unit index + 1 and clears the slots.
    void init (int index);

    const juce::StringArray& getIdList() const noexcept     { return ids; }
    bool containsId (const juce::String& id) const          { return ids.contains (id); }

    // Controls: knobs 1 to 5.
    KsModSlots<5> slots;

private:
    juce::StringArray ids;
    CurveTablesHandle curveTables;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxUnitModParams)
};
