/*
 * Draws the sidechain toggle wholly in drawButtonBackground: a fill, the plug icon in the toggle
 * state's text colour, and a darker one-pixel frame while highlighted; drawButtonText is empty.
 */
#include "lookandfeel/KsCLAF_ScButton.h"

#include "lookandfeel/KsIconPaths.h"

void KsCLAF_ScButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool shouldDrawButtonAsHighlighted, bool)
{
    const auto bounds = button.getLocalBounds().toFloat();
    // Inset is 8% of the height, at least 1 px, then 1% of what is left: a 25-high button gives 2,
    // then 0.21.
    const auto inset = juce::jmax (1.0f, 0.08f * bounds.getHeight());
    auto area = bounds.reduced (inset);
    area = area.reduced (0.01f * area.getHeight());

    const auto buttonColour = button.findColour (juce::TextButton::buttonColourId);
    g.fillAll (buttonColour);

    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId));
    KsIconPaths::drawIcon (g, KsIcon::sidechain, area);

    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour (buttonColour.darker (0.5f));
        g.drawRect (bounds, 1.0f);
    }
}

void KsCLAF_ScButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
