#include "editor/Zentavo_GrooveDelayPanel.h"

#include "editor/DelayPageStyle.h"
#include "editor/DelayPageText.h"
#include "lookandfeel/KsParameterBinding.h"

namespace
{
    using DelayPageStyle::times;
    using DelayPageLayout::cut;
    using DelayPageLayout::insetSides;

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
    auto* page = findParentComponentOfClass<Zentavo_GrooveDelayPanel>();

    if (page == nullptr)
        return;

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
        auto& knob = knobs[i];
        addAndMakeVisible (knob);
        knob.fxKnob.setColour (juce::Slider::textBoxTextColourId,
                               DelayPageStyle::withAlphaFraction (entry (1), i < 3 ? 0.7f : 0.8f));
        knob.setKnobColour (i < 3 ? entry (3) : times (entry (3), 0.913242f));
        knob.fxKnob.setColour (juce::Slider::rotarySliderOutlineColourId, entry (20));

        for (auto& slot : knob.modKnobs)
            slot.setOutlineColour (i < 3 ? entry (24) : entry (25));

        knob.fxKnob.setName (knobNames[i]);
        knob.layoutMode = KsModulatableKnob::verticalLayout;
    }

    for (int i = knobFeedback; i <= knobLowPass; ++i)
        knobs[i].setKnobColour (times (entry (3), 0.913242f));

    knobs[knobTime].fxKnob.addListener (this);
    knobs[knobShuffle].fxKnob.addListener (this);

    for (int i = 0; i < numIconButtons; ++i)
    {
        DelayPageStyle::setUpIconButton (*this, iconButtons[i], *svgButtonLook, buttonTexts[i], pal);
        iconButtons[i].onClick = [this] { readout.triggerAsyncUpdate(); };
    }

    DelayPageStyle::setUpInvButton (*this, iconButtons[buttonInvert], *fbInvLook, pal);
    DelayPageStyle::setUpIconLabel (*this, iconLabel, *iconLabelLook, pal);
    DelayPageStyle::setUpCaption (*this, captionLabels[0], *secLabelLook, "DELAY TIME", pal);
    DelayPageStyle::setUpCaption (*this, captionLabels[1], *secLabelLook, "FEEDBACK", pal);
    DelayPageStyle::setUpClearButton (*this, clearButton, *clearButtonLook, pal);

    DelayPageStyle::setUpHorizontalSlider (*this, accentSlider, *horiSliderLook, pal);
    accentSlider.setName ("accent");
    DelayPageStyle::setUpSliderLabel (*this, accentLabel, *panelLabelLook, "Accent", pal);

    for (auto& slot : accentSlots)
    {
        addAndMakeVisible (slot);
        slot.setKnobColour (entry (3));
        slot.setOutlineColour (entry (24));
    }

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

    clearButton.onClick = nullptr;
    clearButton.setLookAndFeel (nullptr);
    knobs[knobTime].fxKnob.removeListener (this);
    knobs[knobShuffle].fxKnob.removeListener (this);

    accentSlider.setLookAndFeel (nullptr);
    accentLabel.setLookAndFeel (nullptr);

    for (auto& caption : captionLabels)
        caption.setLookAndFeel (nullptr);

    iconLabel.setLookAndFeel (nullptr);
}

void Zentavo_GrooveDelayPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int i = 0; i < numKnobs; ++i)
        knobs[i].attachToParameter (state, knobParameterIds[i]);

    accentAttachment.reset();
    accentAttachment = KsParameterBinding::attachSlider (state, "groove_acc", accentSlider);
    accentSlots[0].attachToParameters (state, "groove_acc_modsrc1", "groove_acc_moddep1");
    accentSlots[1].attachToParameters (state, "groove_acc_modsrc2", "groove_acc_moddep2");

    buttonAttachments.clear();
    buttonAttachments.push_back (KsParameterBinding::attachButton (state, "simpl_pingpong", iconButtons[buttonPingPong]));
    buttonAttachments.push_back (KsParameterBinding::attachButton (state, "simpl_fbinv", iconButtons[buttonInvert]));

    readout.triggerAsyncUpdate();
}

void Zentavo_GrooveDelayPanel::sliderValueChanged (juce::Slider*)
{
    readout.triggerAsyncUpdate();
}

void Zentavo_GrooveDelayPanel::updateLayout()
{
    recordLocalArea();

    knobAreas.clear();
    captionAreas.clear();
    rowAreas.clear();

    const int W = localArea.getWidth();
    const int H = localArea.getHeight();

    const int R = juce::jmin (W, cut (0.43f, W));
    const int A = W - R;

    divider.clear();
    divider.addLineSegment ({ (float) A, (float) cut (0.05f, H), (float) A, (float) cut (0.95f, H) }, 1.0f);

    const juce::Rectangle<int> D (cut (0.21f, A), cut (0.04f, H), juce::jmax (0, A - 2 * cut (0.21f, A)),
                                  cut (0.073f, H));
    captionAreas.add (D);

    // Time, Shuffle and Offset in one row.
    const int kw = cut (0.23f, A);
    const int kh = cut (0.465f, H - juce::jmin (H, D.getHeight()));
    const int g1 = cut (0.08f, A);
    juce::Rectangle<int> timeKnobs[3];
    timeKnobs[0] = { cut (0.5f, A - 3 * kw - 2 * g1), D.getBottom() + cut (0.07f, kh), kw, kh };

    for (int i = 1; i < 3; ++i)
        timeKnobs[i] = timeKnobs[i - 1].withX (timeKnobs[i - 1].getX() + kw + g1);

    for (auto& r : timeKnobs)
        knobAreas.add (r);

    const auto& k0 = timeKnobs[0];
    const auto& k2 = timeKnobs[2];
    readoutArea = { k0.getX(), k0.getBottom() + cut (0.07f, k0.getHeight()), juce::jmax (0, k2.getRight() - k0.getX()),
                    cut (0.45f, k0.getHeight()) };
    readoutArea = insetSides (readoutArea, cut (0.06f, readoutArea.getWidth()));

    // Accent row: label, slider, two slots.
    {
        const auto& T = readoutArea;
        const int top = T.getBottom() + 1 < H ? T.getBottom() + 1 : H - 1;
        juce::Rectangle<int> G (T.getX(), top, T.getWidth(), juce::jmax (0, H - 1 - (T.getBottom() + 1)));
        const int gx = cut (0.035f, G.getWidth()), gy = cut (0.22f, G.getHeight());
        G = { G.getX() + gx, G.getY() + gy, juce::jmax (0, G.getWidth() - 2 * gx), juce::jmax (0, G.getHeight() - 2 * gy) };

        auto S = G.removeFromRight (juce::jmin (cut (0.77f, G.getWidth()), G.getWidth()));
        auto La = G;
        S.removeFromLeft (juce::jmin (cut (0.05f, S.getWidth()), S.getWidth()));
        const int ly = cut (0.18f, La.getHeight());
        La = { La.getX(), La.getY() + ly, La.getWidth(), juce::jmax (0, La.getHeight() - 2 * ly) };

        const int q = La.getHeight();
        const int m = juce::jmin (cut (2.5f, q), S.getWidth());
        S.removeFromRight (m);
        const int step = cut (0.1f, m);
        slotAreas[0] = { S.getRight() + cut (0.5f, m - 2 * q - step), La.getY(), q, q };
        slotAreas[1] = slotAreas[0].withX (slotAreas[0].getX() + q + step);
        accentSliderArea = S;
        accentLabelArea = La;
    }

    pingPongArea = { cut (0.02f, W), D.getY(), cut (0.45f, cut (0.11f, W)), cut (1.25f, D.getHeight()) };

    const auto fbs = DelayPageLayout::feedbackSection (A, R, H, D, k0.getHeight(), cut (0.28f, R));
    captionAreas.add (fbs.caption);

    for (auto& r : fbs.knobs)
        knobAreas.add (r);

    rowAreas.add (fbs.rows[0]);
    rowAreas.add (fbs.rows[1]);
    clearArea = fbs.clear;
    invertArea = fbs.invert;
}

void Zentavo_GrooveDelayPanel::resized()
{
    updateLayout();

    readout.setBounds (readoutArea);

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
    g.strokePath (divider, juce::PathStrokeType (1.0f));

    g.setColour (times (palette->getColour (3), 0.913242f));

    for (const auto& row : rowAreas)
        g.fillRoundedRectangle (row.toFloat(), 4.0f);
}
