/*
 * Builds and lays out the groove-delay editor page and drives its two-line read-out of beat and
 * shuffle. The constructor creates the knobs, the five icon buttons and the accent row, and makes
 * the Time and Shuffle knobs and every icon button queue an asynchronous read-out refresh.
 * attachParameters binds the knobs, the accent slider and its two modulation slots, and the
 * PingPong and Invert buttons. updateLayout stores rectangles that resized copies into the
 * children and paint draws from. The read-out looks up its enclosing page on each refresh.
 */
#include "editor/Zentavo_GrooveDelayPanel.h"

#include "editor/DelayPageStyle.h"
#include "editor/DelayPageText.h"
#include "lookandfeel/KsParameterBinding.h"

namespace
{
    using DelayPageStyle::times;
    using DelayPageLayout::cut;

    const char* const knobNames[] = { "Time", "Shuffle", "Offset", "FB", "XFB", "HP", "LP" };

    const char* const knobTooltips[] = {
        "Delay Time  :  sets the delay time of delay1",
        "Shuffle  :  delay time of delay2 is delay1 delay time * shuffle value",
        "Time Offset Left/Right  :  right delay time is left delay time x offset value",
        "Feedback  :  sets the feedback level",
        "Cross Feedback  :  sets the cross feedback level",
        "HP  :  sets the cutoff freq of highpass filter",
        "LP  :  sets the cutoff freq of lowpass filter"
    };

    const char* const buttonTexts[] = { "Sync", "PingPong", "Sync", "Unlink", "Inv" };

    const char* const buttonTooltips[] = {
        "Bpm Sync Left  :  turn on this, left delay time will be synced to host bpm",
        "PingPong  :  turn on this, delay becomes pingpong mode",
        "Bpm Sync Right  :  turn on this, right delay time will be synced to host bpm",
        "Left/Right Unilink  :  turn on this, delay time of left/right are unlinked, then you can set right delay "
        "time independently",
        "FB Pol Invert  :  turn on this, feedback signal polarity will be inverted"
    };
}

// Entry i binds knobs[i], so the order must follow KnobIndex; the Time knob is bound to the beat
// ID that the read-out shows as a beat name.
const char* const Zentavo_GrooveDelayPanel::knobParameterIds[numKnobs] = {
    "groove_beat", "groove_shuffle", "simpl_offst", "simpl_fb", "simpl_xfb", "simpl_hp", "simpl_lp"
};

//==============================================================================
GrooveDelayTimeDispPanel::GrooveDelayTimeDispPanel()
    : DelayTimeDispBase ({ "BEAT", "SHUFFLE" })
{
}

GrooveDelayTimeDispPanel::~GrooveDelayTimeDispPanel() = default;

void GrooveDelayTimeDispPanel::handleAsyncUpdate()
{
    // The read-out looks its page up on each refresh; without one it returns and keeps its old
    // text.
    auto* page = findParentComponentOfClass<Zentavo_GrooveDelayPanel>();

    if (page == nullptr)
        return;

    // Only these two knobs feed the read-out, which is why only they are listened to.
    const auto beat = (float) page->knobs[Zentavo_GrooveDelayPanel::knobTime].fxKnob.getValue();
    const auto shuffle = (float) page->knobs[Zentavo_GrooveDelayPanel::knobShuffle].fxKnob.getValue();

    setValueText (0, DelayPageText::beatNameFromNormalised (beat));
    setValueText (1, DelayPageText::grooveShuffleText (shuffle));
}

//==============================================================================
Zentavo_GrooveDelayPanel::Zentavo_GrooveDelayPanel()
{
    const auto& pal = *palette;
    const auto entry = [&pal] (int i) { return pal.getColour (i); };

    addAndMakeVisible (readout);

    for (int i = 0; i < numKnobs; ++i)
    {
        // Time, Shuffle and Offset (indices below 3) take alpha fraction 0.7 and the rest 0.8; the
        // flag is true for the same three, since knobFeedback is 3.
        DelayPageStyle::setUpPageKnob (*this, knobs[i], knobNames[i],
                                       DelayPageStyle::withAlphaFraction (entry (1), i < 3 ? 0.7f : 0.8f),
                                       i < knobFeedback, pal);
        knobs[i].layoutMode = KsModulatableKnob::verticalLayout;
    }

    knobs[knobTime].fxKnob.addListener (this);
    knobs[knobShuffle].fxKnob.addListener (this);

    for (int i = 0; i < numIconButtons; ++i)
    {
        DelayPageStyle::setUpIconButton (*this, iconButtons[i], *svgButtonLook, buttonTexts[i], pal);
        // Each of the five buttons queues a read-out refresh when clicked.
        iconButtons[i].onClick = [this] { readout.triggerAsyncUpdate(); };
    }

    setUpSectionControls (*this, iconButtons[buttonInvert], iconLabel, captionLabels, clearButton, pal);

    setUpSliderRow (*this, accentSlider, accentLabel, accentSlots, "accent", "Accent", pal);

    setOpaque (true);
    readout.triggerAsyncUpdate();

    for (int i = 0; i < numKnobs; ++i)
        knobs[i].fxKnob.setTooltip (knobTooltips[i]);

    for (int i = 0; i < numIconButtons; ++i)
        iconButtons[i].setTooltip (buttonTooltips[i]);

    accentSlider.setTooltip ("Accent  :  as inceresed this value, delay1 output is emphasized more");
}

Zentavo_GrooveDelayPanel::~Zentavo_GrooveDelayPanel()
{
    // Bindings first: a parameter change must not reach a page being taken apart.
    accentAttachment.reset();
    buttonAttachments.clear();

    for (auto& b : iconButtons)
    {
        b.onClick = nullptr;
        b.setLookAndFeel (nullptr);
    }

    // Pairs the two addListener calls in the constructor.
    knobs[knobTime].fxKnob.removeListener (this);
    knobs[knobShuffle].fxKnob.removeListener (this);

    accentSlider.setLookAndFeel (nullptr);
    accentLabel.setLookAndFeel (nullptr);

    releaseSectionControls (iconLabel, captionLabels, clearButton);
}

void Zentavo_GrooveDelayPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int i = 0; i < numKnobs; ++i)
        knobs[i].attachToParameter (state, knobParameterIds[i]);

    // Released before the new attachment is made, so the slider never carries two attachments at
    // once.
    accentAttachment.reset();
    accentAttachment = KsParameterBinding::attachSlider (state, "groove_acc", accentSlider);
    accentSlots[0].attachToParameters (state, "groove_acc_modsrc1", "groove_acc_moddep1");
    accentSlots[1].attachToParameters (state, "groove_acc_modsrc2", "groove_acc_moddep2");

    // Only PingPong and Invert are bound; emptying the vector first makes a repeated call replace
    // rather than add bindings.
    buttonAttachments.clear();
    buttonAttachments.push_back (KsParameterBinding::attachButton (state, "simpl_pingpong", iconButtons[buttonPingPong]));
    buttonAttachments.push_back (KsParameterBinding::attachButton (state, "simpl_fbinv", iconButtons[buttonInvert]));

    // Binding can change the Time and Shuffle values, so the read-out is refreshed afterwards.
    readout.triggerAsyncUpdate();
}

void Zentavo_GrooveDelayPanel::sliderValueChanged (juce::Slider*)
{
    readout.triggerAsyncUpdate();
}

void Zentavo_GrooveDelayPanel::updateLayout()
{
    recordLocalArea();

    // These lists are appended to on each call, so they are cleared first; the other areas are
    // plain fields overwritten every time.
    knobAreas.clear();
    captionAreas.clear();
    rowAreas.clear();

    const int W = localArea.getWidth();
    const int H = localArea.getHeight();

    const int R = DelayPageLayout::feedbackWidth (W);
    const int A = W - R;
    DelayPageLayout::setDivider (divider, A, H);

    const auto D = DelayPageLayout::timeCaption (A, H, 0.21f);
    captionAreas.add (D);

    // Time, Shuffle and Offset in one row.
    const auto row = DelayPageLayout::knobRow (A, H, D, 3, 0.23f, 0.465f, 0.08f, 0.07f);

    // knobAreas holds Time, Shuffle and Offset first, in KnobIndex order, then the feedback
    // section's knobs added by addTo.
    for (int i = 0; i < 3; ++i)
        knobAreas.add (row[i]);

    const auto k0 = row[0];
    // The read-out spans from the first to the third knob of the row.
    readoutArea = DelayPageLayout::readoutUnder (k0, row[2], 0.07f, 0.45f, 0.06f);

    // Accent row: label, slider, two slots.
    const auto accent = DelayPageLayout::sliderRow (
        DelayPageLayout::trimmed (DelayPageLayout::belowReadout (readoutArea, H), 0.035f, 0.22f), 0.77f);
    slotAreas[0] = accent.slots[0];
    slotAreas[1] = accent.slots[1];
    accentSliderArea = accent.slider;
    accentLabelArea = accent.label;

    // PingPong sits at the left margin, level with the caption's top, cut(1.25, ...) of the
    // caption's height tall and cut(0.45, ...) of cut(0.11, W) wide.
    pingPongArea = { cut (0.02f, W), D.getY(), cut (0.45f, cut (0.11f, W)), cut (1.25f, D.getHeight()) };

    const auto fbs = DelayPageLayout::feedbackSection (A, R, H, D, k0.getHeight(), cut (0.28f, R));
    fbs.addTo (captionAreas, knobAreas, rowAreas);
    clearArea = fbs.clear;
    invertArea = fbs.invert;
}

void Zentavo_GrooveDelayPanel::resized()
{
    updateLayout();

    readout.setBounds (readoutArea);

    // Stops at the shorter of the area count and numKnobs; of the icon buttons only PingPong and
    // Invert get bounds below.
    for (int i = 0; i < knobAreas.getNumRectangles() && i < numKnobs; ++i)
        knobs[i].setBounds (knobAreas.getRectangle (i));

    for (int i = 0; i < 2; ++i)
        captionLabels[i].setBounds (DelayPageLayout::entryOrEmpty (captionAreas, i));

    clearButton.setBounds (clearArea);
    accentLabel.setBounds (accentLabelArea);
    accentSlider.setBounds (accentSliderArea);
    accentSlots[0].setBounds (slotAreas[0]);
    accentSlots[1].setBounds (slotAreas[1]);
    iconButtons[buttonPingPong].setBounds (pingPongArea);
    iconButtons[buttonInvert].setBounds (invertArea);
}

void Zentavo_GrooveDelayPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (3));

    g.setColour (times (palette->getColour (3), 0.8695652f));
    // A one-pixel divider between the time section and the feedback section.
    g.strokePath (divider, juce::PathStrokeType (1.0f));

    g.setColour (times (palette->getColour (3), 0.913242f));

    for (const auto& row : rowAreas)
        g.fillRoundedRectangle (row.toFloat(), 4.0f);
}
