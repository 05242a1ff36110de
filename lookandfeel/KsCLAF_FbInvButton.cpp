/*
 * Draws the feedback-invert toggle as a rounded outline set 1 pixel inside the button, on a flat
 * fill. While the toggle is on, the outline takes the on colour and the inside gets a faint tint.
 * The caption is fixed to "Inv" and coloured by the toggle state.
 */
#include "lookandfeel/KsCLAF_FbInvButton.h"

#include "lookandfeel/KsLookDrawing.h"

void KsCLAF_FbInvButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool, bool)
{
    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    const auto on = button.getToggleState();
    const auto frame = KsLookDrawing::insetBounds (button, 1).toFloat();

    // When off, the frame uses the off text colour, so the outline matches the caption.
    g.setColour (button.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::textColourOffId));
    g.drawRoundedRectangle (frame, 2.0f, 1.0f);

    if (on)
    {
        // Alpha 25 of 255 keeps the on-state fill a faint wash under the caption.
        g.setColour (button.findColour (juce::TextButton::textColourOnId).withAlpha ((juce::uint8) 25));
        g.fillRoundedRectangle (frame, 2.0f);
    }
}

void KsCLAF_FbInvButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId));
    g.setFont (KsLookDrawing::font ("SemiBold", 0.75f * (float) button.getHeight()));
    // The button's own text is ignored; the caption is always "Inv".
    g.drawFittedText ("Inv", button.getLocalBounds(), juce::Justification::centred, 1, 0.5f);
}
