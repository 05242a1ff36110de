/*
 * Tests the parameter layer KsParamBase on a bare processor. Creating the parameters pushes each
 * of the 122 table defaults to parameterChanged in row order. The state tree begins with a uistate
 * child and a wsshape child. Setting a row by index snaps and clamps the value to that row's
 * range. Initialising spares rows 84 and later when the master lock reads as 1. The two randomise
 * options are separate flags, and undo and redo step through value transactions that the state has
 * flushed into its tree.
 */
#include <gtest/gtest.h>
#include "core/KsParamBase.h"
#include "engine/KsAudioProcBase.h"

namespace
{
// A bare processor around the layer that records what its listener receives.
class RecordingProcessor : public KsAudioProcBase, public KsParamBase
{
public:
    // Bases are built in the order listed, so KsAudioProcBase exists before KsParamBase receives
    // the processor reference.
    RecordingProcessor() : KsParamBase (static_cast<juce::AudioProcessor&> (*this))
    {
        // The calls member already exists when the constructor body runs, so the pushes made
        // during creation are recorded.
        createParameters();
        parametersCreated = true;
    }

    void parameterChanged (const juce::String& id, float value) override { calls.push_back ({ id, value }); }

    std::vector<std::pair<juce::String, float>> calls;
};
} // namespace

TEST (ParameterLayer, CreationPushesEveryDefaultInRowOrder)
{
    RecordingProcessor p;
    // One call per table row, made during construction before the test clears anything.
    ASSERT_EQ (p.calls.size(), 122u);
    ASSERT_EQ (p.getParameters().size(), 122);
    for (int i = 0; i < 122; ++i)
    {
        EXPECT_EQ (p.calls[(size_t) i].first, p.table.ids[i]) << i;
        EXPECT_EQ (p.calls[(size_t) i].second, p.table.defaults[(size_t) i]) << i;
        auto* param = dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[i]);
        ASSERT_NE (param, nullptr);
        EXPECT_EQ (param->getParameterID(), p.table.ids[i]);
        EXPECT_EQ (param->getName (64), p.table.names[i]);
        // The label is the parameter's name as well, not a unit.
        EXPECT_EQ (param->getLabel(), p.table.names[i]);
        EXPECT_TRUE (param->isAutomatable());
        EXPECT_FALSE (param->isMetaParameter());
        // The value read back by index must equal the default that was pushed to the listener.
        EXPECT_FLOAT_EQ (p.getParameterByIndex (i), p.table.defaults[(size_t) i]);
    }
}

TEST (ParameterLayer, StateTreeHasUiStateAndCurvePointsFirst)
{
    RecordingProcessor p;
    const auto& state = p.parameterState.state;
    EXPECT_EQ (state.getType().toString(), "ZENTAVO");
    ASSERT_GE (state.getNumChildren(), 2);
    const auto ui = state.getChild (0);
    EXPECT_EQ (ui.getType().toString(), "uistate");
    // The default processing order string, with the lock and both randomise options stored as 0.
    EXPECT_EQ (ui["procorder"].toString(), "TB:1 2 3 4 5 6");
    EXPECT_EQ ((int) ui["masterlock"], 0);
    EXPECT_EQ ((int) ui["rndopt_fxtyp"], 0);
    EXPECT_EQ ((int) ui["rndopt_mod"], 0);

    const auto ws = state.getChild (1);
    EXPECT_EQ (ws.getType().toString(), "wsshape");
    ASSERT_EQ (ws.getNumChildren(), 2);
    for (int j = 0; j < 2; ++j)
    {
        EXPECT_EQ (ws.getChild (j).getType().toString(), "point1");
        // Point j has x = j and y = 1 − j, so the two points are (0, 1) and (1, 0), and both are
        // break points.
        EXPECT_EQ ((double) ws.getChild (j)["xfactor"], (double) j);
        EXPECT_EQ ((double) ws.getChild (j)["yfactor"], (double) (1 - j));
        EXPECT_TRUE ((bool) ws.getChild (j)["breakflag"]);
    }
}

TEST (ParameterLayer, SetAndGetByIndexSnapAndClamp)
{
    // Rows with their ranges from the table: row 0 runs 0–5 in steps of 1, so 2.4 becomes 2 and 9
    // becomes 5. Row 19 runs 0–2, so 1.6 becomes 2. Row 4 is a source from 0 to 8, so 7.2 becomes
    // 7. Row 6 is a depth from −1 to 1, so −3 becomes −1. Row 116 is a 0–1 switch, so 0.7 becomes
    // 1.
    struct Case { int row; float written, expected; };
    const Case cases[] = {
        { 2, 0.3f, 0.3f },      // continuous
        { 2, 1.7f, 1.0f },      // clamped above
        { 2, -0.5f, 0.0f },     // clamped below
        { 0, 2.4f, 2.0f },      // choice snaps to the nearest step
        { 0, 9.0f, 5.0f },      // choice clamped
        { 19, 1.6f, 2.0f },     // time range choice
        { 4, 7.2f, 7.0f },      // modulation source
        { 6, -0.25f, -0.25f },  // modulation depth keeps its sign
        { 6, -3.0f, -1.0f },
        { 116, 0.7f, 1.0f },    // switch
    };
    RecordingProcessor p;
    for (const auto& c : cases)
    {
        p.setParameterByIndex (c.row, c.written);
        EXPECT_NEAR (p.getParameterByIndex (c.row), c.expected, 1e-6f) << "row " << c.row << " written " << c.written;
    }
}

TEST (ParameterLayer, SettingNotifiesTheListenerSynchronously)
{
    RecordingProcessor p;
    p.calls.clear();
    // Row 43 is amp_vol; the listener has already been called by the time the setter returns.
    p.setParameterByIndex (43, 0.25f);
    ASSERT_EQ (p.calls.size(), 1u);
    EXPECT_EQ (p.calls[0].first, "amp_vol");
    EXPECT_FLOAT_EQ (p.calls[0].second, 0.25f);
}

TEST (ParameterLayer, InitialiseRespectsTheMasterLock)
{
    struct Case { juce::var lock; bool locked; };
    // Only values that read as 1, the number or the string "1", lock; 0, 2 and a missing property
    // do not.
    const Case cases[] = { { 1, true }, { 0, false }, { 2, false }, { juce::var(), false }, { "1", true } };

    for (const auto& c : cases)
    {
        RecordingProcessor p;
        if (! c.lock.isVoid())
            p.uiStateTree.setProperty ("masterlock", c.lock, nullptr);
        else
            p.uiStateTree.removeProperty ("masterlock", nullptr);
        EXPECT_EQ (p.getMasterLock(), c.locked);

        // Moves every row to whichever end of its range differs from its default, so no row is
        // left at its default when initialiseParameters runs.
        for (int row = 0; row < 122; ++row)
            p.setParameterByIndex (row, p.table.ranges[(size_t) row].end == p.table.defaults[(size_t) row]
                                            ? p.table.ranges[(size_t) row].start
                                            : p.table.ranges[(size_t) row].end);
        p.initialiseParameters();

        for (int row = 0; row < 122; ++row)
        {
            // When locked, rows 84 and later keep their values; the table puts the ducker, master
            // and random range rows there.
            const bool kept = c.locked && row >= 84;
            const float def = p.table.defaults[(size_t) row];
            if (kept)
                EXPECT_NE (p.getParameterByIndex (row), def) << row;
            else
                EXPECT_EQ (p.getParameterByIndex (row), def) << row;
        }
    }
}

TEST (ParameterLayer, RandomiseOptionsAreIndependent)
{
    RecordingProcessor p;
    EXPECT_FALSE (p.getRandomiseOption (true));
    EXPECT_FALSE (p.getRandomiseOption (false));
    p.setRandomiseOption (true, true);
    EXPECT_TRUE (p.getRandomiseOption (true));
    EXPECT_FALSE (p.getRandomiseOption (false));
    p.setRandomiseOption (false, true);
    p.setRandomiseOption (true, false);
    EXPECT_FALSE (p.getRandomiseOption (true));
    EXPECT_TRUE (p.getRandomiseOption (false));
    // An empty string reads as off, not as an error.
    p.uiStateTree.setProperty ("rndopt_fxtyp", "", nullptr);
    EXPECT_FALSE (p.getRandomiseOption (false));
}

TEST (ParameterLayer, UndoAndRedoFollowGestures)
{
    RecordingProcessor p;
    // With no history, undo and redo leave amp_vol at its default of 0.5.
    p.undo(); // nothing to undo: no change
    p.redo();
    EXPECT_FLOAT_EQ (p.getParameterByIndex (43), 0.5f);

    // The parameter-tree state writes values into its tree (through the undo
    // manager) when it flushes; copyState flushes, as its timer would.
    p.undoManager.beginNewTransaction();
    p.setParameterByIndex (43, 0.8f);
    p.parameterState.copyState();
    // A new transaction before the second value keeps 0.8 and 0.1 as separate undo steps.
    p.undoManager.beginNewTransaction();
    p.setParameterByIndex (43, 0.1f);
    p.parameterState.copyState();

    // Each undo steps back one transaction, from 0.1 to 0.8 and then to the default 0.5.
    p.undo();
    EXPECT_NEAR (p.getParameterByIndex (43), 0.8f, 1e-6f);
    p.undo();
    EXPECT_NEAR (p.getParameterByIndex (43), 0.5f, 1e-6f);
    p.redo();
    EXPECT_NEAR (p.getParameterByIndex (43), 0.8f, 1e-6f);
}
