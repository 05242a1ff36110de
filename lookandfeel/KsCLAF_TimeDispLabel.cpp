/*
 * Draws a delay-time read-out as its text alone, with no background, in SemiBold at 0.95 of the
 * label's height, on one line.
 */
#include "lookandfeel/KsCLAF_TimeDispLabel.h"

#include "lookandfeel/KsLookDrawing.h"

void KsCLAF_TimeDispLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (KsLookDrawing::font ("SemiBold", 0.95f * (float) label.getHeight()));
    g.drawFittedText (label.getText(), label.getLocalBounds(), label.getJustificationType(), 1, 0.5f);
}
