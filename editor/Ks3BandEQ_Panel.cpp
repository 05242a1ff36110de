/*
 * Builds the three-band EQ panel from the shared palette. The constructor creates a gain knob and
 * a frequency knob for each band, plus the band labels, the title and a power button that toggles.
 * attachParameters binds the knobs and the power button to the processor state by parameter id,
 * then matches knob enablement to the button. resized calls updateLayout, which derives every
 * rectangle from the panel's width and height, and then places the children. paint fills the
 * background and draws the rounded columns that updateLayout left in columnBackgrounds, so no
 * columns appear before the first layout.
 */
#include "editor/Ks3BandEQ_Panel.h"

#include "lookandfeel/KsColourMath.h"
#include "lookandfeel/KsParameterBinding.h"

namespace
{
    // Scales size by fraction and truncates toward zero. For example, truncated (200, 0.138f)
    // gives 27 from 27.6, and truncated (-9, 0.5f) gives -4. Every layout value in this file
    // passes through it.
    int truncated (int size, float fraction) noexcept
    {
        return (int) ((float) size * fraction);
    }

    // Indexed by band, from 0 for low to 2 for high. Each of the four arrays needs numBands
    // entries, because the loops below index them by band with no bounds check.
    const char* const gainTooltips[] = { "Low Gain : Sets the gain for low band", "Mid Gain : Sets the gain for mid band",
                                         "High Gain : Sets the gain for high band" };
    const char* const freqTooltips[] = { "Low Freq : Adjusts the cutoff frequency for low band",
                                         "Mid Freq : Adjusts the cutoff frequency for mid band",
                                         "High Freq : Adjusts the cutoff frequency for high band" };
    // Ids that attachParameters looks up in the state it is given. Gain and frequency ids are
    // paired by band index.
    const char* const gainIds[] = { "eq_low_gain", "eq_mid_gain", "eq_high_gain" };
    const char* const freqIds[] = { "eq_low_freq", "eq_mid_freq", "eq_high_freq" };
}

Ks3BandEQ_Panel::Ks3BandEQ_Panel()
{
    const auto c3 = palette->getColour (3);
    const auto c10 = palette->getColour (10);

    // Common styling for every knob: adds it as a visible child, names its inner slider and sets
    // its section and text box colours. It captures c10 by reference, so it is valid only while
    // the constructor runs.
    const auto styleKnob = [&] (KsModulatableKnob& knob, const char* name)
    {
        addAndMakeVisible (knob);
        knob.fxKnob.setName (name);
        knob.setSectionColours (c10, palette->getColour (20), palette->getColour (25));
        knob.fxKnob.setColour (juce::Slider::textBoxTextColourId,
                               KsColourMath::towardsWhite (palette->getColour (1), 0.8f));
    };

    for (int b = 0; b < numBands; ++b)
    {
        // All three frequency knobs share one name, and all three gain knobs share another.
        styleKnob (freqKnobs[b], "Freq_bi");
        styleKnob (gainKnobs[b], "Gain_bi");
    }

    for (int b = 0; b < numBands; ++b)
    {
        freqKnobs[b].fxKnob.setTooltip (freqTooltips[b]);
        gainKnobs[b].fxKnob.setTooltip (gainTooltips[b]);
    }

    // The power button, the band labels and the title borrow shared look-and-feel objects, which
    // is why the destructor sets each of them back to nullptr.
    powerButton.setLookAndFeel (&powerLook.get());
    powerButton.setTooltip ("3Band EQ on/off");
    powerButton.setClickingTogglesState (true);
    powerButton.setColour (juce::TextButton::buttonColourId, c3);
    powerButton.setColour (juce::TextButton::buttonOnColourId, KsColourMath::scaledBy (c3, 0.58823526f));
    powerButton.setColour (juce::TextButton::textColourOffId, KsColourMath::scaledBy (c3, 0.5263158f));
    powerButton.setColour (juce::TextButton::textColourOnId, palette->getColour (0));
    addAndMakeVisible (powerButton);
    // Keeps the six knobs enabled only while the power button is on.
    powerButton.onClick = [this] { updateKnobEnablement(); };

    for (int b = 0; b < numBands; ++b)
    {
        auto& label = bandLabels[b];
        addAndMakeVisible (label);
        label.setText (bandNames[b], juce::dontSendNotification);
        label.setEditable (false, false, false);
        label.setLookAndFeel (&eqLabelLook.get());
        label.setJustificationType (juce::Justification::centred);
        label.setOpaque (true);
        label.setColour (juce::Label::textColourId, KsColourMath::scaledBy (c3, 0.5555556f));
        label.setColour (juce::Label::backgroundColourId, c3);
    }

    addAndMakeVisible (title);
    title.setEditable (false, false, false);
    title.setLookAndFeel (&panelLabelLook.get());
    title.setText ("EQ", juce::dontSendNotification);
    title.setJustificationType (juce::Justification::centred);
    title.setColour (juce::Label::textColourId, palette->getColour (13));
    title.setColour (juce::Label::backgroundColourId, c3);
    title.setOpaque (true);

    // Opaque because paint fills the whole area. Buffering to an image keeps the painted panel
    // between repaints.
    setOpaque (true);
    setBufferedToImage (true);
}

Ks3BandEQ_Panel::~Ks3BandEQ_Panel()
{
    // The attachments are destroyed first, while the button they are bound to still exists.
    buttonAttachments.clear();
    powerButton.setLookAndFeel (nullptr);

    for (auto& label : bandLabels)
        label.setLookAndFeel (nullptr);

    title.setLookAndFeel (nullptr);
}

// May be called more than once. The old button attachment is dropped before the new one is made,
// so only one ever binds the power button. The call ends with updateKnobEnablement, so the knobs
// match the button once the binding is in place.
void Ks3BandEQ_Panel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int b = 0; b < numBands; ++b)
    {
        gainKnobs[b].attachToParameter (state, gainIds[b]);
        freqKnobs[b].attachToParameter (state, freqIds[b]);
    }

    buttonAttachments.clear();
    buttonAttachments.push_back (KsParameterBinding::attachButton (state, "eq_onoff", powerButton));

    updateKnobEnablement();
}

void Ks3BandEQ_Panel::updateKnobEnablement()
{
    const bool on = powerButton.getToggleState();

    for (int b = 0; b < numBands; ++b)
    {
        freqKnobs[b].setEnabled (on);
        gainKnobs[b].setEnabled (on);
    }
}

// Worked example for W 300 and H 200: hT = 27 - 4 = 23. The title sits at x 97, width 106, and y 4
// + 2 = 6. The power button is 15 by 15 at x 97 - 4 - 23 = 70, y 10. The label row is at y 33 with
// height 21, and the knob area runs from y 58 to 194 at x 15, width 270.
void Ks3BandEQ_Panel::updateLayout()
{
    recordLocalArea();

    const int W = getWidth();
    const int H = getHeight();

    // Title and the power button left of it.
    const int hT = juce::jmax (0, truncated (H, 0.138f) - truncated (H, 0.02f));
    const int tx = truncated (W, 0.325f);
    // The jmin and jmax guards keep the y and width valid on very small panels, where the
    // truncated fractions could cross or go negative.
    titleArea = { tx, juce::jmin (truncated (H, 0.02f), truncated (H, 0.138f)), juce::jmax (0, W - 2 * tx), hT };
    titleArea.setY (titleArea.getY() + truncated (hT, 0.12f));

    const int r = truncated (W, 0.015f);
    const int side = juce::jmax (0, hT - 2 * r);
    // The button is offset by hT but is only side wide, so it ends r * 2 pixels short of the gap
    // before the title.
    powerArea = { titleArea.getX() - juce::jmax (1, truncated (W, 0.016f)) - hT, titleArea.getY() + r, side, side };

    labelRow = { 1, titleArea.getY() + hT + juce::jmax (1, truncated (H, 0.023f)), juce::jmax (0, W - 2),
                 truncated (H, 0.107f) };

    {
        const int x = truncated (W, 0.05f);
        const int top = labelRow.getBottom() + juce::jmax (1, truncated (H, 0.02f));
        const int bottom = truncated (H, 0.97f);
        knobArea = { x, juce::jmin (top, bottom), juce::jmax (0, W - 2 * x), juce::jmax (0, bottom - top) };
    }

    // Continuing the example: kw 86, kh 94, gx 9, and spare = 270 - 258 - 18 = -6. A negative
    // spare moves the row left of knobArea, so x0 = 15 - 3 = 12, and the columns start at x 12,
    // 107 and 202.
    const int kw = truncated (knobArea.getWidth(), 0.32f);
    const int kh = truncated (kw, 1.1f);
    const int gx = juce::jmax (1, truncated (W, 0.03f));
    const int spare = knobArea.getWidth() - 3 * kw - 2 * gx;
    const int half = truncated (knobArea.getHeight(), 0.5f);
    const int x0 = knobArea.getX() + truncated (spare, 0.5f);

    const int labelWidth = truncated (labelRow.getWidth(), 0.2f);
    const int backgroundBottom = truncated (H, 0.92f);

    for (int i = 0; i < numBands; ++i)
    {
        const int x = x0 + i * (kw + gx);
        // Each gain knob is centred on the upper half of knobArea, and each frequency knob on the
        // lower half raised by a fifth of its height. In the example this puts them at y 45 and
        // 95.
        gainAreas[i] = { x, knobArea.getY() + half / 2 - kh / 2, kw, kh };
        freqAreas[i] = { x, knobArea.getY() + half + half / 2 - kh / 2 - truncated (kh, 0.2f), kw, kh };

        // Each band label is centred on its column, 20% of the row wide. In the example that is 59
        // wide, centred at x 55, so it starts at x 25.5.
        const float centre = (float) (x + kw / 2);
        bandLabelAreas[i] = { centre - (float) labelWidth * 0.5f, (float) labelRow.getY(), (float) labelWidth,
                              (float) labelRow.getHeight() };
    }

    // Cleared because updateLayout runs on every resize, and the list must hold only the current
    // three columns.
    columnBackgrounds.clear();
    // Halfway between the bottom of the label row and the top of the first gain knob. In the
    // example that is 54 + truncated (-9, 0.5f) = 50, so the columns run from y 50 down to 184.
    const int yc = labelRow.getBottom() + truncated (gainAreas[0].getY() - labelRow.getBottom(), 0.5f);

    for (int i = 0; i < numBands; ++i)
        columnBackgrounds.add ({ gainAreas[i].getX(), juce::jmin (yc, backgroundBottom), kw,
                                 juce::jmax (0, backgroundBottom - yc) });
}

void Ks3BandEQ_Panel::resized()
{
    // Layout runs first because every bound below is read from the rectangles it has just filled.
    updateLayout();

    title.setBounds (titleArea);
    powerButton.setBounds (powerArea);

    for (int i = 0; i < numBands; ++i)
    {
        gainKnobs[i].setBounds (gainAreas[i]);
        freqKnobs[i].setBounds (freqAreas[i]);

        const auto& a = bandLabelAreas[i];
        // Band label areas are kept as floats because of the half-pixel centring, and are rounded
        // here.
        bandLabels[i].setBounds (juce::roundToInt (a.getX()), juce::roundToInt (a.getY()),
                                 juce::roundToInt (a.getWidth()), juce::roundToInt (a.getHeight()));
    }
}

void Ks3BandEQ_Panel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (3));
    g.setColour (palette->getColour (10));

    // Each column is filled with a corner radius of 4 over the background.
    for (const auto& r : columnBackgrounds)
        g.fillRoundedRectangle (r.toFloat(), 4.0f);
}
