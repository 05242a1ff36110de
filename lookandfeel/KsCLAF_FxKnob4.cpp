/*
 * Draws the main modulatable knob from the slider's own size, name, value and colours. In order it
 * paints the background, the outline arc, a centre marker for bipolar names, the body disc and,
 * when active, a gradient cap with a pointer. Then come the hover frame, the label under the knob
 * and, for bipolar "Pan" and "Offset", end marks. The cap's bounds, taken after the body path is
 * scaled, drive both the gradient and where the label strip sits, so the painting order matters.
 */
#include "lookandfeel/KsCLAF_FxKnob4.h"

namespace
{
    // Builds a bold font from a typeface name at a 10-unit height, then resizes it to the
    // requested point height.
    juce::Font namedFontAtPointHeight (const juce::String& typefaceName, float pointHeight)
    {
        return juce::Font (typefaceName, 10.0f, juce::Font::bold).withPointHeight (pointHeight);
    }
}

KsCLAF_FxKnob4::KsCLAF_FxKnob4()
{
    buildKnobShapePaths (shapes);
}

KsCLAF_FxKnob4::~KsCLAF_FxKnob4() = default;

// Only these three names are shortened; every other name is shown as it stands, including "----".
juce::String KsCLAF_FxKnob4::labelFor (const juce::String& componentName)
{
    if (componentName == "AmpVol")  return "Vol";
    if (componentName == "Gain_bi") return "Gain";
    if (componentName == "Freq_bi") return "Freq";
    return componentName;
}

void KsCLAF_FxKnob4::drawRotarySlider (juce::Graphics& g, int, int, int, int, float sliderPosProportional,
                                       float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    using juce::Slider;

    const int W = slider.getWidth();
    const int H = slider.getHeight();
    const float fW = (float) W, fH = (float) H;

    const auto name = slider.getName();
    const bool enabled = slider.isEnabled();
    const bool bipolar = bipolarNames->contains (name);
    // Active needs the slider enabled and no longer carrying the unbound name; hover additionally
    // needs the slider enabled.
    const bool active = enabled && name != unboundName;
    const bool hover = enabled && slider.isMouseOverOrDragging();

    const auto background = slider.findColour (Slider::backgroundColourId);
    const auto outline = slider.findColour (Slider::rotarySliderOutlineColourId);
    const auto thumb = slider.findColour (Slider::thumbColourId);
    const auto text = slider.findColour (Slider::textBoxTextColourId);

    // Geometry.
    const juce::Rectangle<float> area (0.0f, 0.0f, fW, fH);
    // The label strip starts at 80% of the height and ends 4% above the bottom, clamped to zero
    // height. For H = 100 that is y 80 and height 16. Only its height survives, because the label
    // step later moves it.
    const int stripTop = (int) (fH * 0.8f);
    juce::Rectangle<int> strip (0, stripTop, W, juce::jmax (0, H - (int) (fH * 0.04f) - stripTop));

    // The knob box is the width less 4 by the smaller side less 4. In a portrait slider it drops
    // by 4% of the height. A 60×100 slider gives (2, 6, 56, 56).
    const juce::Rectangle<float> knob (2.0f,
                                       (float) ((H >= W ? (int) (fH * 0.04f) : 0) + 2),
                                       (float) juce::jmax (W - 4, 0),
                                       (float) juce::jmax (juce::jmin (W, H) - 4, 0));
    // Continuing that example, d = 53.2, r = 26.6 and the centre is (30, 32.6). The circle is
    // centred across the box's width and hangs from its top edge.
    const float d = knob.getHeight() * 0.95f;
    const float r = d * 0.5f;
    const float cx = knob.getX() + knob.getWidth() * 0.5f;
    const float cy = knob.getY() + r;
    const float pointerAngle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    g.fillAll (background);

    // Outline arc.
    {
        juce::Path arc;
        // The arc spans 1.2π to 2.8π from the class's fixed constants, not from the rotary angles
        // passed in.
        arc.addCentredArc (cx, cy, r, r, 0.0f,
                           (float) (arcStart * juce::MathConstants<double>::pi),
                           (float) (arcEnd * juce::MathConstants<double>::pi), true);
        juce::Path stroke;
        juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroke, arc);
        g.setColour (outline);
        g.fillPath (stroke);
    }

    // Centre marker.
    if (bipolar)
    {
        // Shape 4 is fitted, with its proportions kept, into a band across the knob's width at the
        // very top, 9% of d tall.
        const auto& marker = shapes[4];
        const juce::Rectangle<float> markerArea (knob.getX(), 0.0f, knob.getWidth(), d * 0.09f);
        g.setColour (text.withAlpha ((juce::uint8) 0xCC));
        g.fillPath (marker, marker.getTransformToScaleToFit (markerArea, true, juce::Justification::centred));
    }

    // Body. The arc is added to an empty path without starting a sub-path, so
    // the framework begins it at the origin: the path carries a zero-width spike
    // to (0, 0), which moves the bounds the cap's gradient and the label use.
    juce::Path body;
    body.addCentredArc (cx, cy, r * 0.62f, r * 0.62f, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, false);
    body.closeSubPath();
    // An inactive knob shows only a darkened-background disc, with no cap or pointer drawn over
    // it.
    g.setColour (active ? juce::Colour (bodyColour) : background.darker (0.7f));
    g.fillPath (body);

    // Scaling about the centre shrinks the disc to the cap, 0.527 r in radius. It also moves the
    // spike's end from the origin to 15% of the centre's coordinates, which still sets the cap
    // bounds' left and top edges.
    body.applyTransform (juce::AffineTransform::scale (0.85f, 0.85f, cx, cy));
    const auto capBounds = body.getBounds();

    // The gradient runs vertically from the cap bounds' top to their bottom, lighter to darker.
    if (active)
    {
        g.setGradientFill (juce::ColourGradient (thumb.brighter (0.15f), capBounds.getCentreX(), capBounds.getY(),
                                                 thumb.darker (0.55f), capBounds.getCentreX(), capBounds.getBottom(),
                                                 false));
        g.fillPath (body);

        juce::Path pointer;
        // Before rotation the pointer runs from 0.57 r to 0.04 r above the centre, so it stops
        // short of the middle. The 1-pixel outline in the body colour separates it from the cap.
        pointer.addRoundedRectangle (-0.115f * r, -0.57f * r, 0.23f * r, 0.53f * r, 2.0f);
        pointer.applyTransform (juce::AffineTransform::rotation (pointerAngle).translated (cx, cy));
        g.setColour (juce::Colour (pointerColour));
        g.fillPath (pointer);
        g.setColour (juce::Colour (bodyColour));
        g.strokePath (pointer, juce::PathStrokeType (1.0f));
    }

    if (hover && active)
    {
        const auto& frame = shapes[0];
        g.setColour (text.withAlpha ((juce::uint8) 0x99));
        g.strokePath (frame, juce::PathStrokeType (1.1f),
                      frame.getTransformToScaleToFit (area.reduced (1.0f), true, juce::Justification::centred));
    }

    // Label, placed halfway between the cap's bottom and the component's.
    {
        // With the 60×100 example, the cap bottom is about 46.6 and yb about 42. Half the gap
        // below, 29 when truncated, is added back, giving about 71, plus 1: the strip moves to y
        // 71 and keeps its 16-pixel height.
        const float yb = capBounds.getBottom() * 0.9f;
        strip.setY ((int) ((float) (int) ((fH - yb) * 0.5f) + yb) + 1);
        g.setFont (namedFontAtPointHeight ("SemiBold", (float) strip.getHeight() * 0.99f));
        // An inactive knob still shows its label, at 35% opacity.
        g.setColour (text.withAlpha (active ? 1.0f : 0.35f));
        g.drawFittedText (labelFor (name), strip, juce::Justification::centred, 1, 0.5f);
    }

    // Scale marks.
    if (bipolar && (name == "Pan" || name == "Offset"))
    {
        // The marks row is inset 5% of the width on each side and spans from 73% to 90% of the
        // height. A 60×100 slider gives (3, 73, 54, 17), so the marks overlap the top of the label
        // strip.
        const int inset = (int) (fW * 0.05f);
        const int marksTop = (int) (fH * 0.73f);
        const juce::Rectangle<int> marks (inset, marksTop, juce::jmax (W - 2 * inset, 0),
                                          juce::jmax ((int) (fH * 0.9f) - marksTop, 0));
        const bool pan = name == "Pan";

        g.setColour (text.withAlpha (0.8f));
        // "L" and "R" use 75% of the row height; the longer "0.7" and "1.3" use 55%.
        g.setFont (namedFontAtPointHeight ("Bold", (float) marks.getHeight() * (pan ? 0.75f : 0.55f)));
        g.drawFittedText (pan ? "L" : "0.7", marks, juce::Justification::left, 1, 0.5f);
        g.drawFittedText (pan ? "R" : "1.3", marks, juce::Justification::right, 1, 0.5f);
    }
}
