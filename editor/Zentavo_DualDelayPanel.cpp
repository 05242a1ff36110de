/*
 * Builds and lays out the dual-delay editor page and drives its two-line time read-out. The
 * constructor creates the controls and wires the two time knobs, both range selectors and both
 * Sync buttons so that a change queues an asynchronous read-out refresh. attachParameters binds
 * controls to a parameter state and can be called again, replacing its button and balance
 * bindings. updateLayout computes the rectangles into member fields, resized copies them into the
 * children, and paint draws the background from the same fields. The read-out finds its enclosing
 * page on each refresh and reads the knobs, Sync toggles and range selectors directly.
 */
#include "editor/Zentavo_DualDelayPanel.h"

#include "editor/DelayPageStyle.h"
#include "editor/DelayTimeText.h"
#include "lookandfeel/KsParameterBinding.h"

#include <limits>

namespace
{
    using DelayPageStyle::times;
    using DelayPageLayout::cut;

    // Display names in KnobIndex order; all eight knobs get one, including the two Mix knobs past
    // numBoundKnobs.
    const char* const knobNames[] = { "Delay1", "Delay2", "FB1", "FB2", "HP", "LP", "Mix1", "Mix2" };

    // Six entries, one per bound knob; the tooltip loop stops at numBoundKnobs, so the Mix knobs
    // get none.
    const char* const knobTooltips[] = {
        "Delay Time1  :  sets the delay time of delay1",
        "Delay Time2  :  sets the delay time of delay2",
        "Feedback1  :  sets the feedback level for delay1",
        "Feedback2  :  sets the feedback level for delay2",
        "HP  :  sets the cutoff freq of highpass filter",
        "LP  :  sets the cutoff freq of lowpass filter"
    };

    const char* const buttonTexts[] = { "Sync", "Sync", "Inv" };

    // Same order as ButtonIndex; attachParameters binds iconButtons[i] to entry i.
    const char* const buttonParameterIds[] = { "simpl_timel_sync", "simpl_timer_sync", "simpl_fbinv" };

    const char* const buttonTooltips[] = {
        "Bpm Sync Delay1  :  turn on this, delay time of delay1 will be synced to host bpm",
        "Bpm Sync Delay2  :  turn on this, delay time of delay2 will be synced to host bpm",
        "FB Pol Invert  :  turn on this, feedback signal polarity will be inverted"
    };
}

// Entry i binds knobs[i], so this order must follow KnobIndex from knobDelay1 to knobLowPass.
const char* const Zentavo_DualDelayPanel::knobParameterIds[numBoundKnobs] = {
    "simpl_timel", "simpl_timer", "simpl_fb", "dual_fb", "simpl_hp", "simpl_lp"
};

//==============================================================================
DualDelayTimeDispPanel::DualDelayTimeDispPanel()
    : DelayTimeDispBase ({ "DELAY1", "DELAY2" })
{
}

DualDelayTimeDispPanel::~DualDelayTimeDispPanel() = default;

void DualDelayTimeDispPanel::handleAsyncUpdate()
{
    // The read-out holds no pointer to its page and looks one up on every refresh, so it shows
    // values only while it is a child of the page.
    auto* page = findParentComponentOfClass<Zentavo_DualDelayPanel>();

    if (page == nullptr)
        return;

    for (int line = 0; line < 2; ++line)
    {
        const auto value = (float) page->knobs[Zentavo_DualDelayPanel::knobDelay1 + line].fxKnob.getValue();
        const bool synced = page->iconButtons[Zentavo_DualDelayPanel::buttonSync1 + line].getToggleState();
        const auto range = DelayTimeText::readoutRange (page->rangeSelectors[line].getCurrentIndex());
        setValueText (line, DelayTimeText::timeText (value, synced, range));
    }
}

//==============================================================================
Zentavo_DualDelayPanel::Zentavo_DualDelayPanel()
{
    const auto& pal = *palette;
    const auto entry = [&pal] (int i) { return pal.getColour (i); };

    for (int i = 0; i < 2; ++i)
    {
        auto& selector = rangeSelectors[i];
        addAndMakeVisible (selector);

        const char* const compact[] = { "S", "M", "L" };
        for (int b = 0; b < TimeRangeButton::numButtons; ++b)
            selector.buttons[b].setButtonText (compact[b]);

        selector.orientation = TimeRangeButton::vertical;
        selector.setCompactLabels();
        // referTo shares the selector's range value, so a change to it reaches valueChanged below
        // and queues a read-out refresh.
        rangeValues[i].referTo (selector.getRangeValue());
        rangeValues[i].addListener (this);
    }

    addAndMakeVisible (readout);

    for (int i = 0; i < numKnobs; ++i)
        DelayPageStyle::setUpPageKnob (*this, knobs[i], knobNames[i], entry (1), i < knobFeedback1, pal);

    // Only the time knobs are listened to; their changes reach the read-out through
    // sliderValueChanged.
    knobs[knobDelay1].fxKnob.addListener (this);
    knobs[knobDelay2].fxKnob.addListener (this);

    for (int i = 0; i < numIconButtons; ++i)
        DelayPageStyle::setUpIconButton (*this, iconButtons[i], *svgButtonLook, buttonTexts[i], pal);

    // Toggling Sync changes both the time text and whether that line's range selector is usable,
    // so both are refreshed.
    for (int i : { (int) buttonSync1, (int) buttonSync2 })
        iconButtons[i].onClick = [this]
        {
            readout.triggerAsyncUpdate();
            updateRangeEnablement();
        };

    setUpSectionControls (*this, iconButtons[buttonInvert], iconLabel, captionLabels, clearButton, pal);

    setUpSliderRow (*this, balanceSlider, balanceLabel, balanceSlots, "balance", "Balance", pal);

    setOpaque (true);
    // Queued rather than run: handleAsyncUpdate runs later on the message thread, once the page is
    // built and the read-out is its child.
    readout.triggerAsyncUpdate();

    for (int i = 0; i < numBoundKnobs; ++i)
        knobs[i].fxKnob.setTooltip (knobTooltips[i]);

    for (int i = 0; i < numIconButtons; ++i)
        iconButtons[i].setTooltip (buttonTooltips[i]);

    balanceSlider.setTooltip ("Balance  :  mix balance of delay1 and delay2");
}

Zentavo_DualDelayPanel::~Zentavo_DualDelayPanel()
{
    // Bindings first: a parameter change must not reach a page being taken apart.
    balanceAttachment.reset();
    buttonAttachments.clear();

    for (auto& b : iconButtons)
    {
        // The Sync handlers capture this; clearing them means no later click can call into the
        // page.
        b.onClick = nullptr;
        b.setLookAndFeel (nullptr);
    }


    // Pairs the addListener calls on the shared range values and time knobs in the constructor.
    for (auto& v : rangeValues)
        v.removeListener (this);

    knobs[knobDelay1].fxKnob.removeListener (this);
    knobs[knobDelay2].fxKnob.removeListener (this);

    balanceSlider.setLookAndFeel (nullptr);
    balanceLabel.setLookAndFeel (nullptr);

    releaseSectionControls (iconLabel, captionLabels, clearButton);
}

void Zentavo_DualDelayPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    rangeSelectors[0].attachToParameter (state, "simpl_timerng");
    rangeSelectors[1].attachToParameter (state, "dual_timerng");

    for (int i = 0; i < numBoundKnobs; ++i)
        knobs[i].attachToParameter (state, knobParameterIds[i]);

    // Destroying the old attachments first lets this method run again without a button ending up
    // bound twice.
    buttonAttachments.clear();

    for (int i = 0; i < numIconButtons; ++i)
        buttonAttachments.push_back (KsParameterBinding::attachButton (state, buttonParameterIds[i], iconButtons[i]));

    // Resetting first destroys the old attachment before the new one exists; a plain assignment
    // would create the new one while the old one is still attached.
    balanceAttachment.reset();
    balanceAttachment = KsParameterBinding::attachSlider (state, "dual_bal", balanceSlider);
    balanceSlots[0].attachToParameters (state, "dual_bal_modsrc1", "dual_bal_moddep1");
    balanceSlots[1].attachToParameters (state, "dual_bal_modsrc2", "dual_bal_moddep2");

    // Binding can change knob values and Sync toggles, so the read-out and the selectors' enabled
    // state are refreshed afterwards.
    readout.triggerAsyncUpdate();
    updateRangeEnablement();
}

void Zentavo_DualDelayPanel::updateRangeEnablement()
{
    // Selector i follows the button at buttonSync1 + i: selector 0 tracks Sync 1 and selector 1
    // tracks Sync 2.
    for (int i = 0; i < 2; ++i)
        rangeSelectors[i].setEnabled (! iconButtons[buttonSync1 + i].getToggleState());
}

void Zentavo_DualDelayPanel::sliderValueChanged (juce::Slider*)
{
    // The argument is unused: the read-out rereads every value it shows.
    readout.triggerAsyncUpdate();
}

void Zentavo_DualDelayPanel::valueChanged (juce::Value&)
{
    // Either shared range value ends here and, like the slider case, just queues a full refresh.
    readout.triggerAsyncUpdate();
}

void Zentavo_DualDelayPanel::updateLayout()
{
    recordLocalArea();

    // Each call appends to these lists and resized reads them by index, so they are cleared first
    // and the add order below is what resized relies on.
    knobAreas.clear();
    iconButtonAreas.clear();
    captionAreas.clear();
    rowAreas.clear();

    const int W = localArea.getWidth();
    const int H = localArea.getHeight();

    // R is the feedback section's width on the right and A the width left for the time section;
    // the divider sits between them.
    const int R = DelayPageLayout::feedbackWidth (W);
    const int A = W - R;
    DelayPageLayout::setDivider (divider, A, H);

    const auto D = DelayPageLayout::timeCaption (A, H, 0.21f);
    captionAreas.add (D);

    // The two time knobs.
    const auto timeRow = DelayPageLayout::knobRow (A, H, D, 2, 0.24f, 0.48f, 0.125f, 0.07f);
    const auto k0 = timeRow[0];
    const auto k1 = timeRow[1];
    knobAreas.add (k0);
    knobAreas.add (k1);

    readoutArea = DelayPageLayout::readoutUnder (k0, k1, 0.07f, 0.438f, 0.0f);

    // A Sync button and a range selector beside each time knob.
    const int m = k0.getX();
    // m is the margin left of the first time knob; the Sync button is a square of side b centred
    // in it with a gap of cut(0.22, m) on each side, so with m = 100 and a gap of 22, b = 56; jmax
    // keeps b at 0 when the margin is too narrow.
    const int b = juce::jmax (0, m - 2 * cut (0.22f, m));
    const juce::Rectangle<int> sync0 (cut (0.22f, m), k0.getY(), b, b);
    // The second Sync button sits the same gap to the right of the second knob's right edge.
    const auto sync1 = sync0.withX (sync0.getX() + k1.getRight());
    iconButtonAreas.add (sync0);
    iconButtonAreas.add (sync1);

    // The range selector runs from a gap under the Sync button to the knob's bottom; jmin and jmax
    // give it zero height rather than a negative one when the button reaches past the knob.
    const int rangeTop = sync0.getBottom() + cut (0.25f, sync0.getHeight());
    const int rangeBottom = k0.getBottom();
    rangeAreas[0] = { sync0.getX(), juce::jmin (rangeTop, rangeBottom), sync0.getWidth(),
                      juce::jmax (0, rangeBottom - rangeTop) };
    rangeAreas[1] = rangeAreas[0].withX (sync1.getX());

    // Balance row: label, slider, two slots.
    {
        const auto& T = readoutArea;
        // The balance row is wider than the read-out by spread on each side and runs from one
        // pixel below it to the page's last pixel row, before being trimmed and lifted by at least
        // one pixel.
        const int spread = cut (0.1f, T.getWidth());
        juce::Rectangle<int> row (T.getX() - spread, T.getBottom() + 1, T.getWidth() + 2 * spread,
                                  juce::jmax (0, H - 1 - (T.getBottom() + 1)));
        row = DelayPageLayout::trimmed (row, 0.0f, 0.185f);
        row.translate (0, -juce::jmax (1, cut (0.05f, row.getHeight())));

        const auto balance = DelayPageLayout::sliderRow (row, 0.8f);
        slotAreas[0] = balance.slots[0];
        slotAreas[1] = balance.slots[1];
        balanceSliderArea = balance.slider;
        balanceLabelArea = balance.label;
    }

    // Its knob areas are appended after the two time knobs, so knobAreas from index 2 on must line
    // up with knobFeedback1 onward.
    const auto fbs = DelayPageLayout::feedbackSection (A, R, H, D, k0.getHeight(), cut (0.28f, R));
    fbs.addTo (captionAreas, knobAreas, rowAreas);
    clearArea = fbs.clear;
    invertArea = fbs.invert;
    // Added third, so iconButtonAreas follows ButtonIndex: Sync 1, Sync 2, Invert.
    iconButtonAreas.add (fbs.invert);
}

void Zentavo_DualDelayPanel::resized()
{
    updateLayout();

    rangeSelectors[0].setBounds (rangeAreas[0]);
    rangeSelectors[1].setBounds (rangeAreas[1]);
    readout.setBounds (readoutArea);

    for (int i = 0; i < numBoundKnobs; ++i)
        knobs[i].setBounds (DelayPageLayout::entryOrEmpty (knobAreas, i));

    for (int i = 0; i < numIconButtons; ++i)
        iconButtons[i].setBounds (DelayPageLayout::entryOrEmpty (iconButtonAreas, i));

    for (int i = 0; i < 2; ++i)
        captionLabels[i].setBounds (DelayPageLayout::entryOrEmpty (captionAreas, i));

    clearButton.setBounds (clearArea);
    balanceLabel.setBounds (balanceLabelArea);
    balanceSlider.setBounds (balanceSliderArea);
    balanceSlots[0].setBounds (slotAreas[0]);
    balanceSlots[1].setBounds (slotAreas[1]);
    iconButtons[buttonInvert].setBounds (DelayPageLayout::entryOrEmpty (iconButtonAreas, 2));
}

void Zentavo_DualDelayPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (3));

    // The divider's stroke is the thinnest positive width there is: in effect
    // the DUAL page shows no divider.
    g.setColour (times (palette->getColour (3), 0.8695652f));
    g.strokePath (divider, juce::PathStrokeType (3.0f * std::numeric_limits<float>::denorm_min()));

    g.setColour (times (palette->getColour (3), 0.7692308f));

    // Outlines are drawn around the three icon-button areas, behind the buttons that are painted
    // over them.
    for (const auto& r : iconButtonAreas)
        g.drawRoundedRectangle (r.toFloat(), 4.0f, 1.0f);

    g.setColour (times (palette->getColour (3), 0.913242f));

    for (const auto& row : rowAreas)
        g.fillRoundedRectangle (row.toFloat(), 4.0f);
}
