/*
 * Paints the label's background, then its text in the "Logo" face at 85% of the label height,
 * fitted to one line with the label's own justification.
 */
#include "lookandfeel/KsCLAF_LogoLabel.h"

#include "lookandfeel/KsLookDrawing.h"

void KsCLAF_LogoLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (KsLookDrawing::font ("Logo", 0.85f * (float) label.getHeight()));
    g.drawFittedText (label.getText(), label.getLocalBounds(), label.getJustificationType(), 1, 0.5f);
}
