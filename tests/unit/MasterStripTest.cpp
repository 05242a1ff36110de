/*
 * Tests the editor's master strip and the pieces inside it against a real processor. These are the
 * level lamp's colour rules, the two-meter unit and the thread that polls its meters, the strip's
 * layout at many sizes, its knobs, buttons and lock bound to parameters and UI state, and the
 * randomiser panel's dice, options and range boxes. Strips made alone are attached to the value
 * tree state by hand, while editors made through createEditor build their own strip; only in an
 * editor do the lock, dice and options act on the processor. Meter checks feed blocks from the
 * test thread and wait with sleeps.
 */
#include <gtest/gtest.h>

#include "unit/LookTestSupport.h"
#include "unit/PanelTestSupport.h"

#include "core/ZentavoAudioProcessor.h"
#include "editor/KsLevelMeterUnit.h"
#include "editor/ZentavoAudioProcessorEditor.h"
#include "editor/Zentavo_MainPanel.h"
#include "editor/LevelIndicator.h"
#include "editor/Zentavo_InOutRndPanel.h"
#include "editor/Zentavo_RndPanel.h"
#include "lookandfeel/KsDefaultLookHolder.h"

#include <thread>
#include <vector>

using Rect = juce::Rectangle<int>;

namespace
{
    struct StripFixture : ::testing::Test
    {
        KsDefaultLookHolder defaultLook;
        ZentavoAudioProcessor processor;
        // The reference is bound during member initialisation, so it must be declared after the
        // processor it refers to.
        juce::AudioProcessorValueTreeState& state = processor.getValueTreeState();

        float get (const juce::String& id) { return state.getRawParameterValue (id)->load(); }

        // Converts a plain value to the parameter's normalised range and notifies listeners, as
        // host automation would.
        void hostSet (const juce::String& id, float plain)
        {
            auto* p = state.getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (plain));
        }

        std::unique_ptr<Zentavo_InOutRndPanel> makeStrip (bool lock = false)
        {
            // The Value is built from processor.levelValue, so it shares that value's source and
            // the lamp follows changes to it.
            auto strip = std::make_unique<Zentavo_InOutRndPanel> (processor.meters[0], processor.meters[1],
                                                                  juce::Value (processor.levelValue), lock,
                                                                  false, false);
            strip->attachParameters (state);
            return strip;
        }

        std::unique_ptr<ZentavoAudioProcessorEditor> makeEditor()
        {
            // createEditor returns a base editor pointer; the cast yields null if it is some other
            // type, and the unique_ptr takes ownership.
            return std::unique_ptr<ZentavoAudioProcessorEditor> (
                dynamic_cast<ZentavoAudioProcessorEditor*> (processor.createEditor()));
        }

        static Zentavo_InOutRndPanel& stripOf (ZentavoAudioProcessorEditor& editor)
        {
            return editor.getMainPanel()->getInOutPanel();
        }
    };

    // Feeds a block to a meter as the audio thread does, and waits until a
    // meter thread has evaluated it (or the wait runs out).
    bool meterGetsPolled (KsMeter& meter, float level)
    {
        std::vector<float> block (512, level);
        // A constant block at the given level gives the meter a peak of exactly that level.
        meter.setValues (block.data(), (int) block.size());

        // The wait allows up to 100 polls of 5 ms, about half a second; a 1% tolerance allows for
        // the meter's evaluation.
        for (int i = 0; i < 100; ++i)
        {
            if (meter.getHeldPeak() >= level * 0.99f)
                return true;
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        return false;
    }

    // A meter's held peak only falls on its message-thread tick, which these
    // tests never run, so zero it through a silent evaluation instead.
    void expectNotPolled (KsMeter& meter)
    {
        const float before = meter.getHeldPeak();
        // A block 0.3 above the held peak would raise it if any thread evaluated it, so an
        // unchanged peak after 60 ms means nothing is polling.
        std::vector<float> block (512, before + 0.3f);
        meter.setValues (block.data(), (int) block.size());
        std::this_thread::sleep_for (std::chrono::milliseconds (60));
        EXPECT_EQ (meter.getHeldPeak(), before);
    }
}

//==============================================================================
TEST (LevelIndicatorTest, ColourTable)
{
    struct Case { float level; juce::uint32 argb; };
    // Levels at zero or tiny, negative and NaN all share one colour. 0.01 to 0.5 form the first
    // lit band, with 0.01 differing from the rest. 0.502 to 0.79 form a second band, and 0.8 and
    // above, including 7, a third.
    const Case cases[] = {
        { 0.0f, 0xff202020 },      { 1.0e-6f, 0xff202020 },   { 1.7e-5f, 0xff202020 },
        { -0.3f, 0xff202020 },     { 0.01f, 0x6f00a968 },     { 0.26f, 0xff00a968 },
        { 0.5f, 0xff00a968 },      { 0.502f, 0xcceddc44 },    { 0.79f, 0xcceddc44 },
        { 0.8f, 0xccef857d },      { 1.0f, 0xccef857d },      { 7.0f, 0xccef857d },
        { std::numeric_limits<float>::quiet_NaN(), 0xff202020 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        EXPECT_EQ (LevelIndicator::colourForLevel (c.level).getARGB(), c.argb);
    }
}

TEST (LevelIndicatorTest, FollowsTheLevelValueAndRecomputesOnlyOnChange)
{
    juce::Value level (0.0);
    LevelIndicator lamp (level);
    lamp.setSize (16, 16);

    EXPECT_EQ (lamp.getLampColour().getARGB(), 0xffffffffu);   // until the first check
    // updateLampColour returns true only when it recomputed; the lamp shows white until its first
    // call.
    EXPECT_TRUE (lamp.updateLampColour());
    EXPECT_EQ (lamp.getLampColour().getARGB(), 0xff202020u);
    EXPECT_FALSE (lamp.updateLampColour());
    EXPECT_FALSE (lamp.hasChanged());

    level = 0.8;
    EXPECT_TRUE (lamp.updateLampColour());
    EXPECT_EQ (lamp.getLampColour().getARGB(), 0xccef857du);

    // A level above 1 is clamped to 1. 3.0 is a new level after 0.8 and so counts as a change,
    // even though the colour stays the same.
    level = 3.0;   // clamps to 1: a new level, the same colour
    EXPECT_TRUE (lamp.updateLampColour());
    level = 1.5;   // clamps to 1 again: nothing to redo
    EXPECT_FALSE (lamp.updateLampColour());

    // The disc shows the colour over the ring.
    level = 0.5;
    // The probes read the centre disc, the corner and the ring at (8, 3), with a wider tolerance
    // of 8 on the ring.
    const auto image = LookTest::paint (lamp);
    EXPECT_TRUE (LookTest::near (image.getPixelAt (8, 8), juce::Colour (0xff00a968)));
    EXPECT_TRUE (LookTest::near (image.getPixelAt (0, 0), juce::Colour (0xff888880)));
    EXPECT_TRUE (LookTest::near (image.getPixelAt (8, 3), juce::Colour (0xff474743), 8));
}

TEST_F (StripFixture, LampReadsTheProcessorsLevelValue)
{
    auto strip = makeStrip();
    // Writing the processor's level value is enough for the strip's lamp to see a change.
    processor.levelValue = 0.9;
    EXPECT_TRUE (strip->levelLamp.updateLampColour());
    EXPECT_EQ (strip->levelLamp.getLampColour().getARGB(), 0xccef857du);
}

//==============================================================================
TEST_F (StripFixture, MeterUnitLayout)
{
    KsLevelMeterUnit unit (processor.meters[0], processor.meters[1]);

    unit.setSize (50, 100);
    // At 50 x 100 each meter is 23 wide with 1-pixel outer margins and a 2-pixel gap (1 + 23 + 2 +
    // 23 + 1 = 50), and its height is 100 - 2.
    EXPECT_EQ (processor.meters[0].getBounds(), Rect (1, 1, 23, 98));
    EXPECT_EQ (processor.meters[1].getBounds(), Rect (26, 1, 23, 98));

    // At widths of 2 or less the meters get zero width and the areas never go negative, including
    // the tall 2 x 40 case.
    for (auto [w, h] : { std::pair { 2, 2 }, { 1, 1 }, { 0, 0 }, { 2, 40 } })
    {
        unit.setSize (w, h);
        for (auto& meter : processor.meters)
        {
            EXPECT_EQ (meter.getWidth(), 0);
            EXPECT_GE (meter.getHeight(), 0);
            EXPECT_GE (unit.leftArea.getWidth(), 0);
        }
    }

    EXPECT_TRUE (LookTest::near (LookTest::paint (unit).getPixelAt (0, 0), juce::Colour (0xff7d7d78)));
}

TEST_F (StripFixture, MeterThreadPollsWhileTheUnitLivesAndStopsWithIt)
{
    {
        KsLevelMeterUnit unit (processor.meters[0], processor.meters[1]);
        // The unit starts its meter thread on construction and takes the meters as its children.
        EXPECT_TRUE (unit.isPolling());
        EXPECT_EQ (unit.getMeterThread().getThreadName(), "Meter Thread");
        EXPECT_EQ (processor.meters[0].getParentComponent(), &unit);
        EXPECT_TRUE (meterGetsPolled (processor.meters[0], 0.5f));
        EXPECT_TRUE (meterGetsPolled (processor.meters[1], 0.25f));
        EXPECT_EQ (processor.meters[0].getUnlitColour(), GuiPalette::darkened (juce::Colour (0xff1b1918), 0.75f));
    }

    // Destroying the unit releases the meters and stops polling them.
    EXPECT_EQ (processor.meters[0].getParentComponent(), nullptr);
    expectNotPolled (processor.meters[0]);

    // Reopening starts a new thread on the same meters.
    KsLevelMeterUnit again (processor.meters[0], processor.meters[1]);
    EXPECT_TRUE (meterGetsPolled (processor.meters[0], 0.9f));
}

TEST_F (StripFixture, SecondUnitOnTheSameMetersTakesThemOverAndHandsThemBack)
{
    auto first = std::make_unique<KsLevelMeterUnit> (processor.meters[0], processor.meters[1]);
    first->setSize (50, 100);

    {
        // A second unit on the same meters takes the children and the polling away from the first.
        KsLevelMeterUnit second (processor.meters[0], processor.meters[1]);
        EXPECT_FALSE (first->isPolling());
        EXPECT_TRUE (second.isPolling());
        EXPECT_EQ (processor.meters[0].getParentComponent(), &second);
        EXPECT_EQ (first->getNumChildComponents(), 0);
        EXPECT_TRUE (meterGetsPolled (processor.meters[1], 0.5f));
    }

    // When the second unit dies, the first regains the meters at its earlier bounds and polls
    // again.
    EXPECT_TRUE (first->isPolling());
    EXPECT_EQ (processor.meters[1].getParentComponent(), first.get());
    EXPECT_EQ (processor.meters[1].getBounds(), Rect (26, 1, 23, 98));
    EXPECT_TRUE (meterGetsPolled (processor.meters[1], 0.75f));

    // The older unit closing first leaves the newer one polling.
    auto third = std::make_unique<KsLevelMeterUnit> (processor.meters[0], processor.meters[1]);
    // Destroying the older unit while a newer one holds the meters leaves the newer one in charge.
    first.reset();
    EXPECT_TRUE (third->isPolling());
    EXPECT_EQ (processor.meters[0].getParentComponent(), third.get());
}

TEST_F (StripFixture, UnitsOfTwoProcessorsPollTheirOwnMeters)
{
    ZentavoAudioProcessor other;
    KsLevelMeterUnit a (processor.meters[0], processor.meters[1]);
    // Each processor's meters belong to its own unit, so neither unit takes over the other.
    KsLevelMeterUnit b (other.meters[0], other.meters[1]);

    EXPECT_TRUE (a.isPolling());
    EXPECT_TRUE (b.isPolling());
}

//==============================================================================
TEST_F (StripFixture, StripLayoutAtItsMainPanelSize)
{
    auto strip = makeStrip();
    strip->setSize (948, 64);

    // At 948 x 64 the randomiser takes 948 * 0.3 = 284.4, truncated to 284. The three knobs sit 95
    // pixels apart, and both buttons share one column.
    EXPECT_EQ (strip->rndPanel.getBounds(), Rect (0, 0, 284, 64));
    EXPECT_EQ (strip->knobs[0].getBounds(), Rect (363, 6, 83, 54));
    EXPECT_EQ (strip->knobs[1].getBounds(), Rect (458, 6, 83, 54));
    EXPECT_EQ (strip->knobs[2].getBounds(), Rect (553, 6, 83, 54));
    EXPECT_EQ (strip->buttons[0].getBounds(), Rect (667, 9, 76, 22));
    EXPECT_EQ (strip->buttons[1].getBounds(), Rect (667, 34, 76, 22));
    EXPECT_EQ (strip->meterArea, Rect (780, 13, 148, 39));
    EXPECT_EQ (strip->levelLamp.getBounds(), Rect (292, 6, 16, 16));
    EXPECT_EQ (strip->lockButton.getBounds(), Rect (622, 22, 18, 19));

    EXPECT_EQ (strip->knobs[1].fxKnob.getName(), "Mix");
    EXPECT_EQ (strip->knobs[2].fxKnob.getTooltip(), "Out: Sets the main output level");
    EXPECT_EQ (strip->knobs[0].layoutMode, (int) KsModulatableKnob::horizontalLayout);
    EXPECT_EQ (strip->buttons[0].getTooltip(), "Limiter: Turns limiter on/off");
    // buttons[0] is the limiter and buttons[1] is the bypass, as the tooltip here and the
    // parameter test below show.
    EXPECT_EQ (strip->buttons[1].findColour (juce::TextButton::buttonColourId), juce::Colour (0xff363633));
}

TEST_F (StripFixture, MetersFillTheMeterAreaTurnedAQuarterTurn)
{
    auto strip = makeStrip();

    for (auto [w, h] : { std::pair { 948, 64 }, { 1896, 128 }, { 701, 33 } })
    {
        strip->setSize (w, h);
        SCOPED_TRACE (w);
        EXPECT_EQ (strip->meterUnit.getWidth(), strip->meterArea.getHeight());
        EXPECT_EQ (strip->meterUnit.getHeight(), strip->meterArea.getWidth());
        // The unit's bounds in its parent equal the meter area even though its own width and
        // height are swapped.
        EXPECT_EQ (strip->meterUnit.getBoundsInParent(), strip->meterArea);

        // The unit's top-left corner shows at the area's top-right corner.
        const auto corner = strip->getLocalPoint (&strip->meterUnit, juce::Point<int> (0, 0));
        EXPECT_EQ (corner, juce::Point<int> (strip->meterArea.getRight(), strip->meterArea.getY()));
    }
}

TEST_F (StripFixture, StripAreasAtManySizes)
{
    auto strip = makeStrip();

    // The sizes include zero, tiny, extremely wide and extremely tall strips, to catch any area
    // computed as negative.
    for (auto [w, h] : { std::pair { 0, 0 }, { 1, 1 }, { 3, 2 }, { 10, 4 }, { 40, 10 }, { 100, 5 }, { 5000, 2 },
                         { 3, 3000 }, { 4000, 400 } })
    {
        strip->setSize (w, h);
        const auto where = juce::String (w) + "x" + juce::String (h);
        // The randomiser width truncates w * 0.3: 100 x 5 gives 30 and 3 x 2 gives 0.
        EXPECT_EQ (strip->rndArea.getWidth(), (int) ((float) w * 0.3f)) << where;

        std::vector<Rect> rects { strip->rndArea, strip->meterArea, strip->lampArea, strip->lockArea,
                                  strip->buttonAreas[0], strip->buttonAreas[1] };
        for (auto& k : strip->knobAreas)
            rects.push_back (k);
        for (auto& r : strip->rndPanel.rowAreas)
            rects.push_back (r);
        rects.push_back (strip->rndPanel.titleArea);
        rects.push_back (strip->rndPanel.getRow (0).diceArea);
        rects.push_back (strip->rndPanel.getRow (0).rangeArea);
        rects.push_back (strip->rndPanel.getRow (0).labelArea);

        for (size_t i = 0; i < rects.size(); ++i)
        {
            EXPECT_GE (rects[i].getWidth(), 0) << where << " rect " << i;
            EXPECT_GE (rects[i].getHeight(), 0) << where << " rect " << i;
        }
    }
}

TEST_F (StripFixture, MasterControlsFollowTheirParametersBothWays)
{
    auto strip = makeStrip();

    const char* ids[] = { "master_in", "master_mix", "master_out" };
    for (int i = 0; i < 3; ++i)
    {
        auto* p = state.getParameter (ids[i]);
        // Each knob follows a host change and writes back through its own value, checked at
        // normalised 0.3 and 0.6.
        p->setValueNotifyingHost (0.3f);
        EXPECT_NEAR (strip->knobs[i].fxKnob.getValue(), p->convertFrom0to1 (0.3f), 1.0e-4);
        strip->knobs[i].fxKnob.setValue (p->convertFrom0to1 (0.6f), juce::sendNotificationSync);
        EXPECT_NEAR (p->getValue(), 0.6f, 1.0e-3);
    }

    hostSet ("master_lim", 1.0f);
    EXPECT_TRUE (strip->buttons[0].getToggleState());
    PanelTest::clickToggle (strip->buttons[1]);
    EXPECT_EQ (get ("master_byp"), 1.0f);

    // The slots carry the strip's own unit colours.
    hostSet ("master_out_modsrc1", 3.0f);
    strip->knobs[2].modKnobs[0].updateModDisplay();
    EXPECT_EQ (strip->knobs[2].fxKnob.findColour (juce::Slider::textBoxOutlineColourId), juce::Colour (0xffe4007f));
}

//==============================================================================
TEST_F (StripFixture, LockClickWritesMasterLockWithoutUndo)
{
    auto editor = makeEditor();
    auto& strip = stripOf (*editor);
    // The undo history is cleared first, so canUndo being false shows the lock clicks added no
    // undoable action.
    processor.undoManager.clearUndoHistory();

    PanelTest::clickToggle (strip.lockButton);
    EXPECT_TRUE (processor.getMasterLock());
    // The click writes both the processor's lock and the "masterlock" property of its UI state
    // tree.
    EXPECT_TRUE ((bool) processor.uiStateTree.getProperty ("masterlock"));

    PanelTest::clickToggle (strip.lockButton);
    EXPECT_FALSE (processor.getMasterLock());
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (StripFixture, LockClickOutsideAnEditorChangesNothing)
{
    auto strip = makeStrip();
    // A strip with no editor around it leaves the lock unchanged when clicked.
    PanelTest::clickToggle (strip->lockButton);
    EXPECT_FALSE (processor.getMasterLock());
}

TEST_F (StripFixture, LockButtonFollowsMasterLockFromAnyStateApply)
{
    auto strip = makeStrip (false);
    EXPECT_FALSE (strip->lockButton.getToggleState());

    // A state applied while the editor is open (the first apply restores the lock).
    auto xml = processor.createPresetXml();
    xml.setAttribute ("masterlock", 1);
    // Applying a state whose XML carries masterlock 1 sets the lock, and an open strip follows it.
    processor.applyStateFromXml (&xml);
    EXPECT_TRUE (processor.getMasterLock());
    EXPECT_TRUE (strip->lockButton.getToggleState());

    // A change to the UI state property alone, with no undo manager, also reaches the button.
    processor.uiStateTree.setProperty ("masterlock", 0, nullptr);
    EXPECT_FALSE (strip->lockButton.getToggleState());

    // A strip opened on a locked processor shows it at once.
    processor.uiStateTree.setProperty ("masterlock", 1, nullptr);
    auto second = makeStrip (false);
    EXPECT_TRUE (second->lockButton.getToggleState());
}

//==============================================================================
TEST_F (StripFixture, RandomiserShowsFourCentredRowsOnly)
{
    Zentavo_RndPanel panel (true, false);
    panel.setSize (284, 64);

    // The two arguments of this panel are not the strip's, so only the shown bounds and states are
    // relied on here.
    EXPECT_EQ (panel.title.getBounds(), Rect (2, 5, 51, 21));
    EXPECT_EQ (panel.title.getText(), "RND");

    const int xs[] = { 60, 114, 168, 222 };
    // The four visible rows are 54 wide from x 60: 60, 114, 168, 222; every row from 4 on has
    // empty bounds.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (panel.getRow (i).getBounds(), Rect (xs[i], 5, 54, 58));

    for (int i = 4; i < Zentavo_RndPanel::numRows; ++i)
        EXPECT_TRUE (panel.getRow (i).getBounds().isEmpty()) << i;

    // The option buttons are hidden, with empty bounds, yet still carry their toggle states.
    EXPECT_TRUE (panel.optionButtons[0].getBounds().isEmpty());
    EXPECT_TRUE (panel.optionButtons[1].getBounds().isEmpty());
    EXPECT_TRUE (panel.optionButtons[0].getToggleState());
    EXPECT_FALSE (panel.optionButtons[1].getToggleState());

    auto& row = panel.getRow (1);
    EXPECT_EQ (row.label.getText(), "DL");
    EXPECT_EQ (row.label.getBounds(), Rect (1, 1, 52, 13));
    EXPECT_EQ (row.diceButton.getBounds(), Rect (7, 19, 40, 19));
    EXPECT_EQ (row.rangeBox.getBounds(), Rect (1, 40, 52, 17));
    EXPECT_EQ (row.diceButton.getName(), "DL");
    EXPECT_EQ (row.rangeBox.getTooltip(), "Rand Range: Sets the randomization range, 0 ~ 100%");
}

TEST_F (StripFixture, DicePressCallsOncePerPressWithTheResetFlag)
{
    Zentavo_RndPanel panel (false, false);
    auto& dice = panel.getRow (1).diceButton;

    std::vector<std::pair<juce::String, bool>> calls;
    dice.onDice = [&calls] (const juce::String& group, bool reset) { calls.emplace_back (group, reset); };

    // A left press calls onDice once with reset false, and a right press once with reset true, for
    // the row's group name.
    dice.mouseDown (PanelTest::pressOn (dice, PanelTest::leftButton()));
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0], std::make_pair (juce::String ("DL"), false));

    dice.mouseDown (PanelTest::pressOn (dice, PanelTest::rightButton()));
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_EQ (calls[1], std::make_pair (juce::String ("DL"), true));

    // The dice never stays toggled or held down after a press.
    EXPECT_FALSE (dice.getToggleState());
    EXPECT_FALSE (dice.isDown());
}

TEST_F (StripFixture, DiceInAnEditorRandomiseAndResetTheGroup)
{
    auto editor = makeEditor();
    auto& rnd = stripOf (*editor).rndPanel;

    hostSet ("amp_vol", 0.9f);
    auto& amp = rnd.getRow (2).diceButton;
    // A right press on the amp row puts amp_vol from 0.9 back to 0.5 and starts no work-list
    // release timer.
    amp.mouseDown (PanelTest::pressOn (amp, PanelTest::rightButton()));
    EXPECT_NEAR (get ("amp_vol"), 0.5f, 1.0e-6f);
    EXPECT_FALSE (editor->isTimerRunning (ZentavoAudioProcessorEditor::workListReleaseTimer));
}

TEST_F (StripFixture, AllDiceInAnEditorRandomiseEveryGroupAndLetTheWorkListGo)
{
    auto editor = makeEditor();
    auto& all = stripOf (*editor).rndPanel.getRow (0).diceButton;

    const float before = get ("amp_pan");
    // The first row's left press changes parameters across groups, amp_pan among them, and starts
    // the work-list release timer.
    all.mouseDown (PanelTest::pressOn (all, PanelTest::leftButton()));
    EXPECT_NE (get ("amp_pan"), before);
    EXPECT_TRUE (editor->isTimerRunning (ZentavoAudioProcessorEditor::workListReleaseTimer));
}

TEST_F (StripFixture, DiceOutsideAnEditorDoNothing)
{
    Zentavo_RndPanel panel (false, false);
    panel.attachRangeParameters (state);
    hostSet ("amp_vol", 0.9f);

    auto& amp = panel.getRow (2).diceButton;
    amp.mouseDown (PanelTest::pressOn (amp, PanelTest::rightButton()));
    // With no editor around the panel, the same right press leaves amp_vol at 0.9.
    EXPECT_NEAR (get ("amp_vol"), 0.9f, 1.0e-6f);
}

TEST_F (StripFixture, OptionButtonsWriteTheRandomiserOptions)
{
    auto editor = makeEditor();
    auto& rnd = stripOf (*editor).rndPanel;

    // Clicking option button 1 sets the option read with true and clears the one read with false;
    // clicking button 0 then sets the false one.
    PanelTest::clickToggle (rnd.optionButtons[1]);
    EXPECT_TRUE (processor.getRandomiseOption (true));
    EXPECT_FALSE (processor.getRandomiseOption (false));

    PanelTest::clickToggle (rnd.optionButtons[0]);
    EXPECT_TRUE (processor.getRandomiseOption (false));
}

TEST_F (StripFixture, RangeBoxesBindTheFourHostRangesAndLeaveTheRestAlone)
{
    Zentavo_RndPanel panel (false, false);
    panel.attachRangeParameters (state);

    // Rows 0 to 3 bind rnd_range_all, rnd_range_dl, rnd_range_amp and rnd_range_eq, in both
    // directions.
    panel.getRow (0).rangeBox.setValue (0.35, juce::sendNotificationSync);
    EXPECT_NEAR (get ("rnd_range_all"), 0.35f, 1.0e-4f);

    hostSet ("rnd_range_eq", 0.6f);
    EXPECT_NEAR (panel.getRow (3).rangeBox.getValue(), 0.6, 1.0e-4);

    // Hidden rows keep a 0 to 1 range, and setting them must not write to any parameter.
    for (int i = 4; i < Zentavo_RndPanel::numRows; ++i)
    {
        auto& box = panel.getRow (i).rangeBox;
        EXPECT_EQ (box.getMinimum(), 0.0);
        EXPECT_EQ (box.getMaximum(), 1.0);
        box.setValue (0.7, juce::sendNotificationSync);
    }

    // Nothing a hidden row does reaches a parameter.
    EXPECT_NEAR (get ("rnd_range_all"), 0.35f, 1.0e-4f);
}

TEST_F (StripFixture, StateRoundTripRestoresTheFourRanges)
{
    const float ranges[] = { 0.2f, 0.4f, 0.6f, 0.8f };
    const char* ids[] = { "rnd_range_all", "rnd_range_dl", "rnd_range_amp", "rnd_range_eq" };
    for (int i = 0; i < 4; ++i)
        hostSet (ids[i], ranges[i]);

    juce::MemoryBlock chunk;
    // The state travels through the binary chunk, as a host save and reload would.
    processor.getStateInformation (chunk);

    ZentavoAudioProcessor restored;
    auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (xml, nullptr);
    restored.applyStateFromXml (xml.get());

    Zentavo_RndPanel panel (false, false);
    panel.attachRangeParameters (restored.getValueTreeState());

    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR (panel.getRow (i).rangeBox.getValue(), ranges[i], 1.0e-4) << ids[i];
    // Hidden rows bind nothing, so they stay at 0 after the round trip.
    for (int i = 4; i < Zentavo_RndPanel::numRows; ++i)
        EXPECT_EQ (panel.getRow (i).rangeBox.getValue(), 0.0) << i;
}

TEST_F (StripFixture, StripPaintsWithEverySectionInIt)
{
    auto strip = makeStrip();
    strip->setSize (948, 64);
    const auto image = LookTest::paint (*strip);

    // The probes read the strip's own fill near its right edge, a randomiser edge pixel with a
    // wide tolerance of 40, and the randomiser's fill.
    EXPECT_TRUE (LookTest::near (image.getPixelAt (940, 2), juce::Colour (0xff888880)));
    EXPECT_TRUE (LookTest::near (image.getPixelAt (100, 0), juce::Colour (0xff555550), 40));
    // The randomiser's own fill between its title and its rows.
    EXPECT_TRUE (LookTest::near (image.getPixelAt (56, 40), juce::Colour (0xff76766f)));
}

//==============================================================================
TEST_F (StripFixture, EditorRunsTheMeterThreadWhileOpen)
{
    {
        auto editor = makeEditor();
        // The editor's strip owns the meter unit, so while the editor is open its thread polls the
        // processor's meters.
        auto& unit = stripOf (*editor).meterUnit;
        EXPECT_TRUE (unit.isPolling());
        EXPECT_TRUE (editor->isParentOf (&processor.meters[0]));
        EXPECT_TRUE (meterGetsPolled (processor.meters[0], 0.5f));
    }

    // Closing the editor releases the meters and stops their polling.
    EXPECT_EQ (processor.meters[0].getParentComponent(), nullptr);
    expectNotPolled (processor.meters[0]);
}

TEST_F (StripFixture, TwoEditorsOnOneProcessorNeverPollFromTwoThreads)
{
    auto first = makeEditor();
    {
        auto second = makeEditor();
        // Only the newest editor's unit polls, so the meters are never read from two threads.
        EXPECT_FALSE (stripOf (*first).meterUnit.isPolling());
        EXPECT_TRUE (stripOf (*second).meterUnit.isPolling());
        EXPECT_TRUE (second->isParentOf (&processor.meters[1]));
    }

    EXPECT_TRUE (stripOf (*first).meterUnit.isPolling());
    EXPECT_TRUE (first->isParentOf (&processor.meters[1]));
    // After the second editor closes, the first takes the right meter back at its own right area.
    EXPECT_EQ (processor.meters[1].getBoundsInParent(), stripOf (*first).meterUnit.rightArea);
}

TEST_F (StripFixture, EditorBuildsTheStripWithTheProcessorsLockAndOptions)
{
    processor.uiStateTree.setProperty ("masterlock", 1, nullptr);
    // Lock and randomiser options set before the editor opens must show in the strip it builds.
    processor.setRandomiseOption (true, true);

    auto editor = makeEditor();
    auto& strip = stripOf (*editor);
    EXPECT_TRUE (strip.lockButton.getToggleState());
    EXPECT_TRUE (strip.rndPanel.optionButtons[1].getToggleState());
    EXPECT_FALSE (strip.rndPanel.optionButtons[0].getToggleState());

    // The lock follows a change made while the editor is open; the editor's
    // delayed check then finds it already in step.
    processor.uiStateTree.setProperty ("masterlock", 0, nullptr);
    EXPECT_FALSE (strip.lockButton.getToggleState());
    // Running the lock-sync timer by hand must leave an already matching button unchanged.
    editor->timerCallback (ZentavoAudioProcessorEditor::masterLockSyncTimer);
    EXPECT_FALSE (strip.lockButton.getToggleState());
}

//==============================================================================
// The whole editor at scale 1 with every section drawn where the main panel
// puts it.
TEST_F (StripFixture, EditorPictureShowsEverySection)
{
    // At scale 1 the editor's pixels line up with section coordinates, so section points map
    // straight into the painted image.
    processor.scaleFactor = 1.0f;
    auto editor = makeEditor();
    auto& main = *editor->getMainPanel();
    const auto image = LookTest::paint (*editor);

    // Converts a point in a section's coordinates to the editor's and reads that pixel of the
    // painted editor.
    const auto pixelOf = [&] (juce::Component& section, int x, int y)
    {
        const auto p = editor->getLocalPoint (&section, juce::Point<int> (x, y));
        return image.getPixelAt (p.x, p.y);
    };

    struct Probe { juce::Component* section; int x, y; juce::uint32 argb; const char* what; };
    auto& strip = main.getInOutPanel();
    const Probe probes[] = {
        { &main.getAmpPanPanel(), 5, 270, 0xffc7c7bb, "amp/pan fill" },
        { &main.getEqPanel(), 68, 250, 0xffdbdbce, "EQ fill" },
        { &main.getEqPanel(), 12, 250, 0xffc7c7bb, "EQ column" },
        { &main.getDuckerPanel(), 110, 270, 0xffc7c7bb, "ducker fill" },
        { &strip, strip.getWidth() - 8, 2, 0xff888880, "strip fill" },
        { &strip.rndPanel, 56, 40, 0xff76766f, "randomiser fill" },
        { &strip.levelLamp, strip.levelLamp.getWidth() / 2, strip.levelLamp.getHeight() / 2, 0xff202020, "silent lamp" },
        { &processor.meters[0], 3, 3, GuiPalette::darkened (juce::Colour (0xff1b1918), 0.75f).getARGB(), "unlit meter" },
    };

    for (auto& probe : probes)
    {
        // Each probe also checks that its section has width, is visible and sits inside this
        // editor, so a colour match cannot come from a hidden or detached section.
        EXPECT_GT (probe.section->getWidth(), 0) << probe.what;
        EXPECT_TRUE (probe.section->isVisible() && editor->isParentOf (probe.section)) << probe.what;
        EXPECT_TRUE (LookTest::near (pixelOf (*probe.section, probe.x, probe.y), juce::Colour (probe.argb)))
            << probe.what << ": " << pixelOf (*probe.section, probe.x, probe.y).toDisplayString (true);
    }

    // The sections' bounds must equal the rectangles the main panel's layout computed.
    const auto& layout = main.getLayout();
    EXPECT_EQ (main.getAmpPanPanel().getBounds(), layout.ampPan);
    EXPECT_EQ (main.getEqPanel().getBounds(), layout.eq);
    EXPECT_EQ (main.getDuckerPanel().getBounds(), layout.ducker);
    EXPECT_EQ (strip.getBounds(), layout.inOut);
}
