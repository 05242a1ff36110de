#include "engine/FxUnitModParams.h"
#include "engine/FxUnitParams.h"

#include <gtest/gtest.h>

namespace
{
TEST (FxUnitParams, IdListsAndStartValues)
{
    for (int index : { 0, 1 })
    {
        SCOPED_TRACE (index);
        const auto prefix = "fx_unit" + juce::String (index + 1);

        FxUnitParams params;
        params.init (index);
        const auto& ids = params.getIdList();
        ASSERT_EQ (ids.size(), 11);
        EXPECT_EQ (ids[0], prefix + "_knob1");
        EXPECT_EQ (ids[4], prefix + "_button1");
        EXPECT_EQ (ids[7], prefix + "_button4");
        EXPECT_EQ (ids[8], prefix + "_slider");
        EXPECT_EQ (ids[9], prefix + "_onoff");
        EXPECT_EQ (ids[10], prefix + "_fxtype");
        EXPECT_FLOAT_EQ (params.slider.load(), 0.5f);
        EXPECT_EQ (params.onOff.load(), 1);
        EXPECT_EQ (params.fxType.load(), 0);

        FxUnitModParams mod;
        mod.init (index);
        const auto& modIds = mod.getIdList();
        ASSERT_EQ (modIds.size(), 20);
        EXPECT_EQ (modIds[0], prefix + "_knob1_moddep1");
        EXPECT_EQ (modIds[1], prefix + "_knob1_moddep2");
        EXPECT_EQ (modIds[9], prefix + "_knob5_moddep2");
        EXPECT_EQ (modIds[10], prefix + "_knob1_modsrc1");
        EXPECT_EQ (modIds[19], prefix + "_knob5_modsrc2");
        EXPECT_FALSE (mod.slots.modulated[4].load());
    }
}

TEST (FxUnitParams, InitRebuildsTheListForAnotherUnit)
{
    FxUnitParams params;
    params.init (0);
    params.init (1);
    EXPECT_EQ (params.getIdList().size(), 11);
    EXPECT_FALSE (params.containsId ("fx_unit1_knob1"));
    EXPECT_TRUE (params.containsId ("fx_unit2_knob1"));
}
}
