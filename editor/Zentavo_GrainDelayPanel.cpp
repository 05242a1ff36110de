/*
 * Builds and lays out the grain-delay editor page and drives its three-line read-out of time,
 * pitch and grain length. The constructor creates the knobs, icon buttons and three heap-held
 * number boxes, and makes the time, tune and fine knobs, the first number box and the first four
 * buttons queue an asynchronous read-out refresh. attachParameters binds controls to a parameter
 * state; updateLayout stores rectangles that resized copies into the children and paint uses for
 * the background. The read-out looks up its enclosing page on each refresh and reads the controls
 * directly.
 */
#include "editor/Zentavo_GrainDelayPanel.h"

#include "editor/DelayPageStyle.h"
#include "editor/DelayPageText.h"
#include "lookandfeel/KsParameterBinding.h"

namespace
{
    using DelayPageStyle::times;

    using DelayPageLayout::cut;
    using DelayPageLayout::entryOrEmpty;
    using DelayPageLayout::trimmed;

    // Display names in KnobIndex order; the first four are the time row laid out in updateLayout.
    const char* const knobNames[] = { "DLT", "Offset", "Tune", "Fine", "FB", "XFB", "HP", "LP" };

    const char* const knobTooltips[] = {
        "Delay Time  :  sets delay time",
        "Time Offset Left/Right  :  right delay time is left delay time x offset value",
        "Pitch Shift Tune  :  sets the pitch shift value with semitones (-12 ~ +12 st)",
        "Pitch Shift Fine  :  adds slight pitch shift (-0.5 ~ +0.5 st)",
        "Feedback  :  sets the feedback level",
        "Cross Feedback  :  sets the cross feedback level",
        "HP  :  sets the cutoff freq of highpass filter",
        "LP  :  sets the cutoff freq of lowpass filter"
    };

    const char* const buttonTexts[] = { "Sync", "PingPong", "Sync", "Unlink", "Inv" };

    const char* const buttonTooltips[] = {
        "Bpm Sync  :  turn on this, delay time will be synced to host bpm",
        "PingPong  :  turn on this, delay becomes pingpong mode",
        "Bpm Sync Right  :  turn on this, right delay time will be synced to host bpm",
        "Left/Right Unilink  :  turn on this, delay time of left/right are unlinked, then you can set right delay "
        "time independently",
        "FB Pol Invert  :  turn on this, feedback signal polarity will be inverted"
    };

    const char* const numberBoxNames[] = { "Grain Len", "Pitch Rnd", "Diffuse" };

    const char* const numberBoxTooltips[] = {
        "Grain Length  :  sets the grain length, this param affects to the pitch shift character",
        "Pitch Rnd  :  adds some randomness to the pitch value",
        "Diffuse  :  sets the amout of diffuser added to the delayed signal"
    };
}

// Entry i binds knobs[i], so the order must follow KnobIndex.
const char* const Zentavo_GrainDelayPanel::knobParameterIds[numKnobs] = {
    "simpl_timel", "simpl_offst", "grain_tune", "grain_fine", "simpl_fb", "simpl_xfb", "simpl_hp", "simpl_lp"
};

// Entry i binds numberBoxes[i], in the order the constructor creates the boxes.
const char* const Zentavo_GrainDelayPanel::numberBoxParameterIds[numNumberBoxes] = {
    "grain_grainlen", "grain_pitchrnd", "grain_panrnd"
};

//==============================================================================
GrainDelayTimeDispPanel::GrainDelayTimeDispPanel()
    : DelayTimeDispBase ({ "TIME", "PITCH", "GRAIN LEN" })
{
}

GrainDelayTimeDispPanel::~GrainDelayTimeDispPanel() = default;

void GrainDelayTimeDispPanel::handleAsyncUpdate()
{
    // Without an enclosing page there is nothing to read, so the lines keep their old text.
    auto* page = findParentComponentOfClass<Zentavo_GrainDelayPanel>();

    if (page == nullptr)
        return;

    const auto time = (float) page->knobs[Zentavo_GrainDelayPanel::knobTime].fxKnob.getValue();
    const auto tune = (float) page->knobs[Zentavo_GrainDelayPanel::knobTune].fxKnob.getValue();
    // numberBoxes is filled in the constructor and emptied in the destructor; while it is empty
    // the grain length shows as 0.
    const auto grainLength = page->numberBoxes.empty() ? 0.0f : (float) page->numberBoxes[0]->numbSlider.getValue();
    const bool synced = page->iconButtons[Zentavo_GrainDelayPanel::buttonSync].getToggleState();

    // Line order matches the labels given to the base: time, pitch, grain length.
    setValueText (0, DelayPageText::grainTimeText (time, synced));
    setValueText (1, DelayPageText::grainPitchText (tune));
    setValueText (2, DelayPageText::grainLengthText (grainLength));
}

//==============================================================================
Zentavo_GrainDelayPanel::Zentavo_GrainDelayPanel()
{
    const auto& pal = *palette;
    const auto entry = [&pal] (int i) { return pal.getColour (i); };

    addAndMakeVisible (readout);

    for (int i = 0; i < numKnobs; ++i)
    {
        // Time, Offset and Tune (indices below 3) take palette colour 1 at alpha fraction 0.7, the
        // others 0.8; the flag is true for the four time-row knobs, the indices below
        // knobFeedback.
        DelayPageStyle::setUpPageKnob (*this, knobs[i], knobNames[i],
                                       DelayPageStyle::withAlphaFraction (entry (1), i < 3 ? 0.7f : 0.8f),
                                       i < knobFeedback, pal);
        knobs[i].layoutMode = KsModulatableKnob::verticalLayout;
    }

    // Each change of these three knobs goes through sliderValueChanged and queues a refresh.
    for (int i : { (int) knobTime, (int) knobTune, (int) knobFine })
        knobs[i].fxKnob.addListener (this);

    for (int i = 0; i < numIconButtons; ++i)
        DelayPageStyle::setUpIconButton (*this, iconButtons[i], *svgButtonLook, buttonTexts[i], pal);

    // buttonSync to buttonUnlink are the first four buttons; Invert gets no handler here.
    for (int i = buttonSync; i <= buttonUnlink; ++i)
        iconButtons[i].onClick = [this] { readout.triggerAsyncUpdate(); };

    setUpSectionControls (*this, iconButtons[buttonInvert], iconLabel, captionLabels, clearButton, pal);

    for (int i = 0; i < numNumberBoxes; ++i)
    {
        // emplace_back returns the new unique_ptr, so box refers to the heap object, whose address
        // does not move when the vector grows.
        auto& box = *numberBoxes.emplace_back (std::make_unique<KsModulatableNumbBox> (numberBoxNames[i]));
        addAndMakeVisible (box);
        box.setKnobColour (entry (3));
        box.repaint();

        // Every modulation slot of the box gets the outline colour from palette entry 24.
        for (auto& slot : box.modKnobs)
            slot.setOutlineColour (entry (24));

        box.numbSlider.setColour (juce::Slider::textBoxOutlineColourId, times (entry (3), 0.5714286f));
    }

    // Only the grain-length box feeds the read-out; index 0 is valid here because the loop above
    // has just created all the boxes.
    numberBoxes[0]->numbSlider.addListener (this);

    setOpaque (true);
    readout.triggerAsyncUpdate();

    for (int i = 0; i < numKnobs; ++i)
        knobs[i].fxKnob.setTooltip (knobTooltips[i]);

    for (int i = 0; i < numIconButtons; ++i)
        iconButtons[i].setTooltip (buttonTooltips[i]);

    for (int i = 0; i < numNumberBoxes; ++i)
        numberBoxes[(size_t) i]->numbSlider.setTooltip (numberBoxTooltips[i]);
}

Zentavo_GrainDelayPanel::~Zentavo_GrainDelayPanel()
{
    // Bindings first: a parameter change must not reach a page being taken apart.
    buttonAttachments.clear();

    for (auto& b : iconButtons)
    {
        b.onClick = nullptr;
        b.setLookAndFeel (nullptr);
    }


    for (int i : { (int) knobTime, (int) knobTune, (int) knobFine })
        knobs[i].fxKnob.removeListener (this);

    // Guarded because index 0 exists only while the vector holds boxes.
    if (! numberBoxes.empty())
        numberBoxes[0]->numbSlider.removeListener (this);

    // Destroys the number boxes in the destructor body, while the page and its read-out still
    // exist.
    numberBoxes.clear();

    releaseSectionControls (iconLabel, captionLabels, clearButton);
}

void Zentavo_GrainDelayPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int i = 0; i < numKnobs; ++i)
        knobs[i].attachToParameter (state, knobParameterIds[i]);

    // Only Sync, PingPong and Invert get button attachments; the old ones are destroyed first so a
    // second call does not leave a button bound twice.
    buttonAttachments.clear();
    buttonAttachments.push_back (KsParameterBinding::attachButton (state, "simpl_timel_sync", iconButtons[buttonSync]));
    buttonAttachments.push_back (KsParameterBinding::attachButton (state, "simpl_pingpong", iconButtons[buttonPingPong]));
    buttonAttachments.push_back (KsParameterBinding::attachButton (state, "simpl_fbinv", iconButtons[buttonInvert]));

    // Bounded by both the vector's size and the ID table, so neither is indexed past its end.
    for (size_t i = 0; i < numberBoxes.size() && i < (size_t) numNumberBoxes; ++i)
        numberBoxes[i]->attachToParameter (state, numberBoxParameterIds[i]);

    // Binding can change the knob and box values, so the read-out is refreshed afterwards.
    readout.triggerAsyncUpdate();
}

void Zentavo_GrainDelayPanel::sliderValueChanged (juce::Slider*)
{
    // The argument is unused: any listened slider queues a full refresh of all three lines.
    readout.triggerAsyncUpdate();
}

void Zentavo_GrainDelayPanel::updateLayout()
{
    recordLocalArea();

    // Each call appends to these lists and resized reads them by index, so they are cleared first.
    knobAreas.clear();
    buttonAreas.clear();
    captionAreas.clear();
    rowAreas.clear();
    numberBoxAreas.clear();

    const int W = localArea.getWidth();
    const int H = localArea.getHeight();

    const int R = DelayPageLayout::feedbackWidth (W);
    const int A = W - R;
    DelayPageLayout::setDivider (divider, A, H);

    // DELAY TIME caption and the row of four knobs under it.
    const auto D = DelayPageLayout::timeCaption (A, H, 0.275f);
    captionAreas.add (D);

    // Four knob areas across the time section, in KnobIndex order: Time, Offset, Tune, Fine.
    const auto row = DelayPageLayout::knobRow (A, H, D, 4, 0.188f, 0.45f, 0.05f, 0.13f);

    for (int i = 0; i < 4; ++i)
        knobAreas.add (row[i]);

    const auto k0 = row[0];
    const auto k3 = row[3];
    readoutArea = DelayPageLayout::readoutUnder (k0, k3, 0.01f, 0.46f, 0.03f);

    // Number boxes under the read-out.
    {
        const auto band = trimmed (DelayPageLayout::belowReadout (readoutArea, H), 0.0f, 0.165f);
        // Three boxes of width bw with gaps g2 are centred in the band; each box moves right by bw
        // + g2, so with bw = 87 and g2 = 15 they start at x, x + 102 and x + 204.
        const int bw = cut (0.29f, band.getWidth());
        const int g2 = cut (0.05f, band.getWidth());
        juce::Rectangle<int> box (band.getX() + DelayPageLayout::centredRowStart (band.getWidth(), 3, bw, g2),
                                  band.getY(), bw, band.getHeight());

        for (int i = 0; i < numNumberBoxes; ++i)
        {
            numberBoxAreas.add (box);
            box.setX (box.getX() + bw + g2);
        }
    }

    // Sync and PingPong left of the caption.
    {
        // m is a margin; s is the space between the margin and the caption minus one more margin,
        // or 0 when that space is narrower than m: with D.getX() = 100 and m = 20, s = 100 - 20 -
        // 20 = 60; with D.getX() = 30, s = 30 - 20 - 10 = 0.
        const int m = cut (0.02f, W);
        const int s = D.getX() - m - juce::jmin (m, D.getX() - m);
        const int bh = cut (1.5f, D.getHeight());
        // Taller than the caption by cut(1.5, ...), centred on it vertically and then pushed down
        // by cut(0.1, bh).
        const int y = D.getY() + D.getHeight() / 2 - bh / 2 + cut (0.1f, bh);
        // Sync starts s/2 left of the first knob's centre; PingPong is right-aligned to the end of
        // that span of width s, and jmin keeps it no wider than s.
        const juce::Rectangle<int> sync (k0.getX() + k0.getWidth() / 2 - s / 2, y, cut (0.45f, s), bh);
        const int w = juce::jmin (cut (0.45f, s), s);
        buttonAreas.add (sync);
        buttonAreas.add ({ sync.getX() + s - w, y, w, bh });
    }

    // FEEDBACK caption, the 2 x 2 knob grid, the clear button and "Inv".
    const auto fbs = DelayPageLayout::feedbackSection (A, R, H, D, k0.getHeight(), k3.getWidth());
    fbs.addTo (captionAreas, knobAreas, rowAreas);
    clearArea = fbs.clear;
    // Added third, after Sync and PingPong, which is the index resized uses for Invert.
    buttonAreas.add (fbs.invert);
}

void Zentavo_GrainDelayPanel::resized()
{
    updateLayout();

    readout.setBounds (readoutArea);

    // Stops at the shorter of the area count and numKnobs, so neither list is read past its end.
    for (int i = 0; i < knobAreas.getNumRectangles() && i < numKnobs; ++i)
        knobs[i].setBounds (knobAreas.getRectangle (i));

    for (int i = 0; i < 2; ++i)
        captionLabels[i].setBounds (entryOrEmpty (captionAreas, i));

    clearButton.setBounds (clearArea);
    // Fixed indices 0 to 2 follow the order updateLayout adds to buttonAreas.
    iconButtons[buttonSync].setBounds (entryOrEmpty (buttonAreas, 0));
    iconButtons[buttonPingPong].setBounds (entryOrEmpty (buttonAreas, 1));
    iconButtons[buttonInvert].setBounds (entryOrEmpty (buttonAreas, 2));

    for (int i = 0; i < numberBoxAreas.getNumRectangles() && i < (int) numberBoxes.size(); ++i)
        numberBoxes[(size_t) i]->setBounds (numberBoxAreas.getRectangle (i));
}

void Zentavo_GrainDelayPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (3));

    g.setColour (times (palette->getColour (3), 0.8695652f));
    // The divider here is one pixel wide.
    g.strokePath (divider, juce::PathStrokeType (1.0f));

    g.setColour (times (palette->getColour (3), 0.913242f));

    for (const auto& row : rowAreas)
        g.fillRoundedRectangle (row.toFloat(), 4.0f);
}
