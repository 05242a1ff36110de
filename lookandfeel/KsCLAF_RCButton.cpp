/*
 * Draws the dice button: the background fills with the button colour and gains a one-pixel
 * on-colour frame while highlighted, and the text step ignores the caption and draws the randomise
 * icon in the held-down or normal text colour.
 */
#include "lookandfeel/KsCLAF_RCButton.h"

#include "lookandfeel/KsIconPaths.h"

void KsCLAF_RCButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool shouldDrawButtonAsHighlighted, bool)
{
    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId));
        g.drawRect (button.getLocalBounds(), 1);
    }
}

void KsCLAF_RCButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool shouldDrawButtonAsDown)
{
    // A 20x30 button gives an icon area of 18x28 at (1,1).
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const auto heldDown = shouldDrawButtonAsDown || button.isDown();

    g.setColour (button.findColour (heldDown ? juce::TextButton::textColourOnId
                                             : juce::TextButton::textColourOffId));

    // Both insets follow the width, so a tall button keeps the die near its top.
    KsIconPaths::drawIcon (g, KsIcon::randomise, { 0.05f * w, 0.05f * w, w - 0.1f * w, h - 0.1f * w });
}
