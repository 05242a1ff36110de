/*
 * Draws the master-lock toggle entirely in the background pass: a closed or open padlock filling
 * the button in the on or off text colour, plus a light 1-pixel border while highlighted. The text
 * pass draws nothing.
 */
#include "lookandfeel/KsCLAF_LockButton.h"

#include "lookandfeel/KsIconPaths.h"

void KsCLAF_LockButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool)
{
    const auto on = button.getToggleState();

    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    g.setColour (button.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    // The icon fills the full local bounds with no inset, unlike the label icons.
    KsIconPaths::drawIcon (g, on ? KsIcon::lockOn : KsIcon::lockOff, button.getLocalBounds().toFloat());

    if (shouldDrawButtonAsHighlighted)
    {
        // The hover border uses a fixed light grey, independent of the button's colours.
        g.setColour (juce::Colour (0xffcccccc));
        g.drawRect (button.getLocalBounds(), 1);
    }
}

// Drawing nothing here keeps the button's text from ever appearing over the padlock.
void KsCLAF_LockButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
