/*
 * Draws a section caption as one line of bold text at 95% of the label height, in the label's text
 * colour and justification, over its background colour.
 */
#include "lookandfeel/KsCLAF_DelayModeSecLabel.h"

#include "lookandfeel/KsLookDrawing.h"

void KsCLAF_DelayModeSecLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (KsLookDrawing::font ("Bold", 0.95f * (float) label.getHeight()));
    g.drawFittedText (label.getText(), label.getLocalBounds(), label.getJustificationType(), 1, 0.5f);
}
