/*
 * Fills the label background and draws its text in "SemiBold" at 80% of the label height, centred
 * on one line whatever the label's justification.
 */
#include "lookandfeel/KsCLAF_SecLabel2.h"

#include "lookandfeel/KsLookDrawing.h"

void KsCLAF_SecLabel2::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    g.setFont (KsLookDrawing::font ("SemiBold", 0.8f * (float) label.getHeight()));
    g.setColour (label.findColour (juce::Label::textColourId));
    g.drawFittedText (label.getText(), label.getLocalBounds(), juce::Justification::centred, 1, 0.5f);
}
