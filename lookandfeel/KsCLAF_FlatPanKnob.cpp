/*
 * Draws the flat pan knobs. A fixed background arc is drawn, and for an active slider a value arc
 * that grows from just either side of the top, a rounded pointer, and a corner frame while the
 * pointer is over it or dragging. drawRotarySlider only reads the hover state and forwards to
 * drawKnob. Arcs are stroked into outlines by a local helper and then filled. The frame reuses the
 * first of the shape paths built in the constructor.
 */
#include "lookandfeel/KsCLAF_FlatPanKnob.h"

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    // An arc about the knob's centre, as a filled outline.
    juce::Path arcOutline (juce::Point<float> centre, float radius, float from, float to, float strokeWidth)
    {
        juce::Path arc;
        // Angles follow the framework's convention: 0 is twelve o'clock, running clockwise, so 2π
        // is also straight up.
        arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);

        juce::Path outline;
        juce::PathStrokeType (strokeWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createStrokedPath (outline, arc);
        return outline;
    }
}

KsCLAF_FlatPanKnob::KsCLAF_FlatPanKnob()
{
    // Fills the shared shape table once; drawKnob takes its hover frame from entry 0.
    buildKnobShapePaths (shapes);
}

bool KsCLAF_FlatPanKnob::isActive (const juce::Slider& slider)
{
    // A disabled knob and one still named "----" both count as inactive.
    return slider.isEnabled() && slider.getName() != "----";
}

void KsCLAF_FlatPanKnob::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float sliderPos,
                                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    drawKnob (g, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, slider, slider.isMouseOverOrDragging());
}

void KsCLAF_FlatPanKnob::drawKnob (juce::Graphics& g, int width, int, float sliderPos, float rotaryStartAngle,
                                   float rotaryEndAngle, juce::Slider& slider, bool pointerOverOrDragging)
{
    // The geometry comes from the slider's smaller side, with a 1-pixel margin. A 40×50 slider
    // gives m 40, radius 19 and centre (20, 20).
    const auto m = (float) juce::jmin (slider.getWidth(), slider.getHeight());
    const auto radius = (m - 2.0f) / 2.0f;
    const juce::Point<float> centre (1.0f + radius, 1.0f + radius);
    // The stroke is 8% of the passed width but never thinner than 1 pixel, so a 40-pixel knob gets
    // 3.2.
    const auto strokeWidth = juce::jmax (1.0f, 0.08f * (float) width);
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto arcRadius = 0.95f * radius;

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    // A smaller side of 2 pixels or less leaves no radius, so only the background is painted.
    if (radius <= 0.0f)
        return;

    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    // The background arc spans 1.2π to 2.8π whatever rotary angles the slider passes.
    g.fillPath (arcOutline (centre, arcRadius, 1.2f * pi, 2.8f * pi, strokeWidth));

    // An inactive knob stops at the background arc: no value arc, pointer or hover frame.
    if (! isActive (slider))
        return;

    const auto trackColour = slider.findColour (juce::Slider::trackColourId);
    g.setColour (trackColour);

    // Between 0.48 and 0.52 no value arc is drawn. Outside that band the arc runs from the pointer
    // angle to 0.03π short of the top, on the left or the right, so the arcs never meet at the
    // centre.
    if (sliderPos < 0.48f)
        g.fillPath (arcOutline (centre, arcRadius, angle, 1.97f * pi, strokeWidth));
    else if (sliderPos > 0.52f)
        g.fillPath (arcOutline (centre, arcRadius, 2.03f * pi, angle, strokeWidth));

    juce::Path pointer;
    // Before rotation the pointer points straight up, from 0.75 radius above the centre to 0.03
    // below it, and is 0.24 radius wide.
    pointer.addRectangle (-0.12f * radius, -0.75f * radius, 0.24f * radius, 0.78f * radius);
    // The pointer is rotated about its own origin first and then moved to the centre, so it pivots
    // on the knob's middle.
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));
    g.fillPath (pointer.createPathWithRoundedCorners (1.0f));

    // A slider named "Type" never shows the hover frame.
    if (pointerOverOrDragging && slider.getName() != "Type")
    {
        auto frame = shapes[0];
        // The frame is fitted, with its proportions kept, into the same square inset by 1 pixel
        // that the knob occupies.
        frame.applyTransform (frame.getTransformToScaleToFit ({ 1.0f, 1.0f, m - 2.0f, m - 2.0f }, true));
        g.setColour (trackColour.withAlpha ((juce::uint8) 204));
        g.strokePath (frame, juce::PathStrokeType (1.1f));
    }
}
