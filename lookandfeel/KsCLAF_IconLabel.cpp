/*
 * Paints the label background and, only when the text is exactly "Tape", the tape icon inset 1
 * pixel in the text colour; the text itself is never drawn.
 */
#include "lookandfeel/KsCLAF_IconLabel.h"

#include "lookandfeel/KsIconPaths.h"
#include "lookandfeel/KsLookDrawing.h"

void KsCLAF_IconLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    g.setColour (label.findColour (juce::Label::textColourId));

    if (label.getText() == "Tape")
        KsIconPaths::drawIcon (g, KsIcon::tape,
                               KsLookDrawing::insetBounds (label, 1).toFloat());
}
