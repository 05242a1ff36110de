/*
 * Draws the randomiser's range box as centred three-digit percentage text, outlined only while the
 * pointer is over it or dragging; drawRotarySlider ignores the rotary geometry and hands the
 * slider's own hover state to drawRangeBox.
 */
#include "lookandfeel/KsCLAF_NumbBoxSlider2.h"

#include "lookandfeel/KsLookDrawing.h"

#include <cmath>

juce::String KsCLAF_NumbBoxSlider2::rangeText (double value)
{
    // 0.057 becomes 5.7, floored to 5 and shown as "005"; 1.0 shows "100", and a value of 10 or
    // more gives four digits.
    const auto percent = (float) (value * 100.0);
    return juce::String ((juce::int64) std::floor (percent)).paddedLeft ('0', 3);
}

void KsCLAF_NumbBoxSlider2::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                              juce::Slider& slider)
{
    drawRangeBox (g, slider, slider.isMouseOverOrDragging());
}

void KsCLAF_NumbBoxSlider2::drawRangeBox (juce::Graphics& g, juce::Slider& slider, bool pointerOverOrDragging)
{
    const auto bounds = slider.getLocalBounds();

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    g.setFont (KsLookDrawing::fontAtPointHeight ("SemiBold", 0.7f * (float) bounds.getHeight()));
    g.drawFittedText (rangeText (slider.getValue()), bounds, juce::Justification::centred, 1, 0.3f);

    if (pointerOverOrDragging)
    {
        g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
        g.drawRect (bounds, 1);
    }
}
