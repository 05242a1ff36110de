/*
 * Builds the PM delay page and its time read-out. The constructor styles the seven knobs and the
 * caption, clear, invert, Hold and Rev controls, and attachParameters binds every control to the
 * value tree state. updateLayout derives all rectangles from the local area; resized then applies
 * them, and paint draws the background, divider and plates. Moves of the Time A, ADJ and Time B
 * knobs, and outside calls to refreshReadout, all end in the read-out's triggerAsyncUpdate. The
 * read-out then pulls the knob values and the multiplier index back out of the page to format the
 * two delay times.
 */
#include "editor/Zentavo_PmDelayPanel.h"

#include "editor/DelayPageStyle.h"
#include "editor/DelayPageText.h"
#include "lookandfeel/KsParameterBinding.h"

namespace
{
    using DelayPageStyle::times;
    using DelayPageLayout::cut;

    // Indexed by KnobIndex, like knobTooltips and knobParameterIds, so the three arrays must keep
    // the same order.
    const char* const knobNames[] = { "Time A", "ADJ", "Time B", "FB A", "FB B", "HP", "LP" };

    const char* const knobTooltips[] = {
        "Delay Time A  :  sets delay time of delay A",
        "Delay Time djustment  :  adjusts both delay time withthin x0.5 ~ x1.0",
        "Delay Time B  :  sets delay time of delay B",
        "Feedback A  :  sets the feedback level of delay A",
        "Feedback B  :  sets the feedback level of delay B",
        "HP  :  sets the cutoff freq of highpass filter",
        "LP  :  sets the cutoff freq of lowpass filter"
    };
}

// attachParameters reads these one by one, binding knob i to entry i.
const char* const Zentavo_PmDelayPanel::knobParameterIds[numKnobs] = {
    "pm_timea", "pm_adjust", "pm_timeb", "simpl_fb", "dual_fb", "simpl_hp", "simpl_lp"
};

//==============================================================================
PmDelayTimeDispPanel::PmDelayTimeDispPanel()
    : DelayTimeDispBase ({ "TIME A", "TIME B" })
{
}

PmDelayTimeDispPanel::~PmDelayTimeDispPanel() = default;

// Runs on the message thread once after one or more triggerAsyncUpdate calls, since requests made
// before it runs are merged.
void PmDelayTimeDispPanel::handleAsyncUpdate()
{
    // The page's constructor adds the read-out as its own child, so this finds that page; a
    // detached read-out returns without changing its text.
    auto* page = findParentComponentOfClass<Zentavo_PmDelayPanel>();

    if (page == nullptr)
        return;

    const auto valueOf = [page] (int knob) { return (float) page->knobs[knob].fxKnob.getValue(); };
    // Maps the ADJ knob value onto a scale factor: 0 gives 0.5, 0.5 gives 0.75 and 1 gives 1.0.
    const float factor = valueOf (Zentavo_PmDelayPanel::knobAdjust) * 0.5f + 0.5f;
    const float multiplier = DelayPageText::pmMultiplier (page->multiplierPanel.getCurrentIndex());

    // Field 0 shows Time A and field 1 shows Time B, matching the captions passed to
    // DelayTimeDispBase.
    const int lines[] = { Zentavo_PmDelayPanel::knobTimeA, Zentavo_PmDelayPanel::knobTimeB };

    for (int field = 0; field < 2; ++field)
    {
        // Each line's knob value picks a table entry, and its seconds are formatted together with
        // the shared multiplier and ADJ factor.
        const float seconds = timeTable->getSeconds (DelayPageText::pmTimeIndex (valueOf (lines[field])));
        setValueText (field, DelayPageText::pmTimeText (seconds, multiplier, factor));
    }
}

//==============================================================================
Zentavo_PmDelayPanel::Zentavo_PmDelayPanel()
{
    using juce::TextButton;

    const auto& pal = *palette;
    const auto entry = [&pal] (int i) { return pal.getColour (i); };

    addAndMakeVisible (readout);
    addAndMakeVisible (multiplierPanel);
    addAndMakeVisible (modeSwitch);

    const char* const lineNames[] = { "A", "B" };

    for (int i = 0; i < 2; ++i)
    {
        addAndMakeVisible (volumePanels[i]);
        volumePanels[i].setCaption (juce::String ("Vol ") + lineNames[i]);
        addAndMakeVisible (panPanels[i]);
        panPanels[i].setCaption (juce::String ("Pan ") + lineNames[i]);
    }

    for (int i = 0; i < numKnobs; ++i)
    {
        // The first three knobs, the delay-time ones, get palette entry 1 at alpha fraction 0.7
        // and the others get 0.8; the flag passed is true for exactly those three.
        DelayPageStyle::setUpPageKnob (*this, knobs[i], knobNames[i],
                                       DelayPageStyle::withAlphaFraction (entry (1), i < 3 ? 0.7f : 0.8f),
                                       i < knobFeedbackA, pal);
        knobs[i].layoutMode = KsModulatableKnob::verticalLayout;
    }

    // Only the three knobs that feed the read-out are listened to, because the feedback and filter
    // knobs do not change the displayed times.
    for (int i : { (int) knobTimeA, (int) knobAdjust, (int) knobTimeB })
        knobs[i].fxKnob.addListener (this);

    DelayPageStyle::setUpInvButton (*this, invertButton, *fbInvLook, pal);
    invertButton.setColour (TextButton::buttonColourId, entry (3));
    invertButton.setColour (TextButton::buttonOnColourId, entry (0));

    DelayPageStyle::setUpCaption (*this, captionLabels[0], *secLabelLook, "DELAY TIME", pal);
    DelayPageStyle::setUpCaption (*this, captionLabels[1], *secLabelLook, "FEEDBACK", pal);
    DelayPageStyle::setUpClearButton (*this, clearButton, *clearButtonLook, pal);

    // Hold and Rev share one look and one set of colours, and clicking toggles them, so each keeps
    // its on state until clicked again.
    for (auto* b : { &holdButton, &revButton })
    {
        addAndMakeVisible (*b);
        b->setLookAndFeel (&timeRngLook.get());
        b->setClickingTogglesState (true);
        b->setOpaque (true);
        b->setColour (TextButton::buttonOnColourId, entry (0));
        b->setColour (TextButton::buttonColourId, entry (3));
        b->setColour (TextButton::textColourOffId, entry (3));
        b->setColour (TextButton::textColourOnId, times (entry (0), 0.45454544f));
    }

    holdButton.setButtonText ("Hold");
    revButton.setButtonText ("Rev");
    // Hold sits above Rev, so Hold's bottom edge and Rev's top edge are marked as connected,
    // together with both left edges.
    holdButton.setConnectedEdges (TextButton::ConnectedOnLeft | TextButton::ConnectedOnBottom);
    revButton.setConnectedEdges (TextButton::ConnectedOnLeft | TextButton::ConnectedOnTop);

    setOpaque (true);
    // Fills the read-out once the page is built; the update runs later, when the read-out can
    // already find this page as its parent.
    readout.triggerAsyncUpdate();

    for (int i = 0; i < numKnobs; ++i)
        knobs[i].fxKnob.setTooltip (knobTooltips[i]);

    holdButton.setTooltip ("Hold  :  turn on this, current delayed signal will be repeated infinitely until turn it "
                           "off, when hold is active, you can control loop speed by time, adj, multiplier knob/button");
    revButton.setTooltip ("Rev  :  reversed held signal, so this button is only work when hold is active");
}

Zentavo_PmDelayPanel::~Zentavo_PmDelayPanel()
{
    // Bindings first: a parameter change must not reach a page being taken apart.
    buttonAttachments.clear();

    // Drops the clear button's callback so that a click during teardown reaches nothing.
    clearButton.onClick = nullptr;

    // Matches the addListener calls in the constructor, one for each knob.
    for (int i : { (int) knobTimeA, (int) knobAdjust, (int) knobTimeB })
        knobs[i].fxKnob.removeListener (this);

    // Detaches the shared looks from the buttons and captions before those components and the
    // looks are released.
    for (auto* b : { &invertButton, &clearButton, &holdButton, &revButton })
        b->setLookAndFeel (nullptr);

    for (auto& caption : captionLabels)
        caption.setLookAndFeel (nullptr);
}

void Zentavo_PmDelayPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int i = 0; i < numKnobs; ++i)
        knobs[i].attachToParameter (state, knobParameterIds[i]);

    multiplierPanel.attachToParameter (state, "pm_timemul");

    volumePanels[0].attachParameters (state, "pm_vola");
    volumePanels[1].attachParameters (state, "pm_volb");
    panPanels[0].attachParameters (state, "pm_pana");
    panPanels[1].attachParameters (state, "pm_panb");

    // Clearing first lets attachParameters run again: the old attachments are destroyed before new
    // ones are made for the same buttons, instead of stacking up.
    buttonAttachments.clear();
    buttonAttachments.push_back (KsParameterBinding::attachButton (state, "pm_hold", holdButton));
    buttonAttachments.push_back (KsParameterBinding::attachButton (state, "pm_rev", revButton));
    buttonAttachments.push_back (KsParameterBinding::attachButton (state, "simpl_fbinv", invertButton));

    modeSwitch.attachToParameter (state, "pm_mode");

    // The bound values can differ from the knobs' earlier ones, so the read-out is refreshed after
    // binding.
    readout.triggerAsyncUpdate();
}

// refreshReadout, sliderValueChanged and valueChanged all request the same merged update, so a
// burst of changes refreshes the read-out once.
void Zentavo_PmDelayPanel::refreshReadout()
{
    readout.triggerAsyncUpdate();
}

void Zentavo_PmDelayPanel::sliderValueChanged (juce::Slider*)
{
    readout.triggerAsyncUpdate();
}

void Zentavo_PmDelayPanel::valueChanged (juce::Value&)
{
    readout.triggerAsyncUpdate();
}

void Zentavo_PmDelayPanel::updateLayout()
{
    recordLocalArea();

    const int W = localArea.getWidth();
    const int H = localArea.getHeight();

    // Splits the width into the delay-time section of width Lw on the left and the feedback
    // section of width R on the right, with the divider path at the boundary.
    const int R = DelayPageLayout::feedbackWidth (W);
    const int Lw = W - R;
    DelayPageLayout::setDivider (divider, Lw, H);

    const int a = cut (0.21f, Lw), g = cut (0.1f, Lw), b = cut (0.12f, Lw);
    const int ly = cut (0.04f, H), lH = cut (0.073f, H);
    const int kH = cut (0.41f, H - lH);
    const int kY = ly + lH + cut (0.07f, kH);
    // Centres the three knob columns of width a and gaps g in Lw: x0 is half the space left over.
    const int x0 = cut (0.5f, Lw - 3 * a - 2 * g);
    const int roH = cut (0.505f, kH);
    const int roY = kY + kH + cut (0.085f, kH);

    // The delay-time caption is inset by a + b on both sides, and jmax keeps its width from going
    // negative on narrow pages.
    captionAreas[0] = { a + b, ly, juce::jmax (0, Lw - 2 * a - 2 * b), lH };

    for (int i = 0; i < 3; ++i)
        knobAreas[i] = { x0 + i * (a + g), kY, a, kH };

    const int span = 3 * a + 2 * g;
    const int n = cut (0.05f, span);
    // The read-out spans the three knob columns, inset by n at each side, below the knobs.
    readoutArea = { x0 + n, roY, juce::jmax (0, span - 2 * n), roH };

    // Bottom row: the mode switch, the multipliers, Hold over Rev.
    const int Z = cut (0.06f, W);
    // rowX falls back to Lw - Z when Lw is less than 2 * Z, which keeps the row's left edge within
    // the section.
    const int rowX = juce::jmin (Z, Lw - Z);
    const int rowW = juce::jmax (0, Lw - 2 * Z);
    const int ya = roY + roH + cut (0.26f, roH);
    const int yb = cut (0.965f, H);
    // If the read-out pushes ya below yb, the row sits at yb with zero height rather than a
    // negative one.
    const int rowY = juce::jmin (ya, yb);
    const int rowH = juce::jmax (0, yb - ya);
    const int c = juce::jmin (rowW, cut (0.185f, rowW));
    const int e = juce::jmin (c, cut (0.1f, c));

    // The mode switch takes the first column of width c, less e, at the left. The multipliers fill
    // the middle between two such columns, and Hold is c - e wide, flush with the row's right end.
    modeArea = { rowX, rowY, c - e, rowH };
    multiplierArea = { rowX + c, rowY, juce::jmax (0, rowW - 2 * c), rowH };
    holdArea = { rowX + rowW - c + e, rowY, c - e, cut (0.5f, rowH) };
    // Rev has the same width directly under Hold, and each of them is half the row high.
    revArea = holdArea.withY (holdArea.getBottom());

    // FEEDBACK: caption, 2 x 2 knobs on two plates, clear and "Inv" beside
    // the caption, a level and a pan strip at each side.
    const int m = cut (0.275f, R);
    captionAreas[1] = { Lw + m, ly, juce::jmax (0, R - 2 * m), lH };

    const int Hf = H - cut (0.15f, H);
    const int fH = cut (0.46f, Hf);
    const int gap = cut (0.035f, Hf);
    const int fW = cut (0.28f, R);
    const int fG = cut (0.03f, R);
    // Centres the two feedback knob columns of width fW and gap fG inside R.
    const int fx0 = Lw + cut (0.5f, R - 2 * fW - fG);
    const int fy = ly + lH + cut (0.07f, kH);
    const int o = cut (0.15f, fW);
    const int cw = cut (1.1f, lH);

    knobAreas[knobFeedbackA] = { fx0, fy, fW, fH };
    knobAreas[knobFeedbackB] = { fx0 + fW + fG, fy, fW, fH };
    // HP and LP sit directly below FB A and FB B, one knob height plus gap lower.
    knobAreas[knobHighPass] = knobAreas[knobFeedbackA].translated (0, fH + gap);
    knobAreas[knobLowPass] = knobAreas[knobFeedbackB].translated (0, fH + gap);

    // Each plate reaches o beyond the knob pair on either side, framing one row of two knobs.
    plateAreas[0] = { fx0 - o, fy, 2 * fW + fG + 2 * o, fH };
    plateAreas[1] = plateAreas[0].translated (0, fH + gap);

    // Clear sits 2 pixels right of the feedback caption; Inv sits left of it, with a gap of cut
    // (0.3f, cw).
    clearArea = { captionAreas[1].getRight() + 2, ly, cw, lH };
    invertArea = { captionAreas[1].getX() - cut (0.3f, cw) - cw, ly, cw, lH };

    const auto& plate = plateAreas[0];
    // p is the free space between the section's left edge and the first plate, and the level strip
    // is placed in it with margins q.
    const int p = juce::jmax (0, plate.getX() - Lw);
    const int q = cut (0.21f, p);
    const int top1 = fy - cut (0.01f, H);
    const int bottom1 = fy + fH + cut (0.08f, H);
    const int d = bottom1 - top1;
    // The strip sits one pixel inside top1 to bottom1 at both ends, and if that span is 2 or less
    // its height is 0.
    volumeAreas[0] = { juce::jmin (plate.getX(), Lw) + q, juce::jmin (top1, bottom1) + 1, juce::jmax (0, p - 2 * q),
                       d > 2 ? d - 2 : 0 };
    // Shifting by plate.getRight() - Lw puts strip B to the right of the plates at the offset
    // strip A has from Lw.
    volumeAreas[1] = volumeAreas[0].translated (plate.getRight() - Lw, 0);

    for (int i = 0; i < 2; ++i)
    {
        const auto& v = volumeAreas[i];
        // Each pan strip starts a tenth of its level strip's height below that strip and is 0.69
        // of that height.
        panAreas[i] = { v.getX(), v.getBottom() + cut (0.1f, v.getHeight()), v.getWidth(), cut (0.69f, v.getHeight()) };
    }
}

void Zentavo_PmDelayPanel::resized()
{
    // The layout is recomputed before bounds are applied, so every child gets rectangles for the
    // current size.
    updateLayout();

    readout.setBounds (readoutArea);
    modeSwitch.setBounds (modeArea);

    for (int i = 0; i < numKnobs; ++i)
        knobs[i].setBounds (knobAreas[i]);

    captionLabels[0].setBounds (captionAreas[0]);
    captionLabels[1].setBounds (captionAreas[1]);
    clearButton.setBounds (clearArea);
    multiplierPanel.setBounds (multiplierArea);

    for (int i = 0; i < 2; ++i)
        volumePanels[i].setBounds (volumeAreas[i]);

    for (int i = 0; i < 2; ++i)
        panPanels[i].setBounds (panAreas[i]);

    holdButton.setBounds (holdArea);
    revButton.setBounds (revArea);
    invertButton.setBounds (invertArea);
}

void Zentavo_PmDelayPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (3));

    // The divider and the plates both take their colours from palette entry 3, the background
    // entry, through times with different factors.
    g.setColour (times (palette->getColour (3), 0.86956525f));
    g.fillPath (divider);

    g.setColour (times (palette->getColour (3), 0.913242f));

    // Plates are drawn last, over the background and divider, with a 4-pixel corner radius.
    for (const auto& plate : plateAreas)
        g.fillRoundedRectangle (plate.toFloat(), 4.0f);
}
