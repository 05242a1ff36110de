/*
 * Checks the DelayParams block, which stores host values by string ID into atomic fields. The
 * tests cover how each kind of value is stored, the per-knob modulated flags derived from source
 * and depth pairs, what init() resets and the change counter that every store must move. Fixture
 * tests each start from a freshly initialised block and run their rows in order on that one block.
 * The last tests check WsParams::init and that a whole ZentavoAudioProcessor delivers the host
 * defaults into its delay block.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/DelayParams.h"
#include "core/WsParams.h"
#include "core/ZentavoAudioProcessor.h"

namespace
{
    // Each test gets a new block, brought to its starting values by init() before the test body
    // runs.
    struct Block : ::testing::Test
    {
        Block() { params.init(); }
        DelayParams params;
    };
}

TEST_F (Block, DelayMixIsNotTaken)
{
    // An ID the block does not hold must store nothing; this is seen through simplFeedback still
    // holding its starting 0.5.
    EXPECT_FALSE (params.containsId ("delaymix"));
    params.setParameter ("delaymix", 0.9f);
    EXPECT_EQ (params.simplFeedback.load(), 0.5f);
}

// One row: the ID to store, the raw value, a reader that pulls the matching field (cast to float
// for integer and bool fields) and the value expected after the store.
struct StoreCase
{
    const char* id;
    float value;
    std::function<float (const DelayParams&)> read;
    float expected;
};

TEST_F (Block, StoreRules)
{
    // Free values are stored as given. Switches such as sync, unlink, pm_rev and pm_mode turn true
    // only above 0.5, so 0.5 gives 0 and 0.51 gives 1. Range, time and mode indices are cut toward
    // zero: 1.9 gives 1, 12.7 gives 12 and -3.9 gives -3. simpl_fbinv stores 1 or 0 as a float.
    // Mod sources land in modSources by slot, for example simpl_offst_modsrc2 in slot 5, and a NaN
    // source becomes 0.
    const StoreCase cases[] {
        { "simpl_timel", 0.37f, [] (auto& p) { return p.simplTimeL.load(); }, 0.37f },
        { "simpl_lp", 0.2f, [] (auto& p) { return p.simplLp.load(); }, 0.2f },
        { "dual_fb", 0.8f, [] (auto& p) { return p.dualFeedback.load(); }, 0.8f },
        { "pm_panb", 0.1f, [] (auto& p) { return p.pmPanB.load(); }, 0.1f },
        { "simpl_timel_sync", 0.5f, [] (auto& p) { return (float) p.simplTimeLSync.load(); }, 0.0f },
        { "simpl_timel_sync", 0.51f, [] (auto& p) { return (float) p.simplTimeLSync.load(); }, 1.0f },
        { "simpl_unlink", 1.0f, [] (auto& p) { return (float) p.simplUnlink.load(); }, 1.0f },
        { "pm_rev", 0.7f, [] (auto& p) { return (float) p.pmRev.load(); }, 1.0f },
        { "simpl_timerng", 1.9f, [] (auto& p) { return (float) p.simplTimeRange.load(); }, 1.0f },
        { "simpl_timerng", 2.0f, [] (auto& p) { return (float) p.simplTimeRange.load(); }, 2.0f },
        { "dual_timerng", 0.0f, [] (auto& p) { return (float) p.simplTimeRange.load(); }, 0.0f },
        { "pm_timea", 12.7f, [] (auto& p) { return (float) p.pmTimeA.load(); }, 12.0f },
        { "pm_timeb", -3.9f, [] (auto& p) { return (float) p.pmTimeB.load(); }, -3.0f },
        { "delaymode", 4.0f, [] (auto& p) { return (float) p.delayMode.load(); }, 4.0f },
        { "pm_mode", 0.6f, [] (auto& p) { return (float) p.pmMode.load(); }, 1.0f },
        { "pm_mode", 0.5f, [] (auto& p) { return (float) p.pmMode.load(); }, 0.0f },
        { "simpl_fbinv", 0.9f, [] (auto& p) { return p.simplFbInv.load(); }, 1.0f },
        { "simpl_fbinv", 0.2f, [] (auto& p) { return p.simplFbInv.load(); }, 0.0f },
        { "simpl_offst_modsrc2", 5.9f, [] (auto& p) { return (float) p.modSources[5].load(); }, 5.0f },
        { "pm_panb_modsrc1", 8.0f, [] (auto& p) { return (float) p.modSources[46].load(); }, 8.0f },
        { "simpl_timel_modsrc1", std::nanf (""), [] (auto& p) { return (float) p.modSources[0].load(); }, 0.0f },
    };

    // Rows run in order on one block, so each store lands on top of the rows before it; the
    // streamed text names the failing row.
    for (const auto& c : cases)
    {
        params.setParameter (c.id, c.value);
        EXPECT_EQ (c.read (params), c.expected) << c.id << " <- " << c.value;
    }
}

// The ID of a depth, the modDepths slot it must land in, the raw value and the curved result.
struct DepthCase { const char* id; int slot; float value, expected; };

TEST_F (Block, DepthsPassThroughTheKnobsCurve)
{
    // Depths pass through one of three curve tables chosen per knob and keep their sign. At 0.5,
    // table 0 gives 0.406, table 1 gives 0.262 and table 2 gives 0.161, so -0.5 on feedback gives
    // -0.406; -1 and 0 stay as they are. Each knob owns two neighbouring slots, depth 1 then depth
    // 2, as simpl_fb at 6 and 7.
    const DepthCase cases[] {
        { "simpl_timel_moddep1", 0, -1.0f, -1.0f },
        { "simpl_timel_moddep2", 1, 0.5f, 0.161f },      // table 2
        { "simpl_offst_moddep1", 4, 0.5f, 0.262f },      // table 1
        { "simpl_fb_moddep1", 6, 0.5f, 0.406f },         // table 0
        { "simpl_fb_moddep2", 7, -0.5f, -0.406f },
        { "groove_beat_moddep1", 14, 0.5f, 0.161f },
        { "groove_shuffle_moddep1", 16, 0.5f, 0.262f },
        { "grain_panrnd_moddep2", 33, 0.5f, 0.262f },
        { "pm_timeb_moddep1", 36, 0.5f, 0.161f },
        { "pm_vola_moddep1", 40, 0.5f, 0.406f },
        { "simpl_lp_moddep1", 12, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        params.setParameter (c.id, c.value);
        EXPECT_NEAR (params.modDepths[c.slot].load(), c.expected, 0.001f) << c.id;
    }
}

// Flag of a knob = (source 1 > 0 and depth 1 != 0) or (source 2 > 0 and depth 2 != 0).
struct FlagCase { float source1, depth1, source2, depth2; bool flag; };

TEST_F (Block, ModulatedFlagTruthTable)
{
    const FlagCase cases[] {
        { 0, 0, 0, 0, false }, { 3, 0, 0, 0, false }, { 0, 0.2f, 0, 0, false }, { 3, 0.2f, 0, 0, true },
        { 0, 0, 5, -0.4f, true }, { 0, 0.3f, 8, 0, false }, { 1, 1, 1, 1, true }, { -2, 0.5f, 0, 0, false },
    };

    // The same table is run at two knob indices, so the rule is shown to apply per slot and not at
    // one fixed place.
    for (int knob : { (int) DelayParams::knobOffset, (int) DelayParams::knobPmPanB })
    {
        const juce::String base (DelayParams::knobIds[knob]);

        for (const auto& c : cases)
        {
            params.setParameter (base + "_modsrc1", c.source1);
            params.setParameter (base + "_moddep1", c.depth1);
            params.setParameter (base + "_modsrc2", c.source2);
            params.setParameter (base + "_moddep2", c.depth2);
            // The flag is read only after all four stores of a row, and every row writes all four,
            // so no value is left over from the row before.
            EXPECT_EQ (params.modulated[knob].load(), c.flag)
                << base << " " << c.source1 << "/" << c.depth1 << " " << c.source2 << "/" << c.depth2;
        }
    }
}

// The flag is worked out again on each single store of a source or a depth, not only once a pair
// is complete.
TEST_F (Block, FlagFollowsEachStoreInTurn)
{
    params.setParameter ("simpl_fb_modsrc1", 3.0f);
    EXPECT_FALSE (params.modulated[DelayParams::knobFeedback].load());
    params.setParameter ("simpl_fb_moddep1", 0.2f);
    EXPECT_TRUE (params.modulated[DelayParams::knobFeedback].load());
    // Clearing the source alone clears the flag, even though depth 1 still holds 0.2.
    params.setParameter ("simpl_fb_modsrc1", 0.0f);
    EXPECT_FALSE (params.modulated[DelayParams::knobFeedback].load());

    // Only that knob's flag moves.
    for (int k = 0; k < DelayParams::numKnobs; ++k)
        EXPECT_FALSE (params.modulated[k].load());
}

// init() resets the mod slots, the flags and the left time and sync, but simplFeedback keeps the
// 0.9 stored before, so init does not return every field to its start.
TEST_F (Block, InitResetsSlotsAndTimes)
{
    params.setParameter ("simpl_timel_modsrc1", 2.0f);
    params.setParameter ("simpl_timel_moddep1", 0.5f);
    params.setParameter ("simpl_timel", 0.9f);
    params.setParameter ("simpl_timel_sync", 1.0f);
    params.setParameter ("simpl_fb", 0.9f);

    params.init();

    EXPECT_EQ (params.modSources[0].load(), 0);
    EXPECT_EQ (params.modDepths[0].load(), 0.0f);
    EXPECT_FALSE (params.modulated[0].load());
    EXPECT_EQ (params.simplTimeL.load(), 0.5f);
    EXPECT_FALSE (params.simplTimeLSync.load());
    EXPECT_EQ (params.simplFeedback.load(), 0.9f);
}

// The delay engine skips reading the values while the change count stands
// still, so every way a value is stored must move it, a value stored again
// unchanged included; an unknown ID stores nothing.
TEST_F (Block, EveryStoreMovesTheChangeCount)
{
    // Driving the loop from getIdList() covers each ID the block reports without the test listing
    // them.
    for (const auto& id : params.getIdList())
        for (const auto value : { 0.7f, 0.7f, 0.0f })
        {
            const auto before = params.changeCount.load();
            params.setParameter (id, value);
            EXPECT_NE (params.changeCount.load(), before) << id << " = " << value;
        }

    auto before = params.changeCount.load();
    // A direct call that recomputes a flag counts as a store as well.
    params.updateModulatedFlag (DelayParams::knobOffset);
    EXPECT_NE (params.changeCount.load(), before) << "modulated flag";

    before = params.changeCount.load();
    params.init();
    EXPECT_NE (params.changeCount.load(), before) << "init";

    before = params.changeCount.load();
    // Neither an unknown string ID nor a negative index may move the counter.
    params.setParameter ("no_such_id", 0.3f);
    params.setParameterAt (-1, 0.3f);
    EXPECT_EQ (params.changeCount.load(), before) << "nothing stored";
}

// displayValue1 holds a var-like value, so it is cast to double before the comparison.
TEST (WsParamsBlock, InitSetsTheDisplayValue)
{
    WsParams ws;
    ws.init();
    EXPECT_EQ ((double) ws.displayValue1.getValue(), 1.0);
}

// Only the processor's own parameter wiring can deliver these values; the expected numbers are the
// host defaults (range 1, time 0.5, low-pass 1, high-pass 0, sync off, mode 0). The same test
// checks that WsParams reports 22 IDs.
TEST (DelayParamsInProcessor, HostDefaultsArriveThroughTheListener)
{
    ZentavoAudioProcessor processor;
    const auto& p = processor.delayParams;

    EXPECT_EQ (p.simplTimeRange.load(), 1);
    EXPECT_EQ (p.simplTimeL.load(), 0.5f);
    EXPECT_EQ (p.simplLp.load(), 1.0f);
    EXPECT_EQ (p.simplHp.load(), 0.0f);
    EXPECT_FALSE (p.simplTimeLSync.load());
    EXPECT_EQ (p.delayMode.load(), 0);
    EXPECT_EQ (processor.wsParams.getIdList().size(), 22);

    // Values the host never sets keep their built-in starts.
    EXPECT_EQ (p.pmTimeA.load(), 29);
    EXPECT_EQ (p.pmAdjust.load(), 1.0f);
}
