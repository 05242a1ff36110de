/*
 * Paints the delay-mode selector buttons as flat blocks whose fill and caption colour come from
 * the toggle state. The highlight and down flags passed in are ignored. Hover is read from the
 * button itself and only lightens an unselected caption.
 */
#include "lookandfeel/KsCLAF_DelayModeButton.h"

#include "lookandfeel/KsLookDrawing.h"

void KsCLAF_DelayModeButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool, bool)
{
    // The fill depends on the toggle state alone, so pressing does not change it.
    g.fillAll (button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                          : juce::TextButton::buttonColourId));
}

void KsCLAF_DelayModeButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    auto colour = button.findColour (juce::TextButton::textColourOffId);

    // A selected button keeps its on colour even while hovered, so only unselected captions
    // brighten by 0.3 under the pointer.
    if (button.getToggleState())
        colour = button.findColour (juce::TextButton::textColourOnId);
    else if (button.isOver())
        colour = colour.brighter (0.3f);

    g.setColour (colour);
    g.setFont (KsLookDrawing::font ("SemiBold", 0.525f * (float) button.getHeight()));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1, 0.3f);
}
