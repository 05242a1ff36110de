/*
 * Fills the label's background and draws its text centred on one line in "SemiBold" at 80% of the
 * label height, compressing down to half width.
 */
#include "lookandfeel/KsCLAF_PanelLabel.h"

#include "lookandfeel/KsLookDrawing.h"

void KsCLAF_PanelLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    g.setFont (KsLookDrawing::font ("SemiBold", 0.8f * (float) label.getHeight()));
    g.setColour (label.findColour (juce::Label::textColourId));
    g.drawFittedText (label.getText(), label.getLocalBounds(), juce::Justification::centred, 1, 0.5f);
}
