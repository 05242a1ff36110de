/*
 * Draws three small rotary-knob looks over one base class. frameOf turns the slider's size and the
 * rectangle passed to the draw call into a centre and a square half-side. makeValueSegment builds
 * the value pie from that centre, labelArea and labelFont place the suffix text, and
 * drawHoverFrame strokes the first knob shape scaled to the slider. Each drawRotarySlider fills
 * the background and draws its body, value segment and label as its state allows, then draws the
 * hover frame last so it lies on top. The shape paths are built once in the base constructor,
 * while ringProportion and ringPath are members rewritten during drawing.
 */
#include "lookandfeel/KsCLAF_ModKnob.h"

#include "lookandfeel/KsIconPaths.h"

namespace
{
    // W and H come from the slider itself but cx and cy come from the rectangle handed to the draw
    // call, so the two can disagree when that rectangle is smaller than the slider.
    struct Frame
    {
        float W, H;
        float C;        // half-side of the knob's square
        float cx, cy;   // centre of the drawing area
        float outlineThickness;
    };

    Frame frameOf (const juce::Slider& slider, int x, int y, int width, int height)
    {
        Frame f;
        f.W = (float) slider.getWidth();
        f.H = (float) slider.getHeight();
        // C fits the square inside both sides with a 2% margin: a 40x30 slider gives C = min(14.7,
        // 19.6) = 14.7.
        f.C = juce::jmin (f.H * 0.49f, f.W * 0.49f);
        f.cx = (float) x + (float) width * 0.5f;
        f.cy = (float) y + (float) height * 0.5f;
        // Eight percent of the given width, at least one pixel: a 10-pixel width gives 0.8, raised
        // to 1.
        f.outlineThickness = juce::jmax ((float) width * 0.08f, 1.0f);
        return f;
    }
}

//==============================================================================
KsCLAF_ModKnobFamily::KsCLAF_ModKnobFamily (float initialRingProportion)
    : ringProportion (initialRingProportion)
{
    // The shape paths are built once here; drawHoverFrame reads the first of them on every hovered
    // paint.
    buildKnobShapePaths (shapes);
}

KsCLAF_ModKnobFamily::~KsCLAF_ModKnobFamily() = default;

juce::Path KsCLAF_ModKnobFamily::makeValueSegment (float cx, float cy, float radius, float innerProportion,
                                                   float sliderPosProportional, float rotaryStartAngle,
                                                   float rotaryEndAngle)
{
    juce::Path segment;

    // Only a value exactly at 0.5 leaves the path empty, so fillPath draws nothing; any other
    // value gets a segment.
    if (sliderPosProportional != 0.5f)
    {
        // span is used as the end angle, measured clockwise from the top: with an arc of 1.2π to
        // 2.8π and a position of 0.8, span = 5.03 * 0.3 ≈ 1.51 rad, so the segment runs from 0.1
        // to 1.51 rad; below 0.5 both angles are negative.
        const float span = (rotaryEndAngle - rotaryStartAngle) * (sliderPosProportional - 0.5f);
        const float from = sliderPosProportional < 0.5f ? -0.1f : 0.1f;
        // innerProportion sets the inner radius as a fraction of the outer, turning the wedge into
        // a ring segment: 0.75 of a radius of 20 leaves a hole of radius 15.
        segment.addPieSegment (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius, from, span, innerProportion);
    }

    return segment;
}

juce::Font KsCLAF_ModKnobFamily::labelFont (float pointHeight)
{
    // The base height of 10 is replaced by the point height, so only the face and the bold style
    // carry over.
    return juce::Font ("Numb", 10.0f, juce::Font::bold).withPointHeight (pointHeight);
}

juce::Rectangle<int> KsCLAF_ModKnobFamily::labelArea (int width, int height)
{
    // Insets all four sides by a quarter of the width, so a 40x40 slider gives a 20x20 area at
    // (10,10) and a 40x16 slider gives no height at all.
    return juce::Rectangle<int> (width, height).reduced ((int) ((float) width * 0.25f));
}

void KsCLAF_ModKnobFamily::drawHoverFrame (juce::Graphics& g, int width, int height, float thickness,
                                           juce::Colour colour)
{
    const juce::Rectangle<float> area (0.0f, 0.0f, (float) width, (float) height);

    // An empty area would make the fit the identity and draw the frame at its
    // design size.
    if (area.isEmpty())
        return;

    // The first knob shape serves as the bracket outline; it is scaled to fill the slider, keeping
    // its proportions and centred, and is stroked rather than filled.
    const auto& frame = shapes[0];
    g.setColour (colour);
    g.strokePath (frame, juce::PathStrokeType (thickness),
                  frame.getTransformToScaleToFit (area, true, juce::Justification::centred));
}

//==============================================================================
KsCLAF_ModKnob3::KsCLAF_ModKnob3() : KsCLAF_ModKnobFamily (0.78f) {}

void KsCLAF_ModKnob3::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                        float sliderPosProportional, float rotaryStartAngle,
                                        float rotaryEndAngle, juce::Slider& slider)
{
    using juce::Slider;
    const auto f = frameOf (slider, x, y, width, height);
    const int W = slider.getWidth(), H = slider.getHeight();

    // Inset is 5% of the height, at least one pixel; the inner sizes are clamped at zero so a tiny
    // slider draws an empty disc.
    const float inset = juce::jmax (f.H * 0.05f, 1.0f);
    const float innerW = juce::jmax (f.W - 2.0f * inset, 0.0f);
    const float innerH = juce::jmax (f.H - 2.0f * inset, 0.0f);

    // Rewritten on each paint, so getRingProportion reports 0.78 only until this look first draws.
    ringProportion = 0.75f;

    const auto label = slider.getTextValueSuffix();
    const bool enabled = slider.isEnabled();

    g.fillAll (slider.findColour (Slider::backgroundColourId));

    // The disc, value segment and source label appear only with a non-empty suffix on an enabled
    // slider; otherwise the depth icon takes their place.
    if (label.isNotEmpty() && enabled)
    {
        g.setColour (slider.findColour (Slider::textBoxBackgroundColourId));
        g.fillEllipse (inset, inset, innerW, innerH);

        g.setColour (slider.findColour (Slider::trackColourId).brighter (0.05f)
                         .withAlpha ((juce::uint8) 0xE6).brighter (0.3f));
        g.fillPath (makeValueSegment (f.cx, f.cy, f.C * 0.77f, ringProportion,
                                      sliderPosProportional, rotaryStartAngle, rotaryEndAngle));

        const auto textArea = labelArea (W, H);
        g.setColour (slider.findColour (Slider::textBoxTextColourId));
        g.setFont (labelFont ((float) textArea.getHeight() * 0.955f));
        g.drawFittedText (label, textArea, juce::Justification::centred, 1, 0.3f);
    }
    else
    {
        g.setColour (slider.findColour (Slider::rotarySliderOutlineColourId));
        KsIconPaths::drawIcon (g, KsIcon::modDepth,
                               { inset + 1.0f, inset + 1.0f,
                                 juce::jmax (innerW - 2.0f, 0.0f), juce::jmax (innerH - 2.0f, 0.0f) });
    }

    if (enabled && slider.isMouseOverOrDragging())
        drawHoverFrame (g, W, H, f.outlineThickness,
                        slider.findColour (Slider::textBoxOutlineColourId).darker (0.5f));
}

//==============================================================================
KsCLAF_ModKnob::KsCLAF_ModKnob() : KsCLAF_ModKnobFamily (0.78f) {}

void KsCLAF_ModKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                       float sliderPosProportional, float rotaryStartAngle,
                                       float rotaryEndAngle, juce::Slider& slider)
{
    using juce::Slider;
    const auto f = frameOf (slider, x, y, width, height);
    const int W = slider.getWidth(), H = slider.getHeight();
    const bool enabled = slider.isEnabled();

    g.fillAll (slider.findColour (Slider::backgroundColourId));

    // k is 16% of the height, truncated: H 30 gives k 4, so the disc spans 4 to 26 on a 30x30
    // slider.
    const int k = (int) (f.H * 0.16f);
    g.setColour (slider.findColour (Slider::textBoxBackgroundColourId));
    g.fillEllipse ((float) k, (float) k, (float) juce::jmax (W - 2 * k, 0), (float) juce::jmax (H - 2 * k, 0));

    // The fixed ring: two arcs either side of the top, leaving a gap there.
    ringPath.clear();
    const juce::Rectangle<float> ringBox (f.cx - f.C, f.cy - f.C, 2.0f * f.C, 2.0f * f.C);
    ringPath.addPieSegment (ringBox, 3.2986722f, 6.126106f, ringProportion);
    // Each arc is closed as its own sub-path, so the two fill as separate shapes.
    ringPath.closeSubPath();
    ringPath.addPieSegment (ringBox, 6.440265f, 9.267698f, ringProportion);
    ringPath.closeSubPath();
    g.setColour (slider.findColour (Slider::rotarySliderOutlineColourId));
    // The ring is drawn whether or not the slider is enabled.
    g.fillPath (ringPath);

    if (enabled)
    {
        g.setColour (slider.findColour (Slider::trackColourId).brighter (0.05f).withAlpha ((juce::uint8) 0xC5));
        // At the full radius C with the same inner proportion, the value segment lies over the
        // ring.
        g.fillPath (makeValueSegment (f.cx, f.cy, f.C, ringProportion,
                                      sliderPosProportional, rotaryStartAngle, rotaryEndAngle));
    }

    const auto textArea = labelArea (W, H);
    g.setColour (slider.findColour (Slider::textBoxTextColourId));
    g.setFont (labelFont ((float) textArea.getHeight() * 0.955f));
    // The label is drawn even while disabled, unlike ModKnob3.
    g.drawFittedText (slider.getTextValueSuffix(), textArea, juce::Justification::centred, 1, 0.3f);

    if (enabled && slider.isMouseOverOrDragging())
        drawHoverFrame (g, W, H, f.outlineThickness, slider.findColour (Slider::textBoxBackgroundColourId));
}

//==============================================================================
KsCLAF_ModKnob2::KsCLAF_ModKnob2() : KsCLAF_ModKnobFamily (0.72f) {}

void KsCLAF_ModKnob2::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                        float sliderPosProportional, float rotaryStartAngle,
                                        float rotaryEndAngle, juce::Slider& slider)
{
    using juce::Slider;
    const auto f = frameOf (slider, x, y, width, height);
    const int W = slider.getWidth(), H = slider.getHeight();
    const bool enabled = slider.isEnabled();

    g.fillAll (slider.findColour (Slider::backgroundColourId));

    g.setColour (slider.findColour (Slider::textBoxBackgroundColourId));
    // The disc fills the slider less a one-pixel margin, rather than ModKnob's 16% inset.
    g.fillEllipse (1.0f, 1.0f, (float) juce::jmax (W - 2, 0), (float) juce::jmax (H - 2, 0));

    if (enabled)
    {
        g.setColour (slider.findColour (Slider::trackColourId).brighter (0.05f).brighter (0.2f)
                         .withAlpha ((juce::uint8) 0xE6));
        // Radius is 0.8 of C with the constructor's 0.72, which this look never overwrites.
        g.fillPath (makeValueSegment (f.cx, f.cy, f.C * 0.8f, ringProportion,
                                      sliderPosProportional, rotaryStartAngle, rotaryEndAngle));
    }

    const auto textArea = labelArea (W, H);
    g.setColour (slider.findColour (Slider::textBoxTextColourId));
    g.setFont (labelFont ((float) textArea.getHeight() * 0.955f));
    g.drawFittedText (slider.getTextValueSuffix(), textArea, juce::Justification::centred, 1, 0.3f);

    if (enabled && slider.isMouseOverOrDragging())
        drawHoverFrame (g, W, H, f.outlineThickness, slider.findColour (Slider::textBoxBackgroundColourId));
}
