/*
 * Builds the amp/pan section: two modulatable knobs and a title label. Each knob takes its name,
 * tooltip and parameter ID by index from three parallel arrays. updateLayout derives the title and
 * knob rectangles and the side-edge path from fractions of the panel size, and resized applies
 * them. For W = 100 and H = 300 the title gets (11, 8, 78, 30), volume (11, 59, 78, 107) and pan
 * (11, 176, 78, 107).
 */
#include "editor/Zentavo_AmpPanPanel.h"

#include "lookandfeel/KsColourMath.h"

namespace
{
    // Truncates toward zero: 100 × 0.115 = 11.5 gives 11.
    int truncated (int size, float fraction) noexcept
    {
        return (int) ((float) size * fraction);
    }

    // The three arrays are indexed by KnobIndex, so their order must stay volume, then pan.
    const char* const knobNames[] = { "AmpVol", "Pan" };
    const char* const knobTooltips[] = { "Vol: Sets the amp level", "Pan: Controls the pan position" };
    const char* const knobIds[] = { "amp_vol", "amp_pan" };
}

Zentavo_AmpPanPanel::Zentavo_AmpPanPanel()
{
    const auto c7 = palette->getColour (7);

    for (int i = 0; i < numKnobs; ++i)
    {
        auto& knob = knobs[i];
        addAndMakeVisible (knob);
        knob.setSectionColours (c7, palette->getColour (20), palette->getColour (25));
        knob.fxKnob.setName (knobNames[i]);
    }

    for (int i = 0; i < numKnobs; ++i)
        knobs[i].fxKnob.setTooltip (knobTooltips[i]);

    addAndMakeVisible (title);
    title.setText ("AMP", juce::dontSendNotification);
    title.setLookAndFeel (&panelLabelLook.get());
    title.setEditable (false, false, false);
    // Clicks on the title pass through to what lies beneath.
    title.setInterceptsMouseClicks (false, false);
    title.setJustificationType (juce::Justification::centred);
    title.setColour (juce::Label::textColourId, KsColourMath::scaledBy (c7, 0.5263158f));
    title.setColour (juce::Label::backgroundColourId, c7);

    // paint fills the whole panel, so opaque is accurate.
    setOpaque (true);
}

Zentavo_AmpPanPanel::~Zentavo_AmpPanPanel()
{
    // The shared look is detached from the title before the members are destroyed.
    title.setLookAndFeel (nullptr);
}

void Zentavo_AmpPanPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int i = 0; i < numKnobs; ++i)
        knobs[i].attachToParameter (state, knobIds[i]);
}

void Zentavo_AmpPanPanel::updateLayout()
{
    recordLocalArea();

    const int W = getWidth();
    const int H = getHeight();

    edgePath.clear();
    edgePath.addLineSegment ({ 0.0f, 0.0f, 0.0f, (float) H }, 1.0f);
    edgePath.addLineSegment ({ (float) W, 0.0f, (float) W, (float) H }, 1.0f);

    const int t = truncated (W, 0.115f);
    const juce::Rectangle<int> inner (t, 1, juce::jmax (0, W - 2 * t), juce::jmax (0, H - 2));

    // For inner height 298 the title strip takes 37 px; the 7 px taken from its top leaves a 30 px
    // label.
    const int lh = juce::jmin (inner.getHeight(), truncated (inner.getHeight(), 0.125f));
    titleArea = inner.withHeight (lh);
    titleArea.removeFromTop (juce::jmin (lh, truncated (lh, 0.19f)));

    const juce::Rectangle<int> rest (inner.getX(), inner.getY() + lh, inner.getWidth(), inner.getHeight() - lh);
    // Each knob is 41% of the remaining height: 261 → 107, set 21 px down, with the pan knob 117
    // px below the volume knob.
    const int k = truncated (rest.getHeight(), 0.41f);

    const juce::Rectangle<int> volume (inner.getX(), rest.getY() + truncated (k, 0.2f), inner.getWidth(), k);
    const auto pan = volume.translated (0, k + truncated (k, 0.1f));

    knobAreas.clear();
    knobAreas.add (volume);
    knobAreas.add (pan);
}

void Zentavo_AmpPanPanel::resized()
{
    updateLayout();

    for (int i = 0; i < numKnobs; ++i)
        knobs[i].setBounds (i < knobAreas.getNumRectangles() ? knobAreas.getRectangle (i) : juce::Rectangle<int>());

    title.setBounds (titleArea);
}

void Zentavo_AmpPanPanel::paint (juce::Graphics& g)
{
    const auto c7 = palette->getColour (7);
    g.fillAll (c7);
    g.setColour (KsColourMath::scaledBy (c7, 0.7407407f));
    g.fillPath (edgePath);
}
