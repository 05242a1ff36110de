/*
 * Paints the label background, then the info icon inset 1 pixel in the text colour at alpha 204,
 * whatever the label's text.
 */
#include "lookandfeel/KsCLAF_InfoSvgLabel.h"

#include "lookandfeel/KsIconPaths.h"
#include "lookandfeel/KsLookDrawing.h"

void KsCLAF_InfoSvgLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    g.setColour (label.findColour (juce::Label::textColourId).withAlpha ((juce::uint8) 204));
    KsIconPaths::drawIcon (g, KsIcon::info, KsLookDrawing::insetBounds (label, 1).toFloat());
}
