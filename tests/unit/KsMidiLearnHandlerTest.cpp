/*
 * Tests the MIDI learn handler: which parameter IDs may be learned, the popup menu built for one
 * ID, how an ID is found on a component or its parent, and how menu choices start learning or
 * clear an assignment. MidiLearnProbe fills the controller map directly, indexed by controller
 * number. itemsOf flattens a built menu so its items can be compared.
 */
#include "core/KsMidiLearnHandler.h"

#include <gtest/gtest.h>

namespace
{
    /** Gives the test a controller map, which nothing in the plug-in fills. */
    struct MidiLearnProbe : KsMidiLearnHandler
    {
        // Pads ccMap with empty strings until index cc exists, then stores the ID there; an empty
        // entry means unassigned. cc must not be negative.
        void assign (int cc, const juce::String& id)
        {
            while (ccMap.size() <= cc)
                ccMap.add ({});

            ccMap.set (cc, id);
        }
    };

    struct MenuItemInfo
    {
        int id;
        juce::String text;
        bool enabled, ticked, separator;
    };

    // Walks the menu's items in order and copies the fields the tests compare.
    std::vector<MenuItemInfo> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuItemInfo> items;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            auto& item = it.getItem();
            items.push_back ({ item.itemID, item.text, item.isEnabled, item.isTicked, item.isSeparator });
        }

        return items;
    }
}

TEST (KsMidiLearnHandler, LearnableListHoldsEveryGroupAndNothingElse)
{
    KsMidiLearnHandler handler;
    const auto& ids = handler.getLearnableIds();

    // 176 step IDs, 18 row IDs, 15 settings, 12 scale bits, 169 unit-1 IDs, 64 matrix IDs.
    EXPECT_EQ (ids.size(), 176 + 18 + 15 + 12 + 169 + 64);

    // The positives include the first and last member of each numbered range.
    for (auto* id : { "seqrow1_stp_ptch1", "seqrow3_stp_onoff16", "seqrow2_seqspd", "seqrow3_seqsize",
                      "seq1set_transp_prepost", "nscale_scale", "cscale_b1", "cscale_b12",
                      "mod1_engine", "mod1_dlfo_stp32", "mod1_plfo_wp8", "mod1_slfo_stepratemode",
                      "mod1_slfo_m2_r16", "mod1_slfo_lk1", "mod1_sah_dstsmth", "mod1_lfo_rate",
                      "modmtrx_u1_src", "modmtrx_u8_dstdep" })
        EXPECT_TRUE (handler.isLearnable (id)) << id;

    // The negatives sit just past each range or change case. mod1_lfo_ph is rejected although the
    // other mod1_lfo IDs are learnable, so matching is exact.
    for (auto* id : { "seqrow1_stp_ptch0", "seqrow1_stp_ptch17", "cscale_b13", "mod2_engine", "mod1_dlfo_stp33",
                      "mod1_plfo_wp9", "modmtrx_u9_src", "MOD1_ENGINE", "simpl_time", "", "mod1_lfo_ph" })
        EXPECT_FALSE (handler.isLearnable (id)) << id;
}

TEST (KsMidiLearnHandler, MenuShowsUnassignedAndAssignedController)
{
    MidiLearnProbe handler;

    // Unassigned: learn and unlearn are enabled, then a separator, then a disabled info item.
    auto items = itemsOf (handler.addMidiLearnMenuItems ("mod1_lfo_rate"));
    ASSERT_EQ (items.size(), 4u);
    EXPECT_EQ (items[0].id, 1);
    EXPECT_EQ (items[0].text, "Midi Learn");
    EXPECT_TRUE (items[0].enabled);
    EXPECT_EQ (items[1].id, 2);
    EXPECT_EQ (items[1].text, "Midi UnLearn");
    EXPECT_TRUE (items[1].enabled);
    EXPECT_TRUE (items[2].separator);
    EXPECT_EQ (items[3].id, 3);
    EXPECT_EQ (items[3].text, "Assigned CC: ---");
    EXPECT_FALSE (items[3].enabled);

    for (auto& item : items)
        EXPECT_FALSE (item.ticked);

    // Once controller 74 maps to the ID, the info item shows that number.
    handler.assign (74, "mod1_lfo_rate");
    items = itemsOf (handler.addMidiLearnMenuItems ("mod1_lfo_rate"));
    EXPECT_EQ (items[3].text, "Assigned CC: 74");
}

TEST (KsMidiLearnHandler, MenuIsOfferedForOwnOrParentIdOnly)
{
    KsMidiLearnHandler handler;
    juce::Component parent, child;
    parent.addChildComponent (child);

    // A learnable own ID wins even when the parent is learnable too.
    child.setComponentID ("mod1_sah_srcrate");
    parent.setComponentID ("scale_mode");
    EXPECT_EQ (handler.learnableIdFor (&child), "mod1_sah_srcrate");

    // A non-learnable own ID falls back to the parent's ID.
    child.setComponentID ("knob_inner");
    EXPECT_EQ (handler.learnableIdFor (&child), "scale_mode");

    // When neither ID is learnable, or the component is null, the result is empty.
    parent.setComponentID ("panel");
    EXPECT_EQ (handler.learnableIdFor (&child), "");
    EXPECT_EQ (handler.learnableIdFor (nullptr), "");
}

TEST (KsMidiLearnHandler, ChoicesDriveTheLearnWindow)
{
    MidiLearnProbe handler;

    handler.applyMidiLearnChoice ("mod1_lfo_rate", KsMidiLearnHandler::itemLearn);
    EXPECT_TRUE (handler.isLearning());
    EXPECT_EQ (handler.getLearnId(), "mod1_lfo_rate");
    EXPECT_TRUE (handler.isLearnWindowRunning());

    // Unlearn of an unassigned ID changes nothing, not even the learn window.
    handler.applyMidiLearnChoice ("mod1_lfo_rate", KsMidiLearnHandler::itemUnlearn);
    EXPECT_TRUE (handler.isLearning());
    EXPECT_TRUE (handler.isLearnWindowRunning());

    handler.assign (3, "mod1_lfo_rate");
    // Unlearning an assigned ID empties its map slot and ends both learning and the learn window.
    handler.applyMidiLearnChoice ("mod1_lfo_rate", KsMidiLearnHandler::itemUnlearn);
    EXPECT_FALSE (handler.isLearning());
    EXPECT_FALSE (handler.isLearnWindowRunning());
    EXPECT_EQ (handler.getAssignedCc ("mod1_lfo_rate"), -1);
    EXPECT_EQ (handler.getCcMap()[3], "");

    // Dismissed menu and the disabled info item do nothing.
    handler.applyMidiLearnChoice ("mod1_lfo_rate", 0);
    handler.applyMidiLearnChoice ("mod1_lfo_rate", KsMidiLearnHandler::itemAssignedCc);
    EXPECT_FALSE (handler.isLearning());
}
