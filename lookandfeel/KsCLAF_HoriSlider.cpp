/*
 * Draws the horizontal page sliders. A rounded track is stroked across the given area. For an
 * enabled slider a translucent value line and a round thumb follow. Sliders named "balance" or
 * "shuffle" start their value line at the middle and add "1"/"2" end labels with a centre
 * triangle. drawLinearSlider only reads the hover state and forwards to drawSlider. The thumb and
 * label positions are measured against the slider's full width rather than the passed area.
 */
#include "lookandfeel/KsCLAF_HoriSlider.h"

#include "lookandfeel/KsLookDrawing.h"

#include <cmath>

namespace
{
    void strokeLine (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float thickness)
    {
        juce::Path line;
        line.startNewSubPath (from);
        line.lineTo (to);
        // Curved joints with round caps give each stroked line rounded ends.
        g.strokePath (line, { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
    }
}

bool KsCLAF_HoriSlider::isCentred (const juce::Slider& slider)
{
    const auto name = slider.getName();
    return name == "balance" || name == "shuffle";
}

void KsCLAF_HoriSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    drawSlider (g, x, y, width, height, sliderPos, slider, slider.isMouseOverOrDragging());
}

void KsCLAF_HoriSlider::drawSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    juce::Slider& slider, bool pointerOverOrDragging)
{
    const auto W = (float) slider.getWidth();
    const auto H = slider.getHeight();
    const auto centred = isCentred (slider);

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    // The track is a fifth of the passed height: a 20-pixel slider gives a 4-pixel line and a
    // 9.4-pixel thumb.
    const auto thickness = 0.2f * (float) height;
    // The background track uses half the height without adding y, while the value line and thumb
    // below use y plus half the height.
    const auto trackY = (float) height / 2.0f;

    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    strokeLine (g, { (float) x, trackY }, { (float) (x + width), trackY }, thickness);

    // A disabled slider keeps only its background track, plus the centre labels if it is centred.
    if (slider.isEnabled())
    {
        // The thumb is held between 7% and 93% of the component width, so on a 200-pixel slider it
        // stays between x 14 and 186 whatever the slider position.
        const auto thumbX = juce::jlimit (0.07f * W, 0.93f * W, sliderPos);
        const auto diameter = 2.35f * thickness;
        const auto rowY = (float) y + (float) height / 2.0f;
        const auto start = centred ? juce::Point<float> (W / 2.0f, rowY) : juce::Point<float> ((float) x, trackY);

        // Alpha 179 of 255 leaves the value line at about 70% opacity over the track.
        g.setColour (slider.findColour (juce::Slider::trackColourId).withAlpha ((juce::uint8) 179));
        strokeLine (g, start, { thumbX, rowY }, thickness);

        const auto thumb = juce::Rectangle<float> (diameter, diameter).withCentre ({ thumbX, rowY });
        const auto thumbColour = slider.findColour (juce::Slider::thumbColourId);
        g.setColour (pointerOverOrDragging ? thumbColour.brighter (0.5f) : thumbColour);
        g.fillEllipse (thumb);
        // A fixed translucent dark ring outlines the thumb whatever the slider's colours.
        g.setColour (juce::Colour (0x90292929));
        g.drawEllipse (thumb, 1.0f);
    }

    if (centred)
    {
        // The labels row is inset 8% of the width on each side and starts at 69% of the height,
        // both floored. A 200×40 slider gives (16, 27, 168, 12). The minimum and maximum clamps
        // keep it inside the component when the height is tiny.
        const auto k = (int) std::floor (0.08f * W);
        const auto top = (int) std::floor (0.69f * (float) H);
        const auto row = KsLookDrawing::area (k, juce::jmin (top, H - 1), slider.getWidth() - 2 * k,
                                              juce::jmax (0, H - top - 1));

        const auto labelColour = slider.findColour (juce::Slider::textBoxTextColourId).darker (0.35f);
        g.setColour (labelColour);
        g.setFont (KsLookDrawing::fontAtPointHeight ("Bold", 0.95f * (float) row.getHeight()));
        g.drawFittedText ("1", row, juce::Justification::centredLeft, 1, 0.3f);
        g.drawFittedText ("2", row, juce::Justification::centredRight, 1, 0.3f);

        const auto r = row.toFloat();
        juce::Path marker;
        // The triangle's apex sits at the row's centre, with its base on the row's bottom edge
        // spanning 46.5% to 53.5% of the width.
        marker.addTriangle (r.getCentreX(), r.getCentreY(), 0.465f * W, r.getBottom(), 0.535f * W, r.getBottom());
        g.fillPath (marker);
    }
}
