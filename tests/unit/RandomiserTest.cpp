/*
 * Tests the processor's randomiser and the shared effect-unit type table. Fake random sources
 * stand in for the processor's value and modulation generators through setRandomSources. A seeded
 * source gives repeatable bulk runs, and a scripted source hands out exact draws so each expected
 * value can be traced by hand. The fixture snapshots every parameter row before and after
 * randomise and compares the changed rows against row sets for the delay, amp and EQ groups.
 * Between calls the busy window is closed with timerCallback (4), because a call made inside that
 * window changes nothing.
 */
#include "core/ZentavoAudioProcessor.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

namespace
{
// A repeatable generator: the same seed gives the same run, and every
// reseed moves on to the next fixed seed.
struct SeededSource : KsRandomSource
{
    // The constructor keeps the seed so that reseeds count upward from it: seed 1234 reseeds to
    // 1235, then 1236.
    explicit SeededSource (juce::int64 seed) : nextSeed (seed) { rng.setSeed (seed); }

    float nextFloat() override { return rng.nextFloat(); }
    bool nextBool() override { return rng.nextBool(); }
    int nextInt (int maxValue) override { return rng.nextInt (maxValue); }
    // Counts reseeds so tests can check how often the processor asks for fresh randomness;
    // DelayKeepsItsLimits expects one per effective randomise call.
    void setSeedRandomly() override { ++reseeds; rng.setSeed (++nextSeed); }

    juce::Random rng;
    juce::int64 nextSeed;
    int reseeds = 0;
};

// Hands out exactly the draws a test lists; running dry fails the test.
struct ScriptedSource : KsRandomSource
{
    std::deque<float> floats;
    std::deque<bool> bools;
    std::deque<int> ints;

    float nextFloat() override { return take (floats, 0.0f); }
    bool nextBool() override { return take (bools, false); }
    int nextInt (int maxValue) override
    {
        // Every test here expects the processor to ask for an integer below 13; the values queued
        // in ints are what it receives back.
        EXPECT_EQ (maxValue, 13);
        return take (ints, 0);
    }
    void setSeedRandomly() override {}

    template <typename T>
    static T take (std::deque<T>& q, T fallback)
    {
        // An empty queue records a non-fatal failure and returns the fallback, so the test keeps
        // running and reports the extra draw.
        if (q.empty())
        {
            ADD_FAILURE() << "random source ran dry";
            return fallback;
        }
        const T v = q.front();
        q.pop_front();
        return v;
    }
};

// Parameter table row indices that the tests read and set directly.
constexpr int rowDelayMode = 0, rowTimeRange = 19, rowPingPong = 20, rowUnlink = 21, rowFb = 22, rowFbInv = 23,
              rowHp = 33, rowLp = 38, rowAmpVol = 43, rowAmpPan = 48, rowEqOnOff = 53, rowRangeDl = 119,
              rowRangeAmp = 120, rowRangeEq = 121;

using Rows = std::set<int>;

// Expands inclusive spans, so { 54, 59 } yields the six rows 54 to 59.
Rows rowsOf (std::initializer_list<std::pair<int, int>> spans)
{
    Rows rows;
    for (auto [first, last] : spans)
        for (int r = first; r <= last; ++r)
            rows.insert (r);
    return rows;
}

// Rows that a delay randomise may move with the modulation option off; AllChanges expects exactly
// these for the delay part.
const Rows delayValues { 2, 3, 8, 9, 14, 19, 20, 21, 22, 28, 33, 38 };
// The first line holds source-slot pairs and the second holds their depth pairs: source row r has
// depths at r + 2 and r + 3, so 4 and 5 go with 6 and 7.
const Rows delayModulation { 4, 5, 10, 11, 15, 16, 24, 25, 29, 30, 34, 35, 39, 40,
                             6, 7, 12, 13, 17, 18, 26, 27, 31, 32, 36, 37, 41, 42 };
const Rows eqKnobs = rowsOf ({ { 54, 59 } });
const Rows eqModulation = rowsOf ({ { 60, 83 } });
const Rows ampModulation = rowsOf ({ { 44, 47 }, { 49, 52 } });
// The pan's two source slots (49, 50) and two depths (51, 52); only these amp modulation rows move
// under randomise, while reset covers all of 44 to 47 and 49 to 52.
const Rows ampPanModulation { 49, 50, 51, 52 };

Rows unite (std::initializer_list<Rows> sets)
{
    Rows all;
    for (auto& s : sets)
        all.insert (s.begin(), s.end());
    return all;
}


class Randomiser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installs both seeded sources before each test. Tests that need exact draws swap in
        // scripted ones afterwards.
        processor.setRandomSources (&values, &modulation);
    }

    // Reads rows in index order, so vector positions equal row numbers for changed and the row
    // constants.
    std::vector<float> snapshot() const
    {
        std::vector<float> v;
        for (int row = 0; row < ParameterTable::numRows; ++row)
            v.push_back (processor.getParameterByIndex (row));
        return v;
    }

    // Compares exactly. A row redrawn to its old value is missed, which is why the callers repeat
    // runs and merge the results.
    static Rows changed (const std::vector<float>& before, const std::vector<float>& after)
    {
        Rows rows;
        for (int row = 0; row < (int) before.size(); ++row)
            if (before[(size_t) row] != after[(size_t) row])
                rows.insert (row);
        return rows;
    }

    // Ends the busy window the way the processor's refresh job does.
    void endBusyWindow() { processor.timerCallback (4); }

    // Randomises a group repeatedly from varied starting points and returns
    // every row that ever changed; each run is checked by `check`.
    template <typename Check>
    Rows randomiseRepeatedly (const juce::String& group, int runs, Check&& check)
    {
        // Merges changed rows across runs; each run starts from the previous run's result, so
        // starting points vary.
        Rows everChanged;
        for (int run = 0; run < runs; ++run)
        {
            const auto before = snapshot();
            processor.randomise (group, false);
            // Without closing the busy window, every run after the first would be ignored and
            // report no change.
            endBusyWindow();
            const auto after = snapshot();
            check (before, after);
            const auto c = changed (before, after);
            everChanged.insert (c.begin(), c.end());
        }
        return everChanged;
    }

    // Declared before processor so the sources outlive it; members are destroyed in reverse order,
    // and the processor holds pointers to them.
    SeededSource values { 1234 };
    SeededSource modulation { 98765 };
    ZentavoAudioProcessor processor;
};
} // namespace

TEST (RandomParameterValue, FullRangeIsUniformOverTheSpanAndIgnoresTheCurrentValue)
{
    ScriptedSource rng;
    rng.floats = { 0.25f, 0.0f };
    // At full range the float is used as a uniform position over [min, max]: 0.25 over [0, 1]
    // gives 0.25, and 0.0 over [-1, 1] gives -1. The current value 0.9 is ignored and no direction
    // bool is drawn.
    EXPECT_FLOAT_EQ (KsParamBase::randomParameterValue (rng, 0.9f, 1.0f, 0.0f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ (KsParamBase::randomParameterValue (rng, 0.9f, 1.0f, -1.0f, 1.0f), -1.0f);
    EXPECT_TRUE (rng.bools.empty());
}

TEST (RandomParameterValue, PartialRangeStepsFromTheCurrentValueAndClamps)
{
    struct Case { float current, range; bool up; float u, expected; };
    // Step = u × range from the current value, with the bool choosing the direction: 0.5 + 0.4 ×
    // 0.25 = 0.6, 0.95 + 0.45 clamps to 1, 0.05 − 0.45 clamps to 0, and range 0 leaves 0.3.
    const Case cases[] = {
        { 0.5f, 0.25f, true,  0.4f, 0.6f },
        { 0.5f, 0.25f, false, 0.4f, 0.4f },
        { 0.95f, 0.5f, true,  0.9f, 1.0f },
        { 0.05f, 0.5f, false, 0.9f, 0.0f },
        { 0.3f, 0.0f,  true,  0.9f, 0.3f },
    };

    for (const auto& c : cases)
    {
        ScriptedSource rng;
        rng.bools = { c.up };
        rng.floats = { c.u };
        EXPECT_NEAR (KsParamBase::randomParameterValue (rng, c.current, c.range, 0.0f, 1.0f), c.expected, 1.0e-6f);
    }
}

TEST_F (Randomiser, DelayKeepsItsLimitsAndModulationInvariants)
{
    // Turns on modulation randomising; AllChanges shows that modulation rows only move once this
    // is set.
    processor.setRandomiseOption (true, true);

    const auto touched = randomiseRepeatedly ("DL", 40, [] (const std::vector<float>& before, const std::vector<float>& after) {
        // The filter rows may move at most 0.15 from where they were, feedback stays at or below
        // 0.93, and the time range is binary.
        EXPECT_LE (std::abs (after[rowHp] - before[rowHp]), 0.15f + 1.0e-6f);
        EXPECT_LE (std::abs (after[rowLp] - before[rowLp]), 0.15f + 1.0e-6f);
        EXPECT_LE (after[rowFb], 0.93f);
        EXPECT_TRUE (after[rowTimeRange] == 0.0f || after[rowTimeRange] == 1.0f) << after[rowTimeRange];

        for (int row : { 3, 9, rowPingPong, rowUnlink })
            EXPECT_TRUE (after[(size_t) row] == 0.0f || after[(size_t) row] == 1.0f) << row;

        // For each source row r, rows r and r + 1 are distinct whole numbers from 0 to 8, and r +
        // 2 and r + 3 are depths bounded by −1 and 1.
        const int sources[] = { 4, 10, 15, 24, 29, 34, 39 };
        for (int slot1 : sources)
        {
            const float a = after[(size_t) slot1], b = after[(size_t) slot1 + 1];
            EXPECT_GE (a, 0.0f); EXPECT_LE (a, 8.0f); EXPECT_EQ (a, std::round (a));
            EXPECT_GE (b, 0.0f); EXPECT_LE (b, 8.0f); EXPECT_EQ (b, std::round (b));
            EXPECT_NE (a, b) << "slots of row " << slot1;
            EXPECT_GE (after[(size_t) slot1 + 2], -1.0f);
            EXPECT_LE (after[(size_t) slot1 + 3], 1.0f);
        }
    });

    EXPECT_EQ (touched, unite ({ delayValues, delayModulation }));
    // One reseed of the modulation source per run.
    EXPECT_EQ (modulation.reseeds, 40);
}

TEST_F (Randomiser, AllChangesExactlyTheNamedRows)
{
    // The EQ switch must be on for the EQ knobs to move; GatesFollow shows the EQ rows stay put
    // when it is off.
    processor.setParameterByIndex (rowEqOnOff, 1.0f);

    auto noCheck = [] (const std::vector<float>&, const std::vector<float>&) {};

    EXPECT_EQ (randomiseRepeatedly ("ALL", 30, noCheck), unite ({ delayValues, { rowAmpPan }, eqKnobs }));

    processor.setRandomiseOption (true, true);
    EXPECT_EQ (randomiseRepeatedly ("ALL", 30, noCheck),
               unite ({ delayValues, delayModulation, { rowAmpPan }, ampPanModulation, eqKnobs, eqModulation }));
}

TEST_F (Randomiser, GatesFollowDelayModeAndEqSwitch)
{
    processor.setRandomiseOption (true, true);
    // Mode 2 is not the simple mode, so the delay rows are gated off.
    processor.setParameterByIndex (rowDelayMode, 2.0f);

    auto noCheck = [] (const std::vector<float>&, const std::vector<float>&) {};

    // Delay mode not simple and EQ off: only the amp pan and its slots move.
    EXPECT_EQ (randomiseRepeatedly ("ALL", 20, noCheck), unite ({ { rowAmpPan }, ampPanModulation }));
    EXPECT_TRUE (randomiseRepeatedly ("DL", 3, noCheck).empty());
    EXPECT_TRUE (randomiseRepeatedly ("EQ", 3, noCheck).empty());
}

TEST_F (Randomiser, AmpAtFullRangeWithOptionOffOnlyDrawsThePan)
{
    ScriptedSource scripted;
    // Only one float is queued. At full amp range the pan takes it directly, and the volume must
    // draw nothing.
    scripted.floats = { 0.8125f };
    processor.setRandomSources (&scripted, &modulation);

    const auto before = snapshot();
    processor.randomise ("AMP", false);
    const auto after = snapshot();

    EXPECT_EQ (changed (before, after), Rows { rowAmpPan });
    EXPECT_FLOAT_EQ (after[rowAmpPan], 0.8125f);
    EXPECT_FLOAT_EQ (after[rowAmpVol], 0.5f);
    EXPECT_TRUE (scripted.floats.empty());
}

TEST_F (Randomiser, ResetsRestoreDefaultsWithinTheirGates)
{
    processor.setRandomiseOption (true, true);
    processor.setParameterByIndex (rowEqOnOff, 1.0f);
    processor.randomise ("ALL", false);
    endBusyWindow();

    // Reference values that reset is expected to restore.
    const auto& defaults = processor.table.defaults;
    auto atDefault = [&] (const Rows& rows) {
        for (int row : rows)
            if (processor.getParameterByIndex (row) != defaults[(size_t) row])
                return false;
        return true;
    };

    // AMP: volume, pan and all eight slot rows.
    processor.setParameterByIndex (rowAmpVol, 0.1f);
    // Row 45 lies in ampModulation, and moving it gives reset something to put back.
    processor.setParameterByIndex (45, 3.0f);
    processor.randomise ("AMP", true);
    endBusyWindow();
    EXPECT_TRUE (atDefault (unite ({ { rowAmpVol, rowAmpPan }, ampModulation })));

    // EQ switched off: the slot rows reset, the knobs keep their values.
    processor.setParameterByIndex (rowEqOnOff, 0.0f);
    const auto knobsBefore = snapshot();
    processor.randomise ("EQ", true);
    endBusyWindow();
    EXPECT_TRUE (atDefault (eqModulation));
    for (int row : eqKnobs)
        EXPECT_EQ (processor.getParameterByIndex (row), knobsBefore[(size_t) row]) << row;

    // Delay not simple: nothing resets.
    processor.setParameterByIndex (rowDelayMode, 1.0f);
    const auto delayBefore = snapshot();
    processor.randomise ("DL", true);
    endBusyWindow();
    EXPECT_TRUE (changed (delayBefore, snapshot()).empty());

    processor.setParameterByIndex (rowDelayMode, 0.0f);
    // With the modulation option off, reset still restores the delay modulation rows.
    processor.setRandomiseOption (true, false);   // resets ignore the option
    processor.randomise ("DL", true);
    endBusyWindow();
    EXPECT_TRUE (atDefault (unite ({ delayValues, delayModulation })));
    EXPECT_EQ (processor.getParameterByIndex (rowFbInv), 0.0f);
}

TEST_F (Randomiser, RangeAtZeroLeavesASectionAlone)
{
    processor.setRandomiseOption (true, true);
    processor.setParameterByIndex (rowEqOnOff, 1.0f);
    // Range 0 freezes the delay and amp sections, so only the EQ rows move.
    processor.setParameterByIndex (rowRangeDl, 0.0f);
    processor.setParameterByIndex (rowRangeAmp, 0.0f);

    auto noCheck = [] (const std::vector<float>&, const std::vector<float>&) {};
    EXPECT_EQ (randomiseRepeatedly ("ALL", 10, noCheck), unite ({ eqKnobs, eqModulation }));
}

TEST_F (Randomiser, SmallerRangesStepFromTheCurrentValue)
{
    ScriptedSource scriptedValues, scriptedModulation;
    processor.setRandomSources (&scriptedValues, &scriptedModulation);
    processor.setRandomiseOption (true, true);
    // Pan: 0.5 + 0.5 × 0.25 = 0.625. Depth 51: sign draw 0.75 gives positive, 0.5² × 0.25 =
    // 0.0625. Depth 52: sign draw 0.25 gives negative, 1² × 0.25 = 0.25.
    processor.setParameterByIndex (rowRangeAmp, 0.5f);   // amount 0.25

    // Pan: up by 0.5 * 0.25 from 0.5.
    scriptedValues.bools = { true };
    scriptedValues.floats = { 0.5f };
    // Sources: slot 1 draws 12 (folds to 3); slot 2 draws 3 and 12 (both 3,
    // redrawn) then 5. Depths: sign draw then u; u squared times the amount.
    scriptedModulation.ints = { 12, 3, 12, 5 };
    scriptedModulation.floats = { 0.75f, 0.5f, 0.25f, 1.0f };

    processor.randomise ("AMP", false);

    EXPECT_FLOAT_EQ (processor.getParameterByIndex (rowAmpPan), 0.625f);
    EXPECT_FLOAT_EQ (processor.getParameterByIndex (49), 3.0f);
    EXPECT_FLOAT_EQ (processor.getParameterByIndex (50), 5.0f);
    EXPECT_FLOAT_EQ (processor.getParameterByIndex (51), 0.0625f);
    EXPECT_FLOAT_EQ (processor.getParameterByIndex (52), -0.25f);
    // Both queues must be drained, which proves that the redraws happened and no extra draws were
    // made.
    EXPECT_TRUE (scriptedModulation.ints.empty());
    EXPECT_TRUE (scriptedModulation.floats.empty());
}

TEST_F (Randomiser, FullRangeDepthsAreUniformOverPlusMinusOne)
{
    ScriptedSource scriptedModulation;
    processor.setRandomSources (&values, &scriptedModulation);
    processor.setRandomiseOption (true, true);

    // At full range the integers become sources directly, and each depth is 2u − 1 with no sign
    // draw: 0 gives −1 and 0.875 gives 0.75.
    scriptedModulation.ints = { 0, 8 };
    scriptedModulation.floats = { 0.0f, 0.875f };
    processor.randomise ("AMP", false);

    EXPECT_FLOAT_EQ (processor.getParameterByIndex (49), 0.0f);
    EXPECT_FLOAT_EQ (processor.getParameterByIndex (50), 8.0f);
    EXPECT_FLOAT_EQ (processor.getParameterByIndex (51), -1.0f);
    EXPECT_FLOAT_EQ (processor.getParameterByIndex (52), 0.75f);
}

TEST_F (Randomiser, SecondCallInsideTheBusyWindowDoesNothing)
{
    // The first call opens the busy window: it sets the flag and the randomising value and starts
    // timer 4 at 200.
    processor.randomise ("AMP", false);
    EXPECT_TRUE (processor.randomiseBusy);
    EXPECT_TRUE ((bool) processor.randomising.getValue());
    EXPECT_TRUE (processor.isTimerRunning (4));
    EXPECT_EQ (processor.getTimerInterval (4), 200);

    const auto before = snapshot();
    processor.randomise ("AMP", false);
    processor.randomise ("ALL", true);
    EXPECT_TRUE (changed (before, snapshot()).empty());
    // The two ignored calls did not reseed; only the first call did.
    EXPECT_EQ (modulation.reseeds, 1);
    EXPECT_TRUE (processor.isTimerRunning (4));

    endBusyWindow();
    EXPECT_FALSE (processor.randomiseBusy);
    EXPECT_FALSE ((bool) processor.randomising.getValue());
    EXPECT_FALSE (processor.isTimerRunning (4));

    processor.randomise ("AMP", false);
    // After the window closes, randomise works again and reseeds a second time.
    EXPECT_NE (snapshot()[rowAmpPan], before[rowAmpPan]);
    EXPECT_EQ (modulation.reseeds, 2);
}

TEST_F (Randomiser, GroupsWithoutRowsChangeNothingButOpenTheBusyWindow)
{
    processor.setRandomiseOption (true, true);
    processor.setParameterByIndex (rowEqOnOff, 1.0f);

    // Unknown and empty group names behave like groups without rows: they change nothing but still
    // open the window.
    for (auto* group : { "WS", "M1", "M2", "M3", "M4", "MCR", "FX1", "FX2", "ORDR", "nonsense", "" })
    {
        const auto before = snapshot();
        processor.randomise (group, false);
        processor.randomise (group, true);
        EXPECT_TRUE (changed (before, snapshot()).empty()) << group;
        EXPECT_TRUE (processor.randomiseBusy) << group;
        EXPECT_TRUE ((bool) processor.randomising.getValue()) << group;
        EXPECT_TRUE (processor.isTimerRunning (4)) << group;
        endBusyWindow();
    }
}

TEST (FxUnitTypeTableSharing, LayersShareOneTableWhileAnyExists)
{
    juce::SharedResourcePointer<FxUnitTypeTable> probe;
    // Taken after the probe exists, so the probe's own reference is part of the baseline.
    const int baseline = probe.getReferenceCount();

    auto first = std::make_unique<ZentavoAudioProcessor>();
    auto second = std::make_unique<ZentavoAudioProcessor>();
    // Each live processor holds one reference, and both point at the probe's table.
    EXPECT_EQ (probe.getReferenceCount(), baseline + 2);
    EXPECT_EQ (first->getFxUnitTypeTable(), &probe.get());
    EXPECT_EQ (second->getFxUnitTypeTable(), &probe.get());

    first.reset();
    EXPECT_EQ (probe.getReferenceCount(), baseline + 1);
    second.reset();
    EXPECT_EQ (probe.getReferenceCount(), baseline);
}

TEST (FxUnitTypeTableSharing, LastLayerDeletesTheTableAndANewOneBuildsAFreshOne)
{
    auto first = std::make_unique<ZentavoAudioProcessor>();
    const auto* table = first->getFxUnitTypeTable();
    ASSERT_NE (table, nullptr);
    EXPECT_EQ (table->knobLabels[1][0], juce::String ("Time"));

    // Dropping the only reference deletes the table; the probe that follows builds a fresh one, so
    // its count is 1.
    first->releaseSharedFxUnitTypeTable();
    EXPECT_EQ (first->getFxUnitTypeTable(), nullptr);

    juce::SharedResourcePointer<FxUnitTypeTable> probe;
    EXPECT_EQ (probe.getReferenceCount(), 1);   // nobody else held it
}

TEST_F (Randomiser, WorkListHoldsTheRowsOfTheLastRunInTheOrderTheyWereSet)
{
    processor.setRandomiseOption (true, true);
    processor.setParameterByIndex (rowEqOnOff, 1.0f);

    const auto append = [] (std::vector<int>& list, const auto& rows) { list.insert (list.end(), rows.begin(), rows.end()); };

    // "ALL": per group its value rows, then its modulation rows.
    std::vector<int> expected;
    // For ALL the expected order is the delay value rows, then the delay modulation rows, then pan
    // and its slots, then the EQ rows.
    append (expected, processor.delayValueRows);
    append (expected, processor.delayModulationRows);
    append (expected, std::vector<int> { rowAmpPan, 49, 50, 51, 52 });
    append (expected, processor.eqValueRows);
    append (expected, processor.eqModulationRows);

    processor.randomise ("ALL", false);
    EXPECT_EQ (processor.randomiseWorkList, expected);

    // A call inside the busy window empties it and sets nothing.
    processor.randomise ("ALL", false);
    EXPECT_TRUE (processor.randomiseWorkList.empty());
    endBusyWindow();

    // A reset lists the rows it returned to their defaults.
    expected.clear();
    append (expected, processor.ampValueRows);
    append (expected, processor.ampModulationRows);
    processor.randomise ("AMP", true);
    EXPECT_EQ (processor.randomiseWorkList, expected);
    endBusyWindow();

    // A group with no rows leaves the list empty.
    processor.randomise ("FX1", false);
    EXPECT_TRUE (processor.randomiseWorkList.empty());
    endBusyWindow();

    // The editor releases the storage by swapping in an empty array.
    processor.randomise ("ALL", false);
    EXPECT_FALSE (processor.randomiseWorkList.empty());
    // Swapping with an empty vector frees the capacity, which clear alone would keep.
    std::vector<int>().swap (processor.randomiseWorkList);
    EXPECT_EQ (processor.randomiseWorkList.capacity(), 0u);
}
