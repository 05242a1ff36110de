/*
 * Draws the section power button wholly in drawButtonBackground: a fill, the power icon in the on
 * or off text colour by toggle state, and a grey one-pixel frame while highlighted; drawButtonText
 * is empty, so no caption shows.
 */
#include "lookandfeel/KsCLAF_PowerButton2.h"

#include "lookandfeel/KsIconPaths.h"

void KsCLAF_PowerButton2::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();

    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    // Inset is 8% of the height, at least 1 px: a 25-high button gives 2, and the icon shrinks by
    // another 1% of the inner height.
    const auto inset = juce::jmax (1.0f, 0.08f * h);
    const auto innerHeight = juce::jmax (0.0f, h - 2.0f * inset);
    const auto innerWidth = juce::jmax (0.0f, w - 2.0f * inset);

    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId));
    KsIconPaths::drawIcon (g, KsIcon::power,
                           { inset + 0.01f * innerHeight, inset + 0.01f * innerHeight,
                             innerWidth - 0.02f * innerHeight, innerHeight - 0.02f * innerHeight });

    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour (juce::Colour (0xffaaaaaa));
        g.drawRect (button.getLocalBounds(), 1);
    }
}

void KsCLAF_PowerButton2::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
