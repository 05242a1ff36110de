// The ID lists of every parameter block in one table: a block's list is what
// routes a host parameter to its store, so each list's length and the IDs at
// its landmarks are pinned here, and every list must stay the same when the
// block is initialised again.
#include "core/DelayParams.h"
#include "core/ModUnitParams.h"
#include "core/WsParams.h"
#include "engine/AmpParams.h"
#include "engine/DuckerParams.h"
#include "engine/EqParams.h"
#include "engine/FxUnitModParams.h"
#include "engine/FxUnitParams.h"
#include "engine/MasterParams.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
    // One row of the table, made of the block's name for the trace, a factory for its ID list, the
    // expected length, and (index, ID) pairs that must sit at those indices.
    struct IdListCase
    {
        const char* block;
        // The flag asks the factory to call init a second time on the same block, which catches
        // lists that append rather than rebuild.
        std::function<juce::StringArray (bool initTwice)> list;
        int size;
        std::vector<std::pair<int, juce::String>> landmarks;
    };

    /** The list of a block made and initialised with `init`, once or twice. */
    template <typename Params, typename Init>
    std::function<juce::StringArray (bool)> listOf (Init init)
    {
        // init is captured by value, and every call builds a fresh Params, so the single and
        // double init runs share no state.
        return [init] (bool initTwice)
        {
            Params params;
            init (params);

            if (initTwice)
                init (params);

            return params.getIdList();
        };
    }

    /** The IDs of a stem's two modulation slots in the order sources, depths. */
    juce::StringArray slotIds (const juce::String& stem)
    {
        // Sources come before depths, so "amp_vol" gives amp_vol_modsrc1, amp_vol_modsrc2,
        // amp_vol_moddep1, amp_vol_moddep2.
        return { stem + "_modsrc1", stem + "_modsrc2", stem + "_moddep1", stem + "_moddep2" };
    }

    // Turns a full expected list into a landmark at every index, so these blocks are pinned
    // completely rather than at a few points.
    std::vector<std::pair<int, juce::String>> everyId (const juce::StringArray& ids)
    {
        std::vector<std::pair<int, juce::String>> result;

        for (int i = 0; i < ids.size(); ++i)
            result.emplace_back (i, ids[i]);

        return result;
    }

    // The three main IDs come first, then four slot IDs for each of them: 3 + 3 × 4 = 15, the
    // master case's length.
    juce::StringArray masterIds()
    {
        juce::StringArray ids { "master_in", "master_mix", "master_out" };

        for (auto stem : { "master_in", "master_mix", "master_out" })
            ids.addArray (slotIds (stem));

        return ids;
    }

    // The five main IDs come first, then slots for only the last three: 5 + 3 × 4 = 17, the ducker
    // case's length.
    juce::StringArray duckerIds()
    {
        juce::StringArray ids { "ducker_onoff", "ducker_sc", "ducker_sens", "ducker_atk", "ducker_rel" };

        for (auto stem : { "ducker_sens", "ducker_atk", "ducker_rel" })
            ids.addArray (slotIds (stem));

        return ids;
    }

    // Both knob IDs come before any slot, giving 2 + 2 × 4 = 10, the amp case's length.
    juce::StringArray ampIds()
    {
        juce::StringArray ids { "amp_vol", "amp_pan" };
        ids.addArray (slotIds ("amp_vol"));
        ids.addArray (slotIds ("amp_pan"));
        return ids;
    }

    std::vector<IdListCase> cases()
    {
        // Blocks that take an index put index + 1 into their IDs: init (0) gives fx_unit1 and
        // mod1, init (2) gives mod3. In the delay block the simple mode's sources (12–25, paired
        // per knob) all come before its depths (26–39). The fx unit modulation block is the other
        // way round: depths at 0–9, then sources at 10–19.
        return {
            { "delay", listOf<DelayParams> ([] (auto& p) { p.init(); }), 132, {
                { 0, "simpl_timel" }, { 1, "simpl_timel_sync" }, { 5, "simpl_timerng" }, { 11, "simpl_lp" },
                { 12, "simpl_timel_modsrc1" }, { 13, "simpl_timel_modsrc2" }, { 25, "simpl_lp_modsrc2" },
                { 26, "simpl_timel_moddep1" }, { 39, "simpl_lp_moddep2" },
                { 40, "groove_beat" }, { 42, "groove_acc" }, { 43, "groove_beat_modsrc1" }, { 46, "groove_beat_moddep2" },
                { 54, "groove_acc_moddep2" }, { 55, "dual_timerng" }, { 56, "dual_bal" }, { 57, "dual_bal_modsrc1" },
                { 61, "dual_fb" }, { 65, "dual_fb_moddep2" }, { 66, "grain_tune" }, { 71, "grain_fine" },
                { 86, "grain_panrnd" }, { 90, "grain_panrnd_moddep2" }, { 91, "pm_timemul" }, { 92, "pm_timea" },
                { 97, "pm_timeb" }, { 122, "pm_panb" }, { 126, "pm_panb_moddep2" }, { 127, "pm_hold" },
                { 128, "pm_rev" }, { 129, "pm_mode" }, { 130, "simpl_fbinv" }, { 131, "delaymode" } } },

            { "waveshaper", listOf<WsParams> ([] (auto& p) { p.init(); }), 22, {
                { 0, "ws_onoff" }, { 5, "ws_mode" }, { 6, "ws_curv_modsrc1" }, { 21, "ws_out_moddep2" } } },

            { "fx unit 1", listOf<FxUnitParams> ([] (auto& p) { p.init (0); }), 11, {
                { 0, "fx_unit1_knob1" }, { 4, "fx_unit1_button1" }, { 7, "fx_unit1_button4" }, { 8, "fx_unit1_slider" },
                { 9, "fx_unit1_onoff" }, { 10, "fx_unit1_fxtype" } } },
            { "fx unit 2", listOf<FxUnitParams> ([] (auto& p) { p.init (1); }), 11, {
                { 0, "fx_unit2_knob1" }, { 4, "fx_unit2_button1" }, { 7, "fx_unit2_button4" }, { 8, "fx_unit2_slider" },
                { 9, "fx_unit2_onoff" }, { 10, "fx_unit2_fxtype" } } },
            { "fx unit 1 modulation", listOf<FxUnitModParams> ([] (auto& p) { p.init (0); }), 20, {
                { 0, "fx_unit1_knob1_moddep1" }, { 1, "fx_unit1_knob1_moddep2" }, { 9, "fx_unit1_knob5_moddep2" },
                { 10, "fx_unit1_knob1_modsrc1" }, { 19, "fx_unit1_knob5_modsrc2" } } },
            { "fx unit 2 modulation", listOf<FxUnitModParams> ([] (auto& p) { p.init (1); }), 20, {
                { 0, "fx_unit2_knob1_moddep1" }, { 1, "fx_unit2_knob1_moddep2" }, { 9, "fx_unit2_knob5_moddep2" },
                { 10, "fx_unit2_knob1_modsrc1" }, { 19, "fx_unit2_knob5_modsrc2" } } },

            { "eq", listOf<EqParams> ([] (auto& p) { p.init(); }), 31, {
                { 0, "eq_onoff" }, { 6, "eq_high_gain" }, { 7, "eq_low_gain_modsrc1" }, { 19, "eq_low_freq_modsrc1" },
                { 30, "eq_high_freq_moddep2" } } },
            { "amp", listOf<AmpParams> ([] (auto& p) { p.init(); }), 10, everyId (ampIds()) },
            { "master", listOf<MasterParams> ([] (auto& p) { p.init(); }), 15, everyId (masterIds()) },
            { "ducker", listOf<DuckerParams> ([] (auto& p) { p.init(); }), 17, everyId (duckerIds()) },

            { "lfo 3", listOf<LfoParams> ([] (auto& p) { p.init (2); }), 11, { { 0, "mod3_lfo_wave" }, { 10, "mod3_lfo_smth" } } },
            { "envelope 1", listOf<EnvParams> ([] (auto& p) { p.init (0); }), 10, { { 5, "mod1_env_smth" }, { 9, "mod1_env_sc" } } },
            { "step lfo 4", listOf<StepLfoParams> ([] (auto& p) { p.init (3); }), 85, {
                { 3, "mod4_slfo_stepratemode" }, { 5, "mod4_slfo_w1" }, { 20, "mod4_slfo_w16" }, { 37, "mod4_slfo_m1_r1" },
                { 84, "mod4_slfo_on16" } } },
            { "drawn curve 2", listOf<MpeParams> ([] (auto& p) { p.init (1); }), 3, {
                { 0, "mod2_mpenv_frate" }, { 1, "mod2_mpenv_srate" }, { 2, "mod2_mpenv_sync" } } },
            { "sample and hold 1", listOf<SahParams> ([] (auto& p) { p.init (0); }), 7, { { 6, "mod1_sah_smth" } } },
            { "macros", listOf<MacroParams> ([] (auto& p) { p.init(); }), 4, {
                { 0, "macro1" }, { 1, "macro2" }, { 2, "macro3" }, { 3, "macro4" } } },
        };
    }
}

// The test needs no fixture; cases() builds the whole table fresh for this run.
TEST (ParamBlockIdLists, LengthsLandmarksAndReinitialisation)
{
    for (const auto& c : cases())
    {
        SCOPED_TRACE (c.block);
        const auto ids = c.list (false);
        // An ASSERT failure returns from the whole test, so a block with the wrong length stops
        // the later blocks from being checked too.
        ASSERT_EQ (ids.size(), c.size);

        // Only the listed positions are compared; the other IDs of long blocks such as delay are
        // covered by the length, reinitialisation and uniqueness checks.
        for (const auto& [index, id] : c.landmarks)
            EXPECT_EQ (ids[index], id) << "position " << index;

        // Initialising again rebuilds the list rather than growing it.
        EXPECT_EQ (c.list (true), ids);

        // A list routes each host parameter to one store: no ID twice.
        auto unique = ids;
        // The false argument makes the comparison case-sensitive, so IDs that differ only in case
        // count as distinct.
        unique.removeDuplicates (false);
        EXPECT_EQ (unique.size(), ids.size());
    }
}
