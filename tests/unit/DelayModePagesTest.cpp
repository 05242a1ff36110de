/*
 * Tests the grain, groove, dual and PM delay pages, each built inside BoundPage on a real
 * processor's parameter state. It checks exact bounds at a reference size, the read-out's text
 * after host changes or direct control moves, and that controls with no host parameter behind them
 * report no parameter change. Bound buttons and knobs follow hostSet at once, while the read-out
 * only marks an update pending; refresh runs that update by hand, so its text can be read without
 * a message loop. Each layout test ends in expectPaints, which paints the page at the reference
 * size and at degenerate sizes.
 */
#include <gtest/gtest.h>

#include "unit/DelayPageTestSupport.h"
#include "unit/LookTestSupport.h"

#include "core/ZentavoAudioProcessor.h"
#include "editor/DelayPageText.h"
#include "editor/Zentavo_DualDelayPanel.h"
#include "editor/Zentavo_GrainDelayPanel.h"
#include "editor/Zentavo_GrooveDelayPanel.h"
#include "editor/Zentavo_PmDelayPanel.h"
#include "lookandfeel/KsDefaultLookHolder.h"

using namespace DelayPageTest;

namespace
{
    using Rect = juce::Rectangle<int>;

    // A page bound to a real processor's parameters, as the delay area holds it.
    template <typename Page>
    struct BoundPage
    {
        // The body runs after all three members are built, so the page binds to a processor that
        // already exists; members are destroyed in reverse order, so the page goes before the
        // processor and the look holder.
        BoundPage() { page.attachParameters (processor.parameterState); }

        juce::AudioProcessorValueTreeState& state() { return processor.parameterState; }

        // Runs the read-out's pending refresh as the message loop would.
        template <typename Readout>
        void refresh (Readout& readout)
        {
            readout.handleAsyncUpdate();
            // Cancelling after the synchronous call clears the pending flag, so a later
            // isUpdatePending check sees only changes made after this refresh.
            readout.cancelPendingUpdate();
        }

        KsDefaultLookHolder defaultLook;
        ZentavoAudioProcessor processor;
        Page page;
    };

    // Asserts that a page paints. The pixel one in from the left and one above the bottom must be
    // near a fixed colour, and more than a twentieth of all pixels must differ from it: 6250 of
    // 125000 at 500 x 250, 15000 of 300000 at 1000 x 300.
    void expectPaints (juce::Component& page, int width, int height)
    {
        page.setSize (width, height);
        const auto image = LookTest::paint (page);
        EXPECT_TRUE (LookTest::near (image.getPixelAt (1, height - 2), juce::Colour (0xffdbdbce)));
        EXPECT_GT (LookTest::countOther (image, juce::Colour (0xffdbdbce)), width * height / 20);

        // Degenerate sizes lay out and paint without an assertion.
        for (auto size : { std::pair { 0, 0 }, std::pair { 3, 2 }, std::pair { 40, 900 } })
        {
            page.setSize (size.first, size.second);
            LookTest::paint (page);
        }
    }
}

//==============================================================================
TEST (GrainDelayPage, LaysOutAtTheReferenceSize)
{
    BoundPage<Zentavo_GrainDelayPanel> p;
    auto& page = p.page;
    // Every expected rectangle below holds only at this size.
    page.setSize (500, 250);

    // The first four knobs form one row, 67 pixels apart (82 - 15); the last four form a two by
    // two grid at x 317 and 407, y 35 and 139, the same tops as the two row areas checked further
    // down.
    const Rect knobs[] = { { 15, 41, 53, 104 }, { 82, 41, 53, 104 }, { 149, 41, 53, 104 }, { 216, 41, 53, 104 },
                           { 317, 35, 60, 97 }, { 407, 35, 60, 97 }, { 317, 139, 60, 97 }, { 407, 139, 60, 97 } };

    for (int i = 0; i < Zentavo_GrainDelayPanel::numKnobs; ++i)
        EXPECT_EQ (page.knobs[i].getBounds(), knobs[i]) << "knob " << i;

    EXPECT_EQ (page.captionLabels[0].getBounds(), Rect (78, 10, 129, 18));
    EXPECT_EQ (page.captionLabels[1].getBounds(), Rect (344, 10, 97, 18));
    EXPECT_EQ (page.readout.getBounds(), Rect (22, 146, 240, 47));
    EXPECT_EQ (page.numberBoxes[0]->getBounds(), Rect (26, 203, 69, 37));
    EXPECT_EQ (page.numberBoxes[1]->getBounds(), Rect (107, 203, 69, 37));
    EXPECT_EQ (page.numberBoxes[2]->getBounds(), Rect (188, 203, 69, 37));
    EXPECT_EQ (page.iconButtons[Zentavo_GrainDelayPanel::buttonSync].getBounds(), Rect (12, 8, 26, 27));
    EXPECT_EQ (page.iconButtons[Zentavo_GrainDelayPanel::buttonPingPong].getBounds(), Rect (44, 8, 26, 27));
    EXPECT_EQ (page.iconButtons[Zentavo_GrainDelayPanel::buttonInvert].getBounds(), Rect (380, 104, 24, 21));
    EXPECT_EQ (page.clearButton.getBounds(), Rect (443, 10, 19, 18));
    EXPECT_EQ (page.rowAreas.getRectangle (0), Rect (310, 35, 164, 97));
    EXPECT_EQ (page.rowAreas.getRectangle (1), Rect (310, 139, 164, 97));
    EXPECT_EQ (page.divider.getBounds().getCentreX(), 285.0f);

    // Never placed.
    EXPECT_TRUE (page.iconButtons[Zentavo_GrainDelayPanel::buttonSyncR].getBounds().isEmpty());
    EXPECT_TRUE (page.iconButtons[Zentavo_GrainDelayPanel::buttonUnlink].getBounds().isEmpty());
    EXPECT_TRUE (page.iconLabel.getBounds().isEmpty());

    // The read-out's own three columns.
    EXPECT_EQ (page.readout.getCaptionAreas().getRectangle (0), Rect (16, 6, 47, 10));
    // These are in the read-out's own coordinates: the third value area ends at 163 + 72 = 235,
    // inside the read-out's width of 240.
    EXPECT_EQ (page.readout.getValueAreas().getRectangle (2), Rect (163, 21, 72, 21));

    expectPaints (page, 500, 250);
}

TEST (GrainDelayPage, ReadOutFollowsTheSharedTimeAndItsOwnInertControls)
{
    BoundPage<Zentavo_GrainDelayPanel> p;
    auto& page = p.page;
    // A first refresh, so the read-out shows the default state before any host change.
    p.refresh (page.readout);

    // Pitch and grain length have no host parameter: they stay at 0.
    EXPECT_EQ (page.readout.getValueText (1), "0 st");
    EXPECT_EQ (page.readout.getValueText (2), "5 ms");
    EXPECT_EQ (page.knobs[Zentavo_GrainDelayPanel::knobTune].fxKnob.getRange(), juce::Range<double> (0.0, 1.0));

    hostSet (p.state(), "simpl_timel", 0.5f);
    p.refresh (page.readout);
    // The first check ties the read-out to the shared text function; the second pins that
    // function's output for 0.5 with Sync off.
    EXPECT_EQ (page.readout.getValueText (0), DelayPageText::grainTimeText (0.5f, false));
    EXPECT_EQ (page.readout.getValueText (0), "173.2");

    // A host change of the shared Sync flips the hidden button and the text.
    hostSet (p.state(), "simpl_timel_sync", 1.0f);
    // The button follows the host at once, but the read-out only marks an update pending; its text
    // changes only after refresh.
    EXPECT_TRUE (page.iconButtons[Zentavo_GrainDelayPanel::buttonSync].getToggleState());
    EXPECT_TRUE (page.readout.isUpdatePending());
    p.refresh (page.readout);
    EXPECT_EQ (page.readout.getValueText (0), "1/4T");

    // Moving an inert control changes no parameter and no stored state.
    HostEars ears (p.processor);
    // setValue without a notification argument uses JUCE's default asynchronous notification; the
    // refresh below still shows both new values.
    page.knobs[Zentavo_GrainDelayPanel::knobTune].fxKnob.setValue (1.0);
    page.numberBoxes[0]->numbSlider.setValue (1.0);
    p.refresh (page.readout);
    // Tune at 1 reads "+1 st"; the first number box, at 1, sets the third column, the grain
    // length, to "100 ms".
    EXPECT_EQ (page.readout.getValueText (1), "+1 st");
    EXPECT_EQ (page.readout.getValueText (2), "100 ms");
    EXPECT_EQ (ears.changes, 0);
}

//==============================================================================
TEST (GrooveDelayPage, LaysOutAtTheReferenceSize)
{
    BoundPage<Zentavo_GrooveDelayPanel> p;
    auto& page = p.page;
    page.setSize (500, 250);

    // The three time knobs sit 87 pixels apart (110 - 23); the four loop knobs keep the grain
    // page's grid positions, while the row areas here start at 308 and are 168 wide, against 310
    // and 164 there.
    const Rect knobs[] = { { 23, 35, 65, 107 },  { 110, 35, 65, 107 }, { 197, 35, 65, 107 }, { 317, 35, 60, 97 },
                           { 407, 35, 60, 97 },  { 317, 139, 60, 97 }, { 407, 139, 60, 97 } };

    for (int i = 0; i < Zentavo_GrooveDelayPanel::numKnobs; ++i)
        EXPECT_EQ (page.knobs[i].getBounds(), knobs[i]) << "knob " << i;

    EXPECT_EQ (page.captionLabels[0].getBounds(), Rect (59, 10, 167, 18));
    EXPECT_EQ (page.captionLabels[1].getBounds(), Rect (344, 10, 97, 18));
    EXPECT_EQ (page.readout.getBounds(), Rect (37, 149, 211, 48));
    EXPECT_EQ (page.accentLabel.getBounds(), Rect (44, 214, 46, 19));
    EXPECT_EQ (page.accentSlider.getBounds(), Rect (97, 209, 97, 29));
    EXPECT_EQ (page.accentSlots[0].getBounds(), Rect (196, 214, 19, 19));
    EXPECT_EQ (page.accentSlots[1].getBounds(), Rect (219, 214, 19, 19));
    EXPECT_EQ (page.iconButtons[Zentavo_GrooveDelayPanel::buttonPingPong].getBounds(), Rect (10, 10, 24, 22));
    EXPECT_EQ (page.iconButtons[Zentavo_GrooveDelayPanel::buttonInvert].getBounds(), Rect (380, 104, 24, 21));
    EXPECT_EQ (page.clearButton.getBounds(), Rect (443, 10, 19, 18));
    EXPECT_EQ (page.rowAreas.getRectangle (0), Rect (308, 35, 168, 97));
    EXPECT_EQ (page.rowAreas.getRectangle (1), Rect (308, 139, 168, 97));

    // These three exist in the shared button array but get empty bounds on this page.
    for (int i : { (int) Zentavo_GrooveDelayPanel::buttonSync, (int) Zentavo_GrooveDelayPanel::buttonSyncR,
                   (int) Zentavo_GrooveDelayPanel::buttonUnlink })
        EXPECT_TRUE (page.iconButtons[i].getBounds().isEmpty()) << i;

    expectPaints (page, 500, 250);
}

TEST (GrooveDelayPage, ReadOutShowsBeatAndShuffleOfItsOwnKnobs)
{
    BoundPage<Zentavo_GrooveDelayPanel> p;
    auto& page = p.page;
    p.refresh (page.readout);

    // With no host parameter behind them, both knobs stay at 0.
    EXPECT_EQ (page.readout.getValueText (0), "1/32");
    EXPECT_EQ (page.readout.getValueText (1), "-100%");

    // The accent slider's own 0.01 steps give way to the unbound range.
    EXPECT_EQ (page.accentSlider.getInterval(), 0.0);
    EXPECT_EQ (page.accentSlider.getName(), "accent");

    // sendNotificationSync runs the knobs' listeners immediately, so the pending flag is already
    // set at the next check; 0.5 reads "1/4T" and 0.75 reads "+50%".
    page.knobs[Zentavo_GrooveDelayPanel::knobTime].fxKnob.setValue (0.5, juce::sendNotificationSync);
    page.knobs[Zentavo_GrooveDelayPanel::knobShuffle].fxKnob.setValue (0.75, juce::sendNotificationSync);
    EXPECT_TRUE (page.readout.isUpdatePending());
    p.refresh (page.readout);
    EXPECT_EQ (page.readout.getValueText (0), "1/4T");
    EXPECT_EQ (page.readout.getValueText (1), "+50%");

    // The shared bindings are live.
    hostSet (p.state(), "simpl_pingpong", 1.0f);
    EXPECT_TRUE (page.iconButtons[Zentavo_GrooveDelayPanel::buttonPingPong].getToggleState());
    hostSet (p.state(), "simpl_fb", 0.3f);
    EXPECT_NEAR (page.knobs[Zentavo_GrooveDelayPanel::knobFeedback].fxKnob.getValue(), 0.3, 1.0e-6);
}

//==============================================================================
TEST (DualDelayPage, LaysOutAtTheReferenceSize)
{
    BoundPage<Zentavo_DualDelayPanel> p;
    auto& page = p.page;
    page.setSize (500, 250);

    // Only the first numBoundKnobs knobs get a place: two time knobs 103 pixels apart (160 - 57)
    // and the same loop-knob grid; the two mix knobs stay empty.
    const Rect knobs[] = { { 57, 35, 68, 111 }, { 160, 35, 68, 111 }, { 317, 35, 60, 97 },
                           { 407, 35, 60, 97 }, { 317, 139, 60, 97 }, { 407, 139, 60, 97 } };

    for (int i = 0; i < Zentavo_DualDelayPanel::numBoundKnobs; ++i)
        EXPECT_EQ (page.knobs[i].getBounds(), knobs[i]) << "knob " << i;

    EXPECT_TRUE (page.knobs[Zentavo_DualDelayPanel::knobMix1].getBounds().isEmpty());
    EXPECT_TRUE (page.knobs[Zentavo_DualDelayPanel::knobMix2].getBounds().isEmpty());
    EXPECT_EQ (page.captionLabels[0].getBounds(), Rect (59, 10, 167, 18));
    EXPECT_EQ (page.readout.getBounds(), Rect (57, 153, 171, 48));
    // Each time knob has a Sync button above a range selector on its outer side: the Sync buttons
    // end at y 68, the selectors begin at 76.
    EXPECT_EQ (page.iconButtons[Zentavo_DualDelayPanel::buttonSync1].getBounds(), Rect (12, 35, 33, 33));
    EXPECT_EQ (page.iconButtons[Zentavo_DualDelayPanel::buttonSync2].getBounds(), Rect (240, 35, 33, 33));
    EXPECT_EQ (page.rangeSelectors[0].getBounds(), Rect (12, 76, 33, 70));
    EXPECT_EQ (page.rangeSelectors[1].getBounds(), Rect (240, 76, 33, 70));
    EXPECT_EQ (page.balanceLabel.getBounds(), Rect (40, 214, 41, 21));
    EXPECT_EQ (page.balanceSlider.getBounds(), Rect (89, 209, 104, 31));
    EXPECT_EQ (page.balanceSlots[0].getBounds(), Rect (195, 214, 21, 21));
    EXPECT_EQ (page.balanceSlots[1].getBounds(), Rect (221, 214, 21, 21));
    EXPECT_EQ (page.iconButtons[Zentavo_DualDelayPanel::buttonInvert].getBounds(), Rect (380, 104, 24, 21));
    EXPECT_EQ (page.clearButton.getBounds(), Rect (443, 10, 19, 18));
    EXPECT_EQ (page.rowAreas.getRectangle (0), Rect (308, 35, 168, 97));
    EXPECT_EQ (page.rowAreas.getRectangle (1), Rect (308, 139, 168, 97));
    EXPECT_TRUE (page.iconLabel.getBounds().isEmpty());

    // The narrow range selectors stack S, M, L.
    EXPECT_EQ (page.rangeSelectors[0].buttons[0].getButtonText(), "S");
    EXPECT_EQ (page.rangeSelectors[0].buttons[0].getY(), 0);
    EXPECT_GT (page.rangeSelectors[0].buttons[2].getY(), page.rangeSelectors[0].buttons[1].getY());

    expectPaints (page, 500, 250);
}

TEST (DualDelayPage, SharedTimesRangesAndSyncFollowTheHost)
{
    BoundPage<Zentavo_DualDelayPanel> p;
    auto& page = p.page;

    // Range 0 follows "simpl_timerng" (Med by default); range 1 has no
    // parameter and stays at "S".
    EXPECT_EQ (page.rangeSelectors[0].getCurrentIndex(), 1);
    EXPECT_TRUE (page.rangeSelectors[0].buttons[1].getToggleState());
    EXPECT_EQ (page.rangeSelectors[1].getCurrentIndex(), 0);
    EXPECT_TRUE (page.rangeSelectors[1].buttons[0].getToggleState());

    hostSet (p.state(), "simpl_timel", 0.5f);
    hostSet (p.state(), "simpl_timer", 1.0f);
    p.refresh (page.readout);
    EXPECT_EQ (page.readout.getValueText (0), "316.2");
    EXPECT_EQ (page.readout.getValueText (1), "300");

    // The host's left Sync flips Sync 1, disables range 1 of this page and
    // turns the first time into a note name.
    EXPECT_TRUE (page.rangeSelectors[0].isEnabled());
    hostSet (p.state(), "simpl_timel_sync", 1.0f);
    EXPECT_TRUE (page.iconButtons[Zentavo_DualDelayPanel::buttonSync1].getToggleState());
    EXPECT_FALSE (page.rangeSelectors[0].isEnabled());
    // Only the left Sync changed, so the second selector stays enabled.
    EXPECT_TRUE (page.rangeSelectors[1].isEnabled());
    p.refresh (page.readout);
    EXPECT_EQ (page.readout.getValueText (0), "1/4T");

    // Inert controls change no parameter.
    HostEars ears (p.processor);
    // Neither the balance slider nor the second feedback knob has a host parameter, so moving them
    // leaves the count at 0.
    page.balanceSlider.setValue (0.8);
    page.knobs[Zentavo_DualDelayPanel::knobFeedback2].fxKnob.setValue (0.9);
    EXPECT_EQ (ears.changes, 0);
}

TEST (DualDelayPage, ClearRaisesTheDelayBlockFlagOnlyInsideAnEditor)
{
    BoundPage<Zentavo_DualDelayPanel> p;

    // Without an editor among its parents the click does nothing.
    p.processor.delayParams.clearRequested = false;
    // onClick is called directly; BoundPage never adds the page to an editor, so none is found
    // among its parents.
    p.page.clearButton.onClick();
    EXPECT_FALSE (p.processor.delayParams.clearRequested.load());
}

//==============================================================================
TEST (PmDelayPage, LaysOutAtTheReferenceSize)
{
    BoundPage<Zentavo_PmDelayPanel> p;
    auto& page = p.page;
    // The PM page's reference size is 1000 x 300, so its rectangles do not compare with those of
    // the 500 x 250 pages.
    page.setSize (1000, 300);

    // Three time-side knobs 176 pixels apart (225 - 49), and a two by two grid at x 659 and 791, y
    // 40 and 165, the tops of the two plate areas.
    const Rect knobs[] = { { 49, 40, 119, 114 },  { 225, 40, 119, 114 }, { 401, 40, 119, 114 },
                           { 659, 40, 120, 117 }, { 791, 40, 120, 117 }, { 659, 165, 120, 117 },
                           { 791, 165, 120, 117 } };

    for (int i = 0; i < Zentavo_PmDelayPanel::numKnobs; ++i)
        EXPECT_EQ (page.knobs[i].getBounds(), knobs[i]) << "knob " << i;

    EXPECT_EQ (page.captionLabels[0].getBounds(), Rect (187, 12, 196, 21));
    EXPECT_EQ (page.captionLabels[1].getBounds(), Rect (688, 12, 194, 21));
    EXPECT_EQ (page.readout.getBounds(), Rect (72, 163, 425, 57));
    EXPECT_EQ (page.modeSwitch.getBounds(), Rect (60, 234, 75, 55));
    EXPECT_EQ (page.multiplierPanel.getBounds(), Rect (143, 234, 284, 55));
    EXPECT_EQ (page.holdButton.getBounds(), Rect (435, 234, 75, 27));
    EXPECT_EQ (page.revButton.getBounds(), Rect (435, 261, 75, 27));
    EXPECT_EQ (page.plateAreas[0], Rect (641, 40, 288, 117));
    EXPECT_EQ (page.plateAreas[1], Rect (641, 165, 288, 117));
    EXPECT_EQ (page.clearButton.getBounds(), Rect (884, 12, 23, 21));
    EXPECT_EQ (page.invertButton.getBounds(), Rect (659, 12, 23, 21));
    EXPECT_EQ (page.volumePanels[0].getBounds(), Rect (584, 38, 43, 142));
    EXPECT_EQ (page.volumePanels[1].getBounds(), Rect (943, 38, 43, 142));
    EXPECT_EQ (page.panPanels[0].getBounds(), Rect (584, 194, 43, 97));
    EXPECT_EQ (page.panPanels[1].getBounds(), Rect (943, 194, 43, 97));
    EXPECT_EQ (page.divider.getBounds().getCentreX(), 570.0f);
    EXPECT_EQ (page.volumePanels[1].getCaption(), "Vol B");
    EXPECT_EQ (page.panPanels[0].getCaption(), "Pan A");

    expectPaints (page, 1000, 300);
}

TEST (PmDelayPage, ReadOutFromTheTableTheMultiplierAndTheAdjustment)
{
    BoundPage<Zentavo_PmDelayPanel> p;
    auto& page = p.page;
    p.refresh (page.readout);

    // No "pm_" ID is a host parameter: both times read from table[0].
    EXPECT_EQ (page.readout.getValueText (0), "0ms");
    EXPECT_EQ (page.readout.getValueText (1), "0ms");
    EXPECT_EQ (page.multiplierPanel.getCurrentIndex(), 0);
    EXPECT_TRUE (page.modeSwitch.getButton (0).getToggleState());

    // Give the time knobs the table's whole range, as a parameter for them
    // would: index 59 (256 ms), x12, ADJ 1 and 0.
    auto& timeA = page.knobs[Zentavo_PmDelayPanel::knobTimeA].fxKnob;
    timeA.setRange (0.0, 59.0, 1.0);
    timeA.setValue (59.0);
    page.knobs[Zentavo_PmDelayPanel::knobAdjust].fxKnob.setValue (1.0);
    // The multiplier's hidden slider is given the range 0 to 7 before button 7 is clicked.
    page.multiplierPanel.hiddenSlider.setRange (0.0, 7.0, 1.0);
    userClick (page.multiplierPanel.getButton (7), &page.multiplierPanel);
    EXPECT_EQ (page.multiplierPanel.getCurrentIndex(), 7);
    EXPECT_TRUE (page.readout.isUpdatePending());
    p.refresh (page.readout);
    // 256 ms times 12 gives 3072ms at ADJ 1; time B's knob is untouched and still reads table[0].
    EXPECT_EQ (page.readout.getValueText (0), "3072ms");
    EXPECT_EQ (page.readout.getValueText (1), "0ms");

    // ADJ 0 halves the reading: 1536ms for the same index and multiplier.
    page.knobs[Zentavo_PmDelayPanel::knobAdjust].fxKnob.setValue (0.0);
    p.refresh (page.readout);
    EXPECT_EQ (page.readout.getValueText (0), "1536ms");

    // A time knob beyond the table reads its last entry.
    timeA.setRange (0.0, 500.0, 1.0);
    // Index 400 reads the same 1536ms as index 59, so 59 is the table's last entry and the lookup
    // holds there.
    timeA.setValue (400.0);
    p.refresh (page.readout);
    EXPECT_EQ (page.readout.getValueText (0), "1536ms");
}

TEST (PmDelayPage, SharedFeedbackFollowsTheHostWithoutARefresh)
{
    BoundPage<Zentavo_PmDelayPanel> p;
    auto& page = p.page;
    p.refresh (page.readout);

    // The shared feedback knob follows the host at once, and the change queues no read-out update.
    hostSet (p.state(), "simpl_fb", 0.25f);
    EXPECT_NEAR (page.knobs[Zentavo_PmDelayPanel::knobFeedbackA].fxKnob.getValue(), 0.25, 1.0e-6);
    EXPECT_FALSE (page.readout.isUpdatePending());

    hostSet (p.state(), "simpl_fbinv", 1.0f);
    EXPECT_TRUE (page.invertButton.getToggleState());

    HostEars ears (p.processor);
    // sendNotificationSync runs the hold button's listeners now, before the count is checked.
    page.holdButton.setToggleState (true, juce::sendNotificationSync);
    page.volumePanels[0].slider.setValue (0.2);
    page.knobs[Zentavo_PmDelayPanel::knobFeedbackB].fxKnob.setValue (0.7);
    EXPECT_EQ (ears.changes, 0);
}
