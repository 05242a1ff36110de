/*
 * Draws the overwrite-preset call-out buttons as flat colour blocks. The fill comes from the down
 * flag and is darkened by hover. The caption sits in an inset area sized from the button's height
 * and switches to the on text colour while the button is held.
 */
#include "lookandfeel/KsCLAF_FlatButton.h"

#include "lookandfeel/KsLookDrawing.h"

#include <cmath>

void KsCLAF_FlatButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The on colour here signals pressing, not a toggle state, and the darkening for hover applies
    // to whichever colour was chosen.
    auto colour = button.findColour (shouldDrawButtonAsDown ? juce::TextButton::buttonOnColourId
                                                            : juce::TextButton::buttonColourId);
    if (shouldDrawButtonAsHighlighted)
        colour = colour.darker (0.3f);

    g.fillAll (colour);
}

void KsCLAF_FlatButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool,
                                        bool shouldDrawButtonAsDown)
{
    // The inset is a tenth of the height rounded down, so a 30-pixel button gets 3 and a 9-pixel
    // button gets 0.
    const auto inset = (int) std::floor (0.1f * (float) button.getHeight());
    const auto area = KsLookDrawing::insetBounds (button, inset);
    // Also asking the button whether it is down keeps the text in its pressed colour when only the
    // button's own state reports the press.
    const auto heldDown = shouldDrawButtonAsDown || button.isDown();

    g.setColour (button.findColour (heldDown ? juce::TextButton::textColourOnId
                                             : juce::TextButton::textColourOffId));
    // The font follows the inset area rather than the whole button, so the text shrinks together
    // with the margin.
    g.setFont (KsLookDrawing::fontAtPointHeight ("SemiBold", 0.7f * (float) area.getHeight()));
    g.drawFittedText (button.getButtonText(), area, juce::Justification::centred, 1, 0.3f);
}
