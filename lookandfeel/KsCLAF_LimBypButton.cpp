/*
 * Draws Limit- and Bypass-style toggles as a solid face. The face takes the on colour when toggled
 * and gets a 2-pixel darker border while highlighted. The caption is coloured by the toggle state
 * and fitted into the button inset by 1 pixel.
 */
#include "lookandfeel/KsCLAF_LimBypButton.h"

#include "lookandfeel/KsLookDrawing.h"

void KsCLAF_LimBypButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool shouldDrawButtonAsHighlighted, bool)
{
    // The whole area is first filled with the off colour; the face then covers the same bounds in
    // the colour for the current state.
    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    const auto face = button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                                 : juce::TextButton::buttonColourId);
    const auto bounds = button.getLocalBounds();

    g.setColour (face);
    g.fillRect (bounds);

    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour (face.darker (0.5f));
        // The border is drawn inside the bounds, so it eats 2 pixels of the face rather than
        // growing the button.
        g.drawRect (bounds, 2);
    }
}

void KsCLAF_LimBypButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId));
    // The font height uses the height less the 2 pixels the 1-pixel inset removes, so a 22-pixel
    // button gets a 14-point font.
    g.setFont (KsLookDrawing::fontAtPointHeight ("SemiBold", 0.7f * (float) (button.getHeight() - 2)));
    g.drawFittedText (button.getButtonText(), KsLookDrawing::insetBounds (button, 1), juce::Justification::centred,
                      1, 0.5f);
}
