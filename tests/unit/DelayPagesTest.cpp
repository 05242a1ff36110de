/*
 * Tests the SIMPLE delay page, the delay area that switches pages by delay mode, the bypass plate,
 * and the delay area inside an opened editor. Each fixture owns a real ZentavoAudioProcessor and
 * binds the page or area to that processor's AudioProcessorValueTreeState. Parameters are then
 * changed as a host would change them, through normalised values, or by the synchronous clicks
 * from DelayPageTestSupport. The range selector, read-out and mode selector refresh later rather
 * than at once, so tests either run those refreshes with handleUpdateNowIfNeeded or pump the
 * message queue before checking. Results are compared exactly: bounds, visibility, enabled state,
 * read-out text, painted pixels and colours.
 */
#include <gtest/gtest.h>

#include "unit/DelayPageTestSupport.h"
#include "unit/LookTestSupport.h"

#include "editor/ZentavoAudioProcessorEditor.h"
#include "editor/Zentavo_DelayModeMainPanel.h"
#include "editor/Zentavo_SimpleDelayPanel.h"
#include "lookandfeel/KsDefaultLookHolder.h"

using namespace DelayPageTest;
using Page = Zentavo_SimpleDelayPanel;

namespace
{
    using R = juce::Rectangle<int>;

    // A bound SIMPLE page of its own processor.
    struct BoundPage
    {
        // Runs the deferred refreshes right after binding, so the read-out already shows the bound
        // values before a test starts.
        BoundPage() { page.attachParameters (state); settle(); }

        // Lets the deferred refreshes run, as the message thread would.
        void settle()
        {
            // The range selector goes first: its refresh can leave a read-out update pending, and
            // the next line then runs that update.
            page.rangeSelector.handleUpdateNowIfNeeded();
            page.readout.handleUpdateNowIfNeeded();
        }

        // Every host change in these tests goes through here, so the deferred parts of the page
        // are current when the next check runs.
        void set (const juce::String& id, float plain)
        {
            hostSet (state, id, plain);
            settle();
        }

        // Value text 0 is the left time and 1 is the right time.
        juce::String left() const { return page.readout.getValueText (0); }
        juce::String right() const { return page.readout.getValueText (1); }

        // Declaration order matters. state is initialised from processor, which must already
        // exist, and page is destroyed first, before the processor its attachments refer to.
        ZentavoAudioProcessor processor;
        juce::AudioProcessorValueTreeState& state = processor.getValueTreeState();
        Page page;
    };

    // Base classes are built before members, so the look holder comes into being after the page
    // and is destroyed before it.
    struct SimplePage : ::testing::Test, BoundPage
    {
        KsDefaultLookHolder defaultLook;
    };

    // Every control of the page that must be seen at a size.
    std::vector<juce::Component*> shownControls (Page& page)
    {
        // iconLabel is left out because the layout never places it (its expected bounds are
        // empty), so it would fail the non-empty checks.
        std::vector<juce::Component*> shown;
        for (auto* c : page.getChildren())
            if (c->isVisible() && c != &page.iconLabel)
                shown.push_back (c);
        return shown;
    }
}

//==============================================================================
TEST_F (SimplePage, LaysOutTheWorkedExample)
{
    // Sets the size of the worked example; every expected rectangle below follows from 500 x 250.
    page.setSize (500, 250);

    // Offset and TimeR expect the same rectangle: they share one slot, and the unlink state
    // decides which of them is visible.
    const struct { juce::Component* control; R bounds; } cases[] = {
        { &page.captionLabels[0], { 59, 10, 167, 18 } },
        { &page.captionLabels[1], { 344, 10, 97, 18 } },
        { &page.knobs[Page::knobTimeL], { 53, 34, 68, 92 } },
        { &page.knobs[Page::knobOffset], { 163, 34, 68, 92 } },
        { &page.knobs[Page::knobTimeR], { 163, 34, 68, 92 } },
        { &page.knobs[Page::knobFeedback], { 317, 38, 60, 77 } },
        { &page.knobs[Page::knobCrossFeedback], { 407, 38, 60, 77 } },
        { &page.knobs[Page::knobHighPass], { 317, 142, 60, 77 } },
        { &page.knobs[Page::knobLowPass], { 407, 142, 60, 77 } },
        { &page.readout, { 53, 132, 178, 55 } },
        { &page.rangeSelector, { 53, 205, 178, 27 } },
        { &page.iconButtons[Page::buttonSyncL], { 11, 45, 31, 31 } },
        { &page.iconButtons[Page::buttonPingPong], { 11, 84, 31, 31 } },
        { &page.iconButtons[Page::buttonSyncR], { 242, 45, 31, 31 } },
        { &page.iconButtons[Page::buttonUnlink], { 242, 84, 31, 31 } },
        { &page.iconButtons[Page::buttonInvert], { 380, 103, 24, 21 } },
        { &page.clearButton, { 443, 10, 19, 18 } },
        { &page.iconLabel, {} },   // never placed
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.control->getBounds(), c.bounds) << c.control->getName() << " " << c.bounds.toString();

    // The two rows enclose the four right-hand knobs; for example, row 0 (x 308 to 476, y 34 to
    // 131) contains Feedback at 317,38 to 377,115.
    ASSERT_EQ (page.rowAreas.getNumRectangles(), 2);
    EXPECT_EQ (page.rowAreas.getRectangle (0), R (308, 34, 168, 97));
    EXPECT_EQ (page.rowAreas.getRectangle (1), R (308, 138, 168, 97));

    // A centre at x 285 lies between the left section, which ends at 273 (Unlink at 242 + 31), and
    // the rows, which start at 308.
    const auto divider = page.divider.getBounds();
    EXPECT_FLOAT_EQ (divider.getCentreX(), 285.0f);
    EXPECT_FLOAT_EQ (divider.getY(), 12.0f);
    EXPECT_FLOAT_EQ (divider.getBottom(), 237.0f);
}

TEST_F (SimplePage, EverySizeOfTheEditorGivesEveryControlRoomInsideThePage)
{
    // The delay area at the smallest editor, the worked example, scale 1 and scale 2.
    for (auto size : { R (0, 0, 219, 110), R (0, 0, 500, 250), R (0, 0, 549, 275), R (0, 0, 1100, 550) })
    {
        page.setBounds (size);

        // Seven knobs need only six areas because Offset and TimeR share one; the five icon
        // buttons each have their own.
        EXPECT_EQ (page.knobAreas.getNumRectangles(), 6) << size.toString();
        EXPECT_EQ (page.iconButtonAreas.getNumRectangles(), 5) << size.toString();
        EXPECT_EQ (page.captionAreas.getNumRectangles(), 2) << size.toString();
        EXPECT_EQ (page.rowAreas.getNumRectangles(), 2) << size.toString();

        // Both placements of the shared knob place, and both Sync states.
        for (bool unlinked : { false, true })
        {
            // Visibility changes with the link, so bounds are checked once with Offset and
            // PingPong shown and once with TimeR and SyncR shown.
            set ("simpl_unlink", unlinked ? 1.0f : 0.0f);

            for (auto* c : shownControls (page))
            {
                EXPECT_FALSE (c->getBounds().isEmpty()) << size.toString() << " " << c->getName();
                // Containment is checked against the page's local bounds, so no control may spill
                // past an edge at any of the four sizes.
                EXPECT_TRUE (page.getLocalBounds().contains (c->getBounds())) << size.toString();
            }
        }

        // The shown controls do not cover one another.
        const auto shown = shownControls (page);
        // The inner loop ends with unlink at 1, so this pairwise overlap check covers only the
        // unlinked layout at each size.
        for (size_t a = 0; a < shown.size(); ++a)
            for (size_t b = a + 1; b < shown.size(); ++b)
                EXPECT_FALSE (shown[a]->getBounds().intersects (shown[b]->getBounds()))
                    << size.toString() << " " << shown[a]->getBounds().toString() << " / "
                    << shown[b]->getBounds().toString();
    }
}

TEST_F (SimplePage, ADegenerateSizeLeavesNoNegativeBounds)
{
    // At sizes too small for the layout, only non-negative widths and heights are required, not
    // containment or non-empty bounds.
    for (auto size : { R (0, 0, 0, 0), R (0, 0, 3, 400), R (0, 0, 400, 3) })
    {
        page.setBounds (size);
        for (auto* c : page.getChildren())
        {
            EXPECT_GE (c->getWidth(), 0);
            EXPECT_GE (c->getHeight(), 0);
        }
    }
}

//==============================================================================
TEST_F (SimplePage, UnlinkSwapsTheLinkedAndUnlinkedControls)
{
    // The third row returns to linked, checking that the swap reverses and is not a one-way
    // change.
    const struct { bool unlink; bool pingPong, syncR, offset, timeR; } cases[] = {
        { false, true, false, true, false },
        { true, false, true, false, true },
        { false, true, false, true, false },
    };

    for (const auto& c : cases)
    {
        set ("simpl_unlink", c.unlink ? 1.0f : 0.0f);

        EXPECT_EQ (page.iconButtons[Page::buttonPingPong].isVisible(), c.pingPong) << c.unlink;
        EXPECT_EQ (page.iconButtons[Page::buttonSyncR].isVisible(), c.syncR) << c.unlink;
        EXPECT_EQ (page.knobs[Page::knobOffset].isVisible(), c.offset) << c.unlink;
        EXPECT_EQ (page.knobs[Page::knobTimeR].isVisible(), c.timeR) << c.unlink;

        // Always shown, whatever the link.
        EXPECT_TRUE (page.iconButtons[Page::buttonSyncL].isVisible());
        EXPECT_TRUE (page.iconButtons[Page::buttonUnlink].isVisible());
        EXPECT_TRUE (page.iconButtons[Page::buttonInvert].isVisible());
    }
}

TEST_F (SimplePage, TheRangeSelectorIsOffExactlyWhenEveryTimeInUseIsSynced)
{
    // When linked, only the left time is in use, so the selector's state follows syncL alone. When
    // unlinked, it is disabled only when both times are synced.
    const struct { bool unlink, syncL, syncR, enabled; } cases[] = {
        { false, false, false, true },  { false, false, true, true },
        { false, true, false, false },  { false, true, true, false },
        { true, false, false, true },   { true, false, true, true },
        { true, true, false, true },    { true, true, true, false },
    };

    for (const auto& c : cases)
    {
        set ("simpl_unlink", c.unlink ? 1.0f : 0.0f);
        set ("simpl_timel_sync", c.syncL ? 1.0f : 0.0f);
        set ("simpl_timer_sync", c.syncR ? 1.0f : 0.0f);

        EXPECT_EQ (page.rangeSelector.isEnabled(), c.enabled)
            << "unlink " << c.unlink << " syncL " << c.syncL << " syncR " << c.syncR;
    }
}

TEST (SimplePageBinding, AHostChangeOfUnlinkOrSyncActsAsAClickWould)
{
    KsDefaultLookHolder defaultLook;

    // Right time 1 and left 0.5 in the Med range; each step flips one button.
    const struct { int button; const char* id; const char* right; } steps[] = {
        { Page::buttonUnlink, "simpl_unlink", "1000" },
        { Page::buttonSyncR, "simpl_timer_sync", "4/1" },
        { Page::buttonSyncL, "simpl_timel_sync", "4/1" },
        { Page::buttonUnlink, "simpl_unlink", "1/4T" },
        { Page::buttonSyncL, "simpl_timel_sync", "316.2" },
        { Page::buttonPingPong, "simpl_pingpong", "158.1" },
    };

    // Two independent processors: one page changed only by the host, the other only by clicks.
    // Both start with right time 1 so the unlinked read-out has a known value.
    BoundPage byHost, byClick;
    byHost.set ("simpl_timer", 1.0f);
    byClick.set ("simpl_timer", 1.0f);

    for (const auto& s : steps)
    {
        // Reads the target state from the host page before the change, so each step flips
        // whichever state the button currently has.
        const bool on = ! byHost.page.iconButtons[s.button].getToggleState();
        byHost.set (s.id, on ? 1.0f : 0.0f);

        // A toggling, non-radio button flips its state and notifies synchronously, and settle then
        // runs the deferred refreshes.
        userClick (byClick.page.iconButtons[s.button]);
        byClick.settle();

        EXPECT_EQ (valueOf (byClick.state, s.id), on ? 1.0f : 0.0f) << s.id;

        for (int b = 0; b < Page::numIconButtons; ++b)
        {
            EXPECT_EQ (byHost.page.iconButtons[b].isVisible(), byClick.page.iconButtons[b].isVisible()) << s.id << b;
            EXPECT_EQ (byHost.page.iconButtons[b].getToggleState(), byClick.page.iconButtons[b].getToggleState());
        }

        for (int k = 0; k < Page::numKnobs; ++k)
            EXPECT_EQ (byHost.page.knobs[k].isVisible(), byClick.page.knobs[k].isVisible()) << s.id << k;

        EXPECT_EQ (byHost.page.rangeSelector.isEnabled(), byClick.page.rangeSelector.isEnabled()) << s.id;
        EXPECT_EQ (byHost.left(), byClick.left()) << s.id;
        EXPECT_EQ (byHost.right(), byClick.right()) << s.id;
        // Trace of the right read-out: unlinked shows right time 1 in Med, "1000"; syncing it
        // gives "4/1"; relinking follows the synced left, "1/4T"; unsyncing left gives "316.2";
        // ping-pong halves that to "158.1".
        EXPECT_EQ (byHost.right(), juce::String (s.right)) << s.id;
    }
}

//==============================================================================
TEST_F (SimplePage, TheReadoutShowsTheBoundTimes)
{
    // Defaults: Med range, left time 0.5, offset 0.5, linked, free.
    set ("simpl_timel", 0.5f);
    // Linked with offset 0.5, both read "316.2". That value matches the geometric mean of the Med
    // ends 100 and 1000 listed below.
    set ("simpl_offst", 0.5f);
    EXPECT_EQ (left(), "316.2");
    EXPECT_EQ (right(), "316.2");

    // Ping-pong halves only the right time: 316.2 / 2 = 158.1.
    set ("simpl_pingpong", 1.0f);
    EXPECT_EQ (right(), "158.1");

    // Range index 0, 1 and 2 span 30 to 300, 100 to 1000 and 800 to 3200 ms; the ends are checked
    // at time 0 and time 1.
    const struct { int range; float value; const char* text; } ends[] = {
        { 0, 0.0f, "30" }, { 0, 1.0f, "300" }, { 1, 0.0f, "100" }, { 1, 1.0f, "1000" },
        { 2, 0.0f, "800" }, { 2, 1.0f, "3200" },
    };

    for (const auto& e : ends)
    {
        // The range is set before the time so that each read-out is checked against the range just
        // chosen.
        set ("simpl_timerng", (float) e.range);
        set ("simpl_timel", e.value);
        EXPECT_EQ (left(), juce::String (e.text)) << e.range << " " << e.value;
    }

    // The range is still 2 here, and the synced text ignores it; linked, the right side shows the
    // same beat.
    set ("simpl_timel_sync", 1.0f);
    set ("simpl_timel", 1.0f);
    EXPECT_EQ (left(), "4/1");
    EXPECT_EQ (right(), "4/1");
    set ("simpl_timel", 0.0f);
    EXPECT_EQ (left(), "1/128");
    EXPECT_EQ (right(), "1/128");
}

TEST_F (SimplePage, AutomationFromTheAudioThreadReachesThePageThroughTheMessageLoop)
{
    // Drains anything queued during construction, so the later check sees only what the threaded
    // changes post.
    pumpMessages();
    // Each change runs on a separate thread that is joined before the next starts, yet the page is
    // expected to stay unchanged until the queue is pumped.
    hostSetFromAnotherThread (state, "simpl_unlink", 1.0f);
    hostSetFromAnotherThread (state, "simpl_timer", 1.0f);
    hostSetFromAnotherThread (state, "simpl_timel", 0.0f);

    EXPECT_FALSE (page.knobs[Page::knobTimeR].isVisible());   // nothing until the message thread runs
    pumpMessages();

    EXPECT_TRUE (page.knobs[Page::knobTimeR].isVisible());
    EXPECT_FALSE (page.iconButtons[Page::buttonPingPong].isVisible());
    // Left time 0 and right time 1 in the default Med range give the range's two ends, 100 and
    // 1000.
    EXPECT_EQ (left(), "100");
    EXPECT_EQ (right(), "1000");

    // A change of the range alone refreshes the read-out through the range value.
    hostSetFromAnotherThread (state, "simpl_timerng", 2.0f);
    pumpMessages();
    // Range 2 moves both read-outs to its ends, 800 and 3200, without any change to either time.
    EXPECT_EQ (page.rangeSelector.getCurrentIndex(), 2);
    EXPECT_TRUE (page.rangeSelector.buttons[2].getToggleState());
    EXPECT_EQ (left(), "800");
    EXPECT_EQ (right(), "3200");
}

TEST_F (SimplePage, TheReadoutRefreshesOnceForABurstOfChanges)
{
    // Two host changes without settle; only the range selector is refreshed, so one read-out
    // update is left pending for both.
    hostSet (state, "simpl_timel", 1.0f);
    hostSet (state, "simpl_timerng", 0.0f);
    page.rangeSelector.handleUpdateNowIfNeeded();

    EXPECT_TRUE (page.readout.isUpdatePending());
    // "316.2" is the value from construction (left time 0.5 in Med); a single refresh then shows
    // 300, the top of range 0 at time 1.
    EXPECT_EQ (left(), "316.2");   // not yet refreshed

    page.readout.handleUpdateNowIfNeeded();
    EXPECT_EQ (left(), "300");
    EXPECT_FALSE (page.readout.isUpdatePending());
}

//==============================================================================
TEST_F (SimplePage, ClearRaisesTheFlagOncePerClickAndChangesNoParameter)
{
    // The clear button works only with an editor above it (the next test shows nothing happens
    // without one); the extra holder places the page two levels below the editor.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (dynamic_cast<ZentavoAudioProcessorEditor*> (editor.get()), nullptr);

    juce::Component holder;   // the page may sit deeper in the editor
    editor->addChildComponent (holder);
    holder.addChildComponent (page);

    // exchange reads and resets the flag in one step, so each of the three clicks must raise it
    // again.
    auto& flag = processor.delayParams.clearRequested;
    flag.store (false);
    HostEars ears (processor);

    for (int click = 0; click < 3; ++click)
    {
        userClick (page.clearButton);
        EXPECT_TRUE (flag.exchange (false)) << click;   // as the engine takes it
    }

    // Clear does not stay lit, and the listener hears neither a parameter change nor a gesture, so
    // the request bypasses the parameters.
    EXPECT_FALSE (page.clearButton.getToggleState());
    EXPECT_EQ (ears.changes, 0);
    EXPECT_EQ (ears.gestures, 0);

    // The page belongs to the fixture and outlives the local holder and editor, so it is detached
    // from both explicitly before they go out of scope.
    holder.removeChildComponent (&page);
    editor->removeChildComponent (&holder);
}

TEST_F (SimplePage, ClearWithoutAnEditorDoesNothing)
{
    userClick (page.clearButton);
    EXPECT_FALSE (processor.delayParams.clearRequested.load());
}

//==============================================================================
TEST_F (SimplePage, PaintsTheRowsDividerAndTheFrameOfAHiddenButton)
{
    // Unlinking hides PingPong, whose slot is 11,84 to 42,115 in the worked layout; x 26 lies
    // inside that slot.
    page.setSize (500, 250);
    set ("simpl_unlink", 1.0f);   // hides PingPong

    const auto image = LookTest::paint (page);
    const auto base = juce::Colour (0xffdbdbce);

    // PingPong's frame stays; inside it, the plain page.
    // A one-pixel line on a pixel edge covers two rows by half.
    const auto frame = base.interpolatedWith (juce::Colour (0xffa8a89e), 0.5f);
    EXPECT_TRUE (LookTest::near (image.getPixelAt (26, 84), frame, 6)) << image.getPixelAt (26, 84).toDisplayString (true);
    EXPECT_TRUE (LookTest::near (image.getPixelAt (26, 83), frame, 6));
    // y 99 is inside the frame, where only the page background shows.
    EXPECT_EQ (image.getPixelAt (26, 99), base);

    // The darker rows behind the feedback knobs, outside the knobs themselves.
    EXPECT_EQ (image.getPixelAt (311, 80), juce::Colour (0xffc8c8bc));
    // x 311 is inside both rows (which start at 308) but left of the knobs (which start at 317); y
    // 80 falls in row 0 and y 180 in row 1.
    EXPECT_EQ (image.getPixelAt (311, 180), juce::Colour (0xffc8c8bc));
    // x 300 is left of the rows, so it shows the plain background.
    EXPECT_EQ (image.getPixelAt (300, 80), base);

    // The divider is a faint line at the section border.
    EXPECT_NE (image.getPixelAt (285, 120), base);
    // y 5 is above the divider's top at 12, so only the plain background shows there.
    EXPECT_EQ (image.getPixelAt (285, 5), base);
}

TEST_F (SimplePage, BindsEveryControlToItsParameter)
{
    set ("simpl_fb", 0.25f);
    set ("simpl_lp", 0.75f);
    set ("simpl_fbinv", 1.0f);

    // settle refreshes only the range selector and read-out, so these values show that knob and
    // button bindings follow the host synchronously.
    EXPECT_DOUBLE_EQ (page.knobs[Page::knobFeedback].fxKnob.getValue(), 0.25);
    EXPECT_DOUBLE_EQ (page.knobs[Page::knobLowPass].fxKnob.getValue(), 0.75);
    EXPECT_TRUE (page.iconButtons[Page::buttonInvert].getToggleState());

    // A user move of a knob reaches its parameter.
    page.knobs[Page::knobCrossFeedback].fxKnob.setValue (0.4, juce::sendNotificationSync);
    // A synchronous slider change passes through its attachment to the parameter straight away; a
    // tolerance is used because the value goes through a float conversion.
    EXPECT_NEAR (valueOf (state, "simpl_xfb"), 0.4f, 1e-6f);

    // The modulation companions are bound too.
    hostSet (state, "simpl_hp_moddep2", 0.5f);
    // modKnobs[1] is bound to the parameter with suffix 2; the value is read right after hostSet
    // with no settle.
    EXPECT_DOUBLE_EQ (page.knobs[Page::knobHighPass].modKnobs[1].depthSlider.getValue(), 0.5);

    EXPECT_EQ (page.knobs[Page::knobOffset].fxKnob.getName(), "Offset");
    EXPECT_EQ (page.knobs[Page::knobTimeR].fxKnob.getTooltip(),
               "Delay Time Right: Controls the right delay time. Unlinking the left/right time, this becomes available.");
}

//==============================================================================
namespace
{
    struct DelayArea : ::testing::Test
    {
        DelayArea()
        {
            // The area is sized before it is bound, so binding happens at the scale-1 size 549 x
            // 275.
            area.setSize (549, 275);
            area.attachParameters (state);
        }

        // The page switch runs through the mode selector's deferred refresh, so it is run here
        // directly instead of pumping messages.
        void setMode (int mode)
        {
            hostSet (state, "delaymode", (float) mode);
            area.modeSelector.handleUpdateNowIfNeeded();
        }

        bool simpleShown() const
        {
            // isShowing needs a chain up to an on-screen window, which these unparented areas
            // lack, so the fallback checks that the page is visible and held by pageHolder.
            return area.simplePage.isShowing() || (area.simplePage.isVisible()
                                                   && area.simplePage.getParentComponent() == &area.pageHolder);
        }

        KsDefaultLookHolder defaultLook;
        ZentavoAudioProcessor processor;
        juce::AudioProcessorValueTreeState& state = processor.getValueTreeState();
        Zentavo_DelayModeMainPanel area;
    };
}

TEST_F (DelayArea, TheSimplePageFillsTheWholeAreaWithNoTabRow)
{
    // The tab bar depth is zero, so the page fills the holder, and the holder fills the area.
    EXPECT_TRUE (simpleShown());
    EXPECT_EQ (area.pageHolder.getBounds(), area.getLocalBounds());
    EXPECT_EQ (area.pageHolder.getTabBarDepth(), 0);
    EXPECT_EQ (area.simplePage.getBounds(), area.getLocalBounds());

    area.setSize (219, 110);
    EXPECT_EQ (area.simplePage.getBounds(), R (0, 0, 219, 110));

    // Children that are never given a size.
    EXPECT_TRUE (area.modeSelector.getBounds().isEmpty());
    EXPECT_TRUE (area.mixLabel.getBounds().isEmpty());
    EXPECT_TRUE (area.mixKnob.getBounds().isEmpty());
}

TEST_F (DelayArea, EveryOtherModeShowsTheAreasFillAndModeZeroThePageAgain)
{
    // countOther with tolerance 0 counts pixels that differ from the fill; zero means the whole
    // painted area is fill.
    const auto fill = juce::Colour (0xff4e4e49);

    for (int mode = 1; mode <= 5; ++mode)
    {
        setMode (mode);
        EXPECT_FALSE (simpleShown()) << mode;
        // -1 means no tab is current, so no page is shown.
        EXPECT_EQ (area.pageHolder.getCurrentTabIndex(), -1) << mode;

        const auto image = LookTest::paint (area);
        EXPECT_EQ (LookTest::countOther (image, fill, {}, 0), 0) << mode;

        // The selector follows although nobody sees it.
        EXPECT_EQ (area.modeSelector.getCurrentIndex(), mode);
        EXPECT_TRUE (area.modeSelector.buttons[mode].getToggleState());
    }

    EXPECT_EQ (area.modeSelector.buttons[4].getButtonText(), "PM");

    setMode (0);
    EXPECT_TRUE (simpleShown());
    const auto image = LookTest::paint (area);
    // Half of 549 x 275 is 75487 in integer division; more pixels than that must differ from the
    // fill once the page is back.
    EXPECT_GT (LookTest::countOther (image, fill, {}, 0), 549 * 275 / 2);
    EXPECT_EQ (image.getPixelAt (2, 2), juce::Colour (0xffdbdbce));   // the page's own background
}

TEST_F (DelayArea, AutomatedModeSwitchesThePageAsSoonAsTheMessageThreadRuns)
{
    // Drains pending messages first, so the simple page still shows right after the threaded
    // change and switches only on the next pump.
    pumpMessages();
    hostSetFromAnotherThread (state, "delaymode", 2.0f);
    EXPECT_TRUE (simpleShown());
    pumpMessages();
    EXPECT_FALSE (simpleShown());
    EXPECT_TRUE (area.modeSelector.buttons[2].getToggleState());

    hostSetFromAnotherThread (state, "delaymode", 0.0f);
    pumpMessages();
    EXPECT_TRUE (simpleShown());
    EXPECT_TRUE (area.modeSelector.buttons[0].getToggleState());
}

TEST_F (DelayArea, OpeningInAnotherModeShowsNoPage)
{
    // The mode is set before the area exists, so the area has to take the existing mode when it
    // binds, not from a later change.
    ZentavoAudioProcessor other;
    hostSet (other.getValueTreeState(), "delaymode", 3.0f);

    Zentavo_DelayModeMainPanel opened;
    opened.setSize (300, 150);
    opened.attachParameters (other.getValueTreeState());

    EXPECT_EQ (opened.pageHolder.getCurrentTabIndex(), -1);
    EXPECT_EQ (opened.modeSelector.getCurrentIndex(), 3);
    EXPECT_TRUE (opened.modeSelector.buttons[3].getToggleState());
    EXPECT_EQ (LookTest::countOther (LookTest::paint (opened), juce::Colour (0xff4e4e49), {}, 0), 0);
}

TEST_F (DelayArea, TheSelectorSendsAClickToTheHostAndSwitchesThePage)
{
    HostEars ears (processor);

    // The selector is passed for the case where the clicked button is already lit. Here each
    // target is not the current mode, so the toggle itself notifies.
    userClick (area.modeSelector.buttons[2], &area.modeSelector);
    EXPECT_EQ (valueOf (state, "delaymode"), 2.0f);
    EXPECT_EQ (area.pageHolder.getCurrentTabIndex(), -1);
    // Exactly one change per click means the selector's own refresh does not send the value back
    // to the host.
    EXPECT_EQ (ears.changes, 1);

    userClick (area.modeSelector.buttons[0], &area.modeSelector);
    EXPECT_EQ (valueOf (state, "delaymode"), 0.0f);
    EXPECT_TRUE (simpleShown());

    // Host automation reaches the selector without an echo.
    const int before = ears.changes;
    // The host change itself is counted once; the refresh it triggers adds no second change.
    setMode (5);
    EXPECT_EQ (ears.changes, before + 1);
}

TEST_F (DelayArea, EveryPageIsBoundAndTheSimplePageFollowsItsParameters)
{
    hostSet (state, "simpl_timel", 1.0f);
    // Read at once, with no refresh, so the knob follows its parameter synchronously while the
    // page sits inside the area.
    EXPECT_DOUBLE_EQ (area.simplePage.knobs[Page::knobTimeL].fxKnob.getValue(), 1.0);

    // The hidden pages never get a parent.
    for (juce::Component* hidden : std::initializer_list<juce::Component*> { &area.groovePage, &area.dualPage,
                                                                          &area.grainPage, &area.pmPage,
                                                                          &area.bypassPage })
        EXPECT_EQ (hidden->getParentComponent(), nullptr);
}

TEST (BypassPage, PaintsAGreenPlateWithADarkerFrame)
{
    // Stand-alone and 40 x 20, so the corners at 0,0 and 39,19 hit the frame and 20,10 hits the
    // plate.
    Zentavo_BypassPanel page;
    page.setSize (40, 20);

    const auto image = LookTest::paint (page);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (0xff216343));
    EXPECT_EQ (image.getPixelAt (39, 19), juce::Colour (0xff216343));
    EXPECT_EQ (image.getPixelAt (20, 10), juce::Colour (0xff3cb37a));
    EXPECT_TRUE (page.isOpaque());
}

//==============================================================================
namespace
{
    struct DelayAreaInEditor : ::testing::Test
    {
        // Set before any editor is created, so the editor lays out at scale 1 and the area gets
        // its 549 x 275 size.
        DelayAreaInEditor() { processor.scaleFactor = 1.0f; }

        std::unique_ptr<ZentavoAudioProcessorEditor> openEditor()
        {
            // Takes ownership of the new editor, so it is destroyed when the test ends, before the
            // processor.
            return std::unique_ptr<ZentavoAudioProcessorEditor> (
                static_cast<ZentavoAudioProcessorEditor*> (processor.createEditor()));
        }

        ZentavoAudioProcessor processor;
    };
}

TEST_F (DelayAreaInEditor, TheOpenEditorShowsTheSimplePageAndItsClearReachesTheEngine)
{
    auto editor = openEditor();
    ASSERT_NE (editor->getMainPanel(), nullptr);
    auto& area = editor->getMainPanel()->getDelayArea();

    // The area sits 25 px down inside the main panel, at the scale-1 size also used in the layout
    // test.
    EXPECT_EQ (area.getBounds(), R (0, 25, 549, 275));
    EXPECT_EQ (area.simplePage.getParentComponent(), &area.pageHolder);
    EXPECT_EQ (area.simplePage.getBounds(), R (0, 0, 549, 275));

    // Inside a real editor, every control the page shows has a size.
    for (auto* c : shownControls (area.simplePage))
        EXPECT_FALSE (c->getBounds().isEmpty());

    // Inside the editor the page has an editor ancestor, so a click here raises the engine's flag,
    // unlike the stand-alone click earlier.
    processor.delayParams.clearRequested.store (false);
    userClick (area.simplePage.clearButton);
    EXPECT_TRUE (processor.delayParams.clearRequested.load());
}

TEST_F (DelayAreaInEditor, AnEditorOpenedInAnotherModeShowsOnlyTheFill)
{
    // The mode is set before the editor opens, so the simple page is never given a parent.
    hostSet (processor.getValueTreeState(), "delaymode", 4.0f);

    auto editor = openEditor();
    auto& area = editor->getMainPanel()->getDelayArea();

    EXPECT_EQ (area.simplePage.getParentComponent(), nullptr);
    EXPECT_TRUE (area.modeSelector.buttons[4].getToggleState());
    EXPECT_EQ (LookTest::countOther (LookTest::paint (area), juce::Colour (0xff4e4e49), {}, 0), 0);
}

TEST_F (DelayArea, ControlsCarryTheirQuotedColours)
{
    using juce::Label;
    using juce::Slider;
    using juce::TextButton;
    auto& page = area.simplePage;

    // findColour returns the component's own colour or else its look-and-feel's, so each check
    // covers wherever the colour was set.
    const struct { juce::Component* c; int id; juce::uint32 argb; } cases[] = {
        { &page.knobs[Page::knobTimeL].fxKnob, Slider::backgroundColourId, 0xffdbdbce },
        { &page.knobs[Page::knobFeedback].fxKnob, Slider::backgroundColourId, 0xffc8c8bc },
        { &page.knobs[Page::knobTimeR].fxKnob, Slider::rotarySliderOutlineColourId, 0xff93938b },
        { &page.knobs[Page::knobOffset].modKnobs[1].depthSlider, Slider::rotarySliderOutlineColourId, 0xffa5a59b },
        { &page.knobs[Page::knobLowPass].modKnobs[0].depthSlider, Slider::rotarySliderOutlineColourId, 0xff919188 },
        { &page.iconButtons[Page::buttonSyncL], TextButton::textColourOffId, 0xff63635d },
        { &page.iconButtons[Page::buttonUnlink], TextButton::textColourOnId, 0xff040503 },
        { &page.iconButtons[Page::buttonInvert], TextButton::buttonColourId, 0xffc8c8bc },
        { &page.iconButtons[Page::buttonInvert], TextButton::textColourOffId, 0xff929289 },
        { &page.iconButtons[Page::buttonInvert], TextButton::textColourOnId, 0xff36a26e },
        { &page.clearButton, TextButton::textColourOffId, 0xff929289 },
        { &page.iconLabel, Label::textColourId, 0xff929289 },
        { &page.captionLabels[1], Label::textColourId, 0xff76766f },
        { &page.rangeSelector.buttons[0], TextButton::buttonOnColourId, 0xff45b680 },
        { &page.rangeSelector.buttons[1], TextButton::textColourOffId, 0xffc7c7bb },
        { &page.rangeSelector.buttons[2], TextButton::textColourOnId, 0xff1b5137 },
        { &area.modeSelector.buttons[0], TextButton::buttonOnColourId, 0xff45b680 },
        { &area.modeSelector.buttons[3], TextButton::textColourOffId, 0xff888880 },
        { &area.modeSelector.buttons[5], TextButton::textColourOnId, 0xff233030 },
        { &area.mixKnob, Slider::rotarySliderOutlineColourId, 0xff444241 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.c->findColour (c.id).getARGB(), c.argb)
            << c.c->getName() << " " << juce::String::toHexString (c.id) << " "
            << c.c->findColour (c.id).toDisplayString (true);

    // The read-out's value labels.
    for (auto* child : page.readout.getChildren())
        EXPECT_EQ (child->findColour (Label::textColourId).getARGB(), 0xff1f5e40u);
}
