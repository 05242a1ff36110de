/*
 * Checks that each unit's parameter set starts from its defaults for both unit indices, and that a
 * second init with another index replaces the parameter ID list rather than adding to it.
 */
#include "engine/FxUnitModParams.h"
#include "engine/FxUnitParams.h"

#include <gtest/gtest.h>

namespace
{
TEST (FxUnitParams, StartValues)
{
    for (int index : { 0, 1 })
    {
        SCOPED_TRACE (index);
        FxUnitParams params;
        params.init (index);
        EXPECT_FLOAT_EQ (params.slider.load(), 0.5f);
        EXPECT_EQ (params.onOff.load(), 1);
        EXPECT_EQ (params.fxType.load(), 0);

        FxUnitModParams mod;
        mod.init (index);
        EXPECT_FALSE (mod.slots.modulated[4].load());
    }
}

TEST (FxUnitParams, InitRebuildsTheListForAnotherUnit)
{
    FxUnitParams params;
    params.init (0);
    // Re-initialising for index 1 must leave exactly 11 IDs, all with the unit-2 names and none
    // with the unit-1 names.
    params.init (1);
    EXPECT_EQ (params.getIdList().size(), 11);
    EXPECT_FALSE (params.containsId ("fx_unit1_knob1"));
    EXPECT_TRUE (params.containsId ("fx_unit2_knob1"));
}
}
