/*
 * Lays out the bottom strip with a static function that depends only on the size, so it can be
 * checked without a component. For 950 × 40: t = 7, side = 26, icon {7, 7, 26, 26} and tooltip
 * {51, 7, 646, 26}.
 */
#include "editor/Zentavo_BottomPanel.h"

namespace
{
    int part (float fraction, int length) noexcept
    {
        // Negative products clamp to 0.
        return juce::jmax (0, (int) ((float) length * fraction));
    }
}

Zentavo_BottomPanel::Layout Zentavo_BottomPanel::computeLayout (int width, int height) noexcept
{
    // Negative sizes count as 0, which leaves every rectangle empty.
    const int W = juce::jmax (0, width);
    const int H = juce::jmax (0, height);
    Layout l;

    const int t = part (0.18f, H);
    const int side = juce::jmax (0, H - 2 * t);
    l.icon = { t, t, side, side };
    // The tooltip starts 70% of the icon's side to the right of the icon and is 68% of the panel
    // width wide.
    l.tooltip = { l.icon.getRight() + part (0.7f, side), t, part (0.68f, W), side };
    return l;
}

Zentavo_BottomPanel::Zentavo_BottomPanel()
{
    const auto background = palette->getColour (5);
    const auto text = palette->getColour (3);

    infoIcon.setEditable (false, false, false);
    infoIcon.setWantsKeyboardFocus (false);
    infoIcon.setOpaque (true);
    infoIcon.setLookAndFeel (&infoLook.get());
    infoIcon.setColour (juce::Label::backgroundColourId, background);
    infoIcon.setColour (juce::Label::textColourId, text);
    addAndMakeVisible (infoIcon);

    tooltipLine.setJustificationType (juce::Justification::centredLeft);
    tooltipLine.setOpaque (true);
    tooltipLine.setLookAndFeel (&tooltipLook.get());
    tooltipLine.setColour (juce::Label::backgroundColourId, background);
    tooltipLine.setColour (juce::Label::textColourId, text.darker (0.05f));
    addAndMakeVisible (tooltipLine);

    setOpaque (true);
}

Zentavo_BottomPanel::~Zentavo_BottomPanel() = default;

void Zentavo_BottomPanel::updateLayout()
{
    recordLocalArea();
    // The stored layout is what resized applies to the two children.
    layout = computeLayout (getWidth(), getHeight());
}

void Zentavo_BottomPanel::resized()
{
    updateLayout();
    infoIcon.setBounds (layout.icon);
    tooltipLine.setBounds (layout.tooltip);
}

void Zentavo_BottomPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (5));
}
