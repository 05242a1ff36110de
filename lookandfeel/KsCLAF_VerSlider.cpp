/*
 * Paints the vertical volume sliders. Each has a full-height groove line and, when enabled, a
 * value line rising from the bottom to a round thumb. drawLinearSlider passes the slider's own
 * hover or drag state to drawSlider, which does all the painting.
 */
#include "lookandfeel/KsCLAF_VerSlider.h"

namespace
{
    void strokeLine (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float thickness)
    {
        juce::Path line;
        line.startNewSubPath (from);
        line.lineTo (to);
        // Rounded caps extend each line half its thickness past both end points.
        g.strokePath (line, { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
    }
}

void KsCLAF_VerSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    drawSlider (g, x, y, width, height, sliderPos, slider, slider.isMouseOverOrDragging());
}

void KsCLAF_VerSlider::drawSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                   juce::Slider& slider, bool pointerOverOrDragging)
{
    const auto H = (float) slider.getHeight();

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    const auto thickness = 0.23f * (float) width;
    const auto centreX = (float) x + (float) width / 2.0f;
    const juce::Point<float> bottom (centreX, (float) (y + height));

    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    strokeLine (g, bottom, { centreX, (float) y }, thickness);

    // A disabled slider shows only the groove.
    if (! slider.isEnabled())
        return;

    // The thumb's centre stays between 7% and 93% of the component's height; for example, with H =
    // 100, a sliderPos of 2 puts it at 7.
    const auto thumbY = juce::jlimit (0.07f * H, 0.93f * H, sliderPos);
    // The thumb is 2.35 times the line thickness; for example, a width of 20 gives a thickness of
    // 4.6 and a diameter of 10.81.
    const auto diameter = 2.35f * thickness;

    // The value line is drawn at alpha 179 of 255, so the groove shows through it.
    g.setColour (slider.findColour (juce::Slider::trackColourId).withAlpha ((juce::uint8) 179));
    strokeLine (g, bottom, { centreX, thumbY }, thickness);

    const auto thumb = juce::Rectangle<float> (diameter, diameter).withCentre ({ centreX, thumbY });
    const auto thumbColour = slider.findColour (juce::Slider::thumbColourId);
    g.setColour (pointerOverOrDragging ? thumbColour.brighter (0.5f) : thumbColour);
    g.fillEllipse (thumb);
    // A thin dark ring is drawn around the thumb.
    g.setColour (juce::Colour (0x90292929));
    g.drawEllipse (thumb, 1.0f);
}
