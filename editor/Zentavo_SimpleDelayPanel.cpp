/*
 * Builds and lays out the simple delay page. The constructor creates seven knobs, five toggle
 * buttons, the range selector, the read-out, two captions and a clear button, and colours them
 * from palette entries. attachParameters binds knobs and buttons to host parameters through the ID
 * tables, in enum order. Changes to the time knobs, the range value and the Sync and PingPong
 * clicks schedule an asynchronous read-out update. updateLayout splits the width into a delay-time
 * part and a feedback part and stores every rectangle in the public area lists, which resized
 * hands out by enum index and paint draws from.
 */
#include "editor/Zentavo_SimpleDelayPanel.h"

#include "core/ZentavoAudioProcessor.h"
#include "editor/ZentavoAudioProcessorEditor.h"
#include "lookandfeel/KsColourMath.h"
#include "lookandfeel/KsParameterBinding.h"

namespace
{
    // Scales v by k and truncates toward zero, e.g. cut (0.43f, 500) = 215; every layout size
    // below is built from it.
    inline int cut (float k, int v) noexcept { return (int) (k * (float) v); }

    // Returns an empty rectangle when the list holds fewer than index + 1 entries, so resized
    // never reads past the end of an area list.
    juce::Rectangle<int> entryOrEmpty (const juce::RectangleList<int>& list, int index)
    {
        return index < list.getNumRectangles() ? list.getRectangle (index) : juce::Rectangle<int>();
    }

    // Indexed by KnobIndex, so the order must follow that enum; used as the knobs' component
    // names.
    const char* const knobNames[] = { "TimeL", "Offset", "FB", "XFB", "HP", "LP", "TimeR" };

    const char* const knobTooltips[] = {
        "Delay Time Left: Controls the delay time. By unlinking the left/right time, you can set them independently",
        "Offset: Sets the delay time offset between left and right.Left/right unlinked is not available",
        "Feedback: Sets the feedback level",
        "Cross Feedback: Sets the cross feedback level",
        "HP: Sets the cutoff freq of highpass filter",
        "LP: Sets the cutoff freq of lowpass filter",
        "Delay Time Right: Controls the right delay time. Unlinking the left/right time, this becomes available."
    };

    // Indexed by ButtonIndex; "Sync" appears twice because the left and right times each have
    // their own sync button.
    const char* const buttonTexts[] = { "Sync", "PingPong", "Sync", "Unlink", "Inv" };

    const char* const buttonTooltips[] = {
        "Bpm Sync Left: Delay time will be synced to the host bpm speed",
        "PingPong: Delay is set to pingpong mode",
        "Bpm Sync Right: Delay time will be synced to the host bpm speed",
        "Left/Right Unilink: Unlinks left/right delay time",
        "FB Pol Invert: Inverts feedback signal polarity"
    };
}

// Knob i is bound to entry i in attachParameters, so reordering this table or KnobIndex rebinds
// knobs to other parameters.
const char* const Zentavo_SimpleDelayPanel::knobParameterIds[numKnobs] = {
    "simpl_timel", "simpl_offst", "simpl_fb", "simpl_xfb", "simpl_hp", "simpl_lp", "simpl_timer"
};

// Bound by position to iconButtons in attachParameters, in ButtonIndex order.
const char* const Zentavo_SimpleDelayPanel::buttonParameterIds[numIconButtons] = {
    "simpl_timel_sync", "simpl_pingpong", "simpl_timer_sync", "simpl_unlink", "simpl_fbinv"
};

Zentavo_SimpleDelayPanel::Zentavo_SimpleDelayPanel()
{
    using juce::TextButton;
    using juce::Label;

    const auto entry = [this] (int i) { return palette->getColour (i); };

    addAndMakeVisible (rangeSelector);
    // Referring to the selector's range value makes valueChanged fire when the range changes,
    // which refreshes the read-out.
    rangeValue.referTo (rangeSelector.getRangeValue());
    rangeValue.addListener (this);
    addAndMakeVisible (readout);

    for (int i = 0; i < numKnobs; ++i)
    {
        auto& knob = knobs[i];
        // The three time knobs keep palette entry 3 as their colour; every other knob gets entry 3
        // darkened by the 0.913242 factor.
        const bool timeKnob = i == knobTimeL || i == knobOffset || i == knobTimeR;

        addAndMakeVisible (knob);
        knob.fxKnob.setColour (juce::Slider::textBoxTextColourId, entry (1));
        knob.setKnobColour (timeKnob ? entry (3) : KsColourMath::scaledBy (entry (3), 0.913242f));
        knob.fxKnob.setColour (juce::Slider::rotarySliderOutlineColourId, entry (20));

        // Left time and offset get outline entry 24; every other knob, the right time included,
        // gets entry 25.
        for (auto& slot : knob.modKnobs)
            slot.setOutlineColour (i == knobTimeL || i == knobOffset ? entry (24) : entry (25));

        knob.fxKnob.setName (knobNames[i]);
    }

    for (int i = knobFeedback; i <= knobLowPass; ++i)
        knobs[i].setKnobColour (KsColourMath::scaledBy (entry (3), 0.913242f));

    // Only the time knobs are listened to; the feedback and filter knobs do not touch the
    // read-out.
    knobs[knobTimeL].fxKnob.addListener (this);
    knobs[knobOffset].fxKnob.addListener (this);
    knobs[knobTimeR].fxKnob.addListener (this);

    for (int i = 0; i < numIconButtons; ++i)
    {
        auto& b = iconButtons[i];
        addAndMakeVisible (b);
        // Every button first gets the SVG look; the invert button is switched to its own look and
        // colours after the loop.
        b.setLookAndFeel (&svgButtonLook.get());
        b.setButtonText (buttonTexts[i]);
        // Clicking flips the toggle state, and that state is what the parameter bindings and
        // readTimes use.
        b.setClickingTogglesState (true);
        b.setOpaque (true);
        b.setColour (TextButton::buttonOnColourId, entry (0));
        b.setColour (TextButton::buttonColourId, entry (3));
        b.setColour (TextButton::textColourOffId, KsColourMath::scaledBy (entry (3), 0.45454544f));
        b.setColour (TextButton::textColourOnId, KsColourMath::scaledBy (entry (1), 0.9090909f));
    }

    // A sync change alters both the shown time and whether a free time is in use, so it refreshes
    // both the read-out and the range enablement.
    iconButtons[buttonSyncL].onClick = [this]
    {
        readout.triggerAsyncUpdate();
        updateRangeEnablement();
    };
    iconButtons[buttonPingPong].onClick = [this] { readout.triggerAsyncUpdate(); };
    iconButtons[buttonSyncR].onClick = [this]
    {
        readout.triggerAsyncUpdate();
        updateRangeEnablement();
    };
    // Unlink swaps which controls are shown, then re-checks the range, since the right sync only
    // counts once unlinked.
    iconButtons[buttonUnlink].onClick = [this]
    {
        updateLinkVisibility();
        updateRangeEnablement();
    };

    // Restyled after the shared loop, so these colours and this look replace the ones set there.
    auto& inv = iconButtons[buttonInvert];
    inv.setLookAndFeel (&fbInvLook.get());
    inv.setColour (TextButton::buttonOnColourId, entry (0));
    inv.setColour (TextButton::buttonColourId, KsColourMath::scaledBy (entry (3), 0.913242f));
    inv.setColour (TextButton::textColourOffId, KsColourMath::scaledBy (entry (3), 0.6666667f));
    inv.setColour (TextButton::textColourOnId, KsColourMath::scaledBy (entry (0), 0.9090909f));

    addAndMakeVisible (iconLabel);
    iconLabel.setText ("Tape", juce::dontSendNotification);
    iconLabel.setLookAndFeel (&iconLabelLook.get());
    iconLabel.setEditable (false, false, false);
    iconLabel.setJustificationType (juce::Justification::centred);
    iconLabel.setOpaque (true);
    iconLabel.setColour (Label::backgroundColourId, entry (3));
    iconLabel.setColour (Label::textColourId, KsColourMath::scaledBy (entry (3), 0.6666667f));

    const char* const captions[] = { "DELAY TIME", "FEEDBACK" };

    // Caption i is placed in captionAreas[i], which updateLayout fills in the same order: delay
    // time, then feedback.
    for (int i = 0; i < 2; ++i)
    {
        auto& caption = captionLabels[i];
        addAndMakeVisible (caption);
        caption.setText (captions[i], juce::dontSendNotification);
        caption.setLookAndFeel (&secLabelLook.get());
        caption.setEditable (false, false, false);
        caption.setJustificationType (juce::Justification::centred);
        caption.setOpaque (true);
        caption.setColour (Label::backgroundColourId, entry (3));
        caption.setColour (Label::textColourId, entry (13));
    }

    addAndMakeVisible (clearButton);
    clearButton.setLookAndFeel (&clearButtonLook.get());
    clearButton.setColour (TextButton::buttonOnColourId, entry (0));
    clearButton.setColour (TextButton::buttonColourId, entry (3));
    clearButton.setColour (TextButton::textColourOffId, KsColourMath::scaledBy (entry (3), 0.6666667f));
    clearButton.setColour (TextButton::textColourOnId, entry (3));
    clearButton.setOpaque (true);
    // The clear button has no parameter binding; it only raises a request on the processor.
    clearButton.onClick = [this] { clearDelayBuffers(); };

    setOpaque (true);
    // Sets the initial visibility from the Unlink toggle's state at construction.
    updateLinkVisibility();

    for (int i = 0; i < numKnobs; ++i)
        knobs[i].fxKnob.setTooltip (knobTooltips[i]);

    for (int i = 0; i < numIconButtons; ++i)
        iconButtons[i].setTooltip (buttonTooltips[i]);

    clearButton.setTooltip ("Delay Buffer Clear: Clears delay buffer");
}

Zentavo_SimpleDelayPanel::~Zentavo_SimpleDelayPanel()
{
    // Bindings first: a parameter change must not run a click handler on a
    // page that is being taken apart.
    buttonAttachments.clear();

    // With the handlers cleared, a later toggle change can no longer reach the read-out or the
    // layout logic.
    for (auto& b : iconButtons)
        b.onClick = nullptr;

    clearButton.onClick = nullptr;
    rangeValue.removeListener (this);

    // The same three time knobs the constructor listened to.
    for (int i : { (int) knobTimeL, (int) knobOffset, (int) knobTimeR })
        knobs[i].fxKnob.removeListener (this);

    // Every component given a look in the constructor has that look reset here.
    for (auto& b : iconButtons)
        b.setLookAndFeel (nullptr);

    for (auto& caption : captionLabels)
        caption.setLookAndFeel (nullptr);

    iconLabel.setLookAndFeel (nullptr);
    clearButton.setLookAndFeel (nullptr);
}

void Zentavo_SimpleDelayPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // The range selector binds to its own parameter, which is not in either ID table.
    rangeSelector.attachToParameter (state, "simpl_timerng");

    for (int i = 0; i < numKnobs; ++i)
        knobs[i].attachToParameter (state, knobParameterIds[i]);

    // Earlier bindings are dropped before new ones are made, so a second call rebinds the buttons
    // instead of stacking bindings.
    buttonAttachments.clear();

    for (int i = 0; i < numIconButtons; ++i)
        buttonAttachments.push_back (KsParameterBinding::attachButton (state, buttonParameterIds[i], iconButtons[i]));

    // Brings the read-out and the range enablement in line with the values the bindings have just
    // set.
    readout.triggerAsyncUpdate();
    updateRangeEnablement();
}

// Reads widget state rather than parameters; offset and right time are both reported whichever of
// them is visible.
SimpleDelayTimeDispPanel::Reading Zentavo_SimpleDelayPanel::readTimes() const
{
    SimpleDelayTimeDispPanel::Reading r;
    r.timeL = (float) knobs[knobTimeL].fxKnob.getValue();
    r.offset = (float) knobs[knobOffset].fxKnob.getValue();
    r.timeR = (float) knobs[knobTimeR].fxKnob.getValue();
    r.syncL = iconButtons[buttonSyncL].getToggleState();
    r.pingPong = iconButtons[buttonPingPong].getToggleState();
    r.syncR = iconButtons[buttonSyncR].getToggleState();
    r.unlink = iconButtons[buttonUnlink].getToggleState();
    r.rangeIndex = rangeSelector.getCurrentIndex();
    return r;
}

// Only schedules an update; several triggers before the message loop runs result in a single
// redraw.
void Zentavo_SimpleDelayPanel::sliderValueChanged (juce::Slider*)
{
    readout.triggerAsyncUpdate();
}

void Zentavo_SimpleDelayPanel::valueChanged (juce::Value&)
{
    readout.triggerAsyncUpdate();
}

// Linked shows PingPong and Offset, unlinked shows right Sync and right Time; the pair in each
// case shares a place in the layout.
void Zentavo_SimpleDelayPanel::updateLinkVisibility()
{
    const bool unlinked = iconButtons[buttonUnlink].getToggleState();

    iconButtons[buttonPingPong].setVisible (! unlinked);
    iconButtons[buttonSyncR].setVisible (unlinked);
    knobs[knobOffset].setVisible (! unlinked);
    knobs[knobTimeR].setVisible (unlinked);

    readout.triggerAsyncUpdate();
}

void Zentavo_SimpleDelayPanel::updateRangeEnablement()
{
    const bool syncL = iconButtons[buttonSyncL].getToggleState();
    const bool syncR = iconButtons[buttonSyncR].getToggleState();
    // E.g. linked with left sync on disables the range; unlinked with left sync on and right sync
    // off keeps it enabled.
    const bool unlinked = iconButtons[buttonUnlink].getToggleState();

    // The range matters while any delay time in use is free.
    rangeSelector.setEnabled (unlinked ? ! (syncL && syncR) : ! syncL);
}

void Zentavo_SimpleDelayPanel::clearDelayBuffers()
{
    // Searches up the parent chain; outside an editor the click does nothing.
    auto* editor = findParentComponentOfClass<ZentavoAudioProcessorEditor>();

    if (editor == nullptr)
        return;

    // Only sets an atomic flag; nothing here waits for the buffers to be cleared.
    if (auto* processor = dynamic_cast<ZentavoAudioProcessor*> (editor->getAudioProcessor()))
        processor->delayParams.clearRequested.exchange (true);
}

void Zentavo_SimpleDelayPanel::updateLayout()
{
    recordLocalArea();

    const int W = localArea.getWidth();
    const int H = localArea.getHeight();

    knobAreas.clear();
    iconButtonAreas.clear();
    captionAreas.clear();
    rowAreas.clear();

    // Example: W = 500, H = 200 gives R = 215 for the feedback part and A = 285 for the delay-time
    // part.
    const int R = juce::jmin (W, cut (0.43f, W));
    const int A = W - R;

    divider.clear();
    // A vertical line at x = A, from 5 % to 95 % of the height: 10 to 190 in the example.
    divider.addLineSegment ({ (float) A, (float) cut (0.05f, H), (float) A, (float) cut (0.95f, H) }, 1.0f);

    // Delay-time section.
    const int dx = cut (0.21f, A);
    // Inset by 21 % of A on each side: dx = 59, width 167, y = 8, height 14.
    const juce::Rectangle<int> D { dx, cut (0.04f, H), juce::jmax (0, A - 2 * dx), cut (0.073f, H) };
    captionAreas.add (D);

    const int kw = cut (0.24f, A);
    // kh is 83 % of 48 % of the height left under the caption: 0.48 × 186 → 89, then 0.83 × 89 →
    // 73; kw = 68 and g1 = 42.
    const int kh = cut (0.83f, cut (0.48f, H - juce::jmin (H, D.getHeight())));
    const int g1 = cut (0.15f, A);
    // The pair is centred in A: (285 − 136 − 42) / 2 → 53, and y = 22 + 5 = 27; knob1 then starts
    // at 53 + 68 + 42 = 163.
    const juce::Rectangle<int> knob0 { (int) (0.5f * (float) (A - 2 * kw - g1)), D.getBottom() + cut (0.07f, kh), kw, kh };
    const juce::Rectangle<int> knob1 { knob0.getRight() + g1, knob0.getY(), kw, kh };
    knobAreas.add (knob0);
    knobAreas.add (knob1);

    // The read-out spans both time knobs and is 60 % of a knob's height tall.
    readoutArea = { knob0.getX(), knob0.getBottom() + cut (0.07f, knob0.getHeight()), knob1.getRight() - knob0.getX(),
                    cut (0.6f, knob0.getHeight()) };

    const int g2 = cut (0.33f, readoutArea.getHeight());
    const int rangeTop = readoutArea.getBottom() + g2;
    const int rangeBottom = H - g2;
    // A gap g2 sits above and below the range; when the space is too small, its height clamps to 0
    // and its top to rangeBottom.
    rangeArea = { readoutArea.getX(), juce::jmin (rangeTop, rangeBottom), readoutArea.getWidth(),
                  juce::jmax (0, rangeBottom - rangeTop) };

    const int m = knob0.getX();
    // The button side is the margin left of knob0 less 21 % on each side: m = 53, 53 − 2 × 11 =
    // 31, g3 = 8.
    const int b = juce::jmax (0, m - 2 * cut (0.21f, m));
    const int g3 = cut (0.26f, b);
    // Two buttons stacked and centred on knob0's height: y = 27 + (73 − 62 − 8) / 2 → 28.
    const juce::Rectangle<int> button0 { cut (0.21f, m), knob0.getY() + (int) (0.5f * (float) (knob0.getHeight() - 2 * b - g3)), b, b };
    // Mirrored to the right of knob1 at the same offset, 11 + 231 = 242; the add order SyncL,
    // PingPong, SyncR, Unlink matches ButtonIndex.
    const juce::Rectangle<int> button2 { button0.getX() + knob1.getRight(), button0.getY(), b, b };
    iconButtonAreas.add (button0);
    iconButtonAreas.add (button0.withY (button0.getY() + b + g3));
    iconButtonAreas.add (button2);
    iconButtonAreas.add (button2.withY (button2.getY() + b + g3));

    // Feedback section.
    const int fx = cut (0.275f, R);
    // The feedback caption is inset by 27.5 % of R on each side, at the height of the delay
    // caption.
    const juce::Rectangle<int> F { A + fx, D.getY(), juce::jmax (0, R - 2 * fx), D.getHeight() };
    captionAreas.add (F);

    const int fh = H - juce::jmin (H, cut (0.15f, H));
    const int cw = cut (0.28f, R);
    const int ch = cut (0.46f, fh);
    const int g4 = cut (0.14f, R);
    const int g5 = cut (0.035f, fh);
    // A centred 2×2 grid added as knobs 2..5 (feedback, cross feedback, HP, LP); its gap under the
    // caption uses the left knob's height.
    const juce::Rectangle<int> knob2 { A + (int) (0.5f * (float) (R - 2 * cw - g4)),
                                       F.getBottom() + cut (0.07f, knob0.getHeight()), cw, ch };
    const juce::Rectangle<int> knob3 { knob2.getX() + cw + g4, knob2.getY(), cw, ch };
    const juce::Rectangle<int> knob4 { knob2.getX(), knob2.getY() + ch + g5, cw, ch };
    const juce::Rectangle<int> knob5 { knob3.getX(), knob4.getY(), cw, ch };
    knobAreas.add (knob2);
    knobAreas.add (knob3);
    knobAreas.add (knob4);
    knobAreas.add (knob5);

    // Each row reaches 15 % of a knob's width beyond its outer knobs; paint fills the rows as
    // backgrounds.
    const int rowMargin = cut (0.15f, cw);
    const int rowX = knob2.getX() - rowMargin;
    const int rowWidth = knob3.getRight() + rowMargin - rowX;
    rowAreas.add ({ rowX, knob2.getY(), rowWidth, ch });
    rowAreas.add ({ rowX, knob4.getY(), rowWidth, ch });

    // Just right of the feedback caption, 2 px away, and 1.1 times the caption height wide.
    clearArea = { F.getRight() + 2, F.getY(), cut (1.1f, F.getHeight()), F.getHeight() };

    // The invert button sits in the gap between feedback and cross feedback: the top 72 % is cut,
    // then 25 % of the rest from the bottom, then 10 % from each side. It is the fifth area,
    // matching buttonInvert.
    auto inv = juce::Rectangle<int> (knob2.getRight(), knob2.getY(), knob3.getX() - knob2.getRight(), ch);
    inv.removeFromTop (cut (0.72f, inv.getHeight()));
    inv.removeFromBottom (cut (0.25f, inv.getHeight()));
    const int invInset = cut (0.1f, inv.getWidth());
    inv = inv.withTrimmedLeft (invInset).withTrimmedRight (invInset);
    iconButtonAreas.add (inv);

    // The feedback knobs sit a little lower and shorter inside their rows.
    juce::RectangleList<int> rebuilt;

    // Entries 0 and 1, the time knobs, are copied unchanged.
    for (int i = 0; i < knobAreas.getNumRectangles(); ++i)
    {
        auto r = knobAreas.getRectangle (i);

        if (i >= 2)
            r = { r.getX(), r.getY() + cut (0.05f, ch), r.getWidth(), cut (0.8f, r.getHeight()) };

        rebuilt.add (r);
    }

    knobAreas.swapWith (rebuilt);
}

void Zentavo_SimpleDelayPanel::resized()
{
    updateLayout();

    rangeSelector.setBounds (rangeArea);
    readout.setBounds (readoutArea);

    // Offset and the right time share the place beside the left time; only
    // one of them is visible.
    for (int i = 0; i < knobTimeR; ++i)
        knobs[i].setBounds (entryOrEmpty (knobAreas, i));

    // knobAreas has only six entries; without this line entryOrEmpty would give the right time
    // knob an empty rectangle.
    knobs[knobTimeR].setBounds (entryOrEmpty (knobAreas, 1));

    // The five button areas are added in ButtonIndex order, so index i fits button i.
    for (int i = 0; i < numIconButtons; ++i)
        iconButtons[i].setBounds (entryOrEmpty (iconButtonAreas, i));

    for (int i = 0; i < 2; ++i)
        captionLabels[i].setBounds (entryOrEmpty (captionAreas, i));

    clearButton.setBounds (clearArea);
}

void Zentavo_SimpleDelayPanel::paint (juce::Graphics& g)
{
    // Palette entry 3 is the panel base; the divider, frames and rows are darker shades of it.
    const auto base = palette->getColour (3);
    g.fillAll (base);

    g.setColour (KsColourMath::scaledBy (base, 0.8695652f));
    g.strokePath (divider, juce::PathStrokeType (0.5f));

    // Every frame is drawn, also that of a hidden button.
    g.setColour (KsColourMath::scaledBy (base, 0.7692308f));
    for (const auto& r : iconButtonAreas)
        g.drawRoundedRectangle (r.toFloat(), 4.0f, 1.0f);

    g.setColour (KsColourMath::scaledBy (base, 0.913242f));
    // The rows are filled on the panel, so the feedback knobs, being children, draw on top of
    // them.
    for (const auto& r : rowAreas)
        g.fillRoundedRectangle (r.toFloat(), 4.0f);
}
