/*
 * Paints the delay mix knob as a text read-out with no dial: drawRotarySlider ignores the geometry
 * arguments and hands the slider and its hover-or-drag state to drawReadout, which fills the
 * background, tints it while the pointer is over it or dragging, and writes readoutText of the
 * current value in the top-left corner.
 */
#include "lookandfeel/KsCLAF_DelayMixSlider.h"

#include "lookandfeel/KsLookDrawing.h"

#include <cmath>

juce::String KsCLAF_DelayMixSlider::readoutText (double value)
{
    // Floors before taking the magnitude, so 0.456 gives floor(45.6) = 45, and -0.456 gives
    // floor(-45.6) = -46 and then 46.
    const auto percent = std::abs (std::floor (value * 100.0));
    // The padding sets a minimum width only: 0.05 becomes "005 %", 1.0 becomes "100 %", and larger
    // values keep all their digits.
    return juce::String ((juce::int64) percent).paddedLeft ('0', 3) + " %";
}

void KsCLAF_DelayMixSlider::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                              juce::Slider& slider)
{
    drawReadout (g, slider, slider.isMouseOverOrDragging());
}

void KsCLAF_DelayMixSlider::drawReadout (juce::Graphics& g, juce::Slider& slider, bool pointerOverOrDragging)
{
    const auto bounds = slider.getLocalBounds();
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    if (pointerOverOrDragging)
    {
        // The hover tint is half-brightened text colour at alpha 38 of 255, laid over the whole
        // bounds.
        g.setColour (textColour.brighter (0.5f).withAlpha ((juce::uint8) 38));
        g.fillRect (bounds);
    }

    g.setColour (textColour.darker (0.35f));
    // The font scales with the slider, so a 20-pixel slider gets a 15-point font.
    g.setFont (KsLookDrawing::fontAtPointHeight ("SemiBold", 0.75f * (float) slider.getHeight()));
    g.drawFittedText (readoutText (slider.getValue()), bounds, juce::Justification::topLeft, 1, 0.3f);
}
