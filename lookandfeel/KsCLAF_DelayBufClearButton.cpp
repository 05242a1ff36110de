/*
 * Draws the buffer-clear button as a flat fill of its buttonColourId, with a 1-pixel darker frame
 * while hovered. Instead of text it draws the eraser icon, inset by a tenth of the width on every
 * side.
 */
#include "lookandfeel/KsCLAF_DelayBufClearButton.h"

#include "lookandfeel/KsIconPaths.h"

void KsCLAF_DelayBufClearButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                       bool shouldDrawButtonAsHighlighted, bool)
{
    const auto buttonColour = button.findColour (juce::TextButton::buttonColourId);
    g.fillAll (buttonColour);

    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour (buttonColour.darker (0.7f));
        g.drawRect (button.getLocalBounds().toFloat(), 1.0f);
    }
}

void KsCLAF_DelayBufClearButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool,
                                                 bool shouldDrawButtonAsDown)
{
    // The button counts as pressed when either the framework's flag or isDown says so, which
    // selects the on-text colour.
    const auto heldDown = shouldDrawButtonAsDown || button.isDown();
    g.setColour (button.findColour (heldDown ? juce::TextButton::textColourOnId
                                             : juce::TextButton::textColourOffId));

    const auto bounds = button.getLocalBounds().toFloat();
    KsIconPaths::drawIcon (g, KsIcon::bufferClear, bounds.reduced (0.1f * bounds.getWidth()));
}
