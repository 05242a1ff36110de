/*
 * Draws the tooltip line over its background colour, with text inset one pixel at alpha 204.
 */
#include "lookandfeel/KsCLAF_TooltipLabel.h"

#include "lookandfeel/KsLookDrawing.h"

void KsCLAF_TooltipLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // The point height is rounded to a whole number; for example, a height of 22 gives 17.6, which
    // becomes 18.
    g.setFont (KsLookDrawing::fontAtPointHeight ("Medium", (float) juce::roundToInt (0.8f * (float) label.getHeight())));
    g.setColour (label.findColour (juce::Label::textColourId).withAlpha ((juce::uint8) 204));
    // Squeezes long text to a tenth of its width before shortening it.
    g.drawFittedText (label.getText(), KsLookDrawing::insetBounds (label, 1), label.getJustificationType(), 1, 0.1f);
}

juce::Font KsCLAF_TooltipLabel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}
