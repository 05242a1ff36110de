/*
 * Checks how the custom knob, modulation slot and number box looks paint. Each test renders a
 * component into a cleared ARGB image, then probes chosen pixels or counts the pixels that pass a
 * colour test. Fixtures lay out components at fixed sizes so the probes land inside known shapes,
 * and a default-look holder supplies the label typefaces. Other tests call the looks' static
 * helpers directly or paint each knob look at degenerate sizes.
 */
#include <gtest/gtest.h>

#include "core/GuiPalette.h"
#include "lookandfeel/FxModKnob.h"
#include "lookandfeel/KsCLAF_FxKnob4.h"
#include "lookandfeel/KsCLAF_ModKnob.h"
#include "lookandfeel/KsCLAF_NumbBoxSlider.h"
#include "lookandfeel/KsDefaultLookHolder.h"
#include "lookandfeel/KsModulatableKnob.h"
#include "lookandfeel/KsModulatableNumbBox.h"

#include <cmath>

// Pictures are checked by structure, not golden pixels: probes sit in the
// interior of a shape, away from edges and text, unless text is the point.

namespace
{
    // Compares each channel, alpha included, within a tolerance, for probes in antialiased or
    // blended areas where exact equality would fail.
    bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
    {
        return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
            && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
            && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
            && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
    }

    // The image is at least 1 x 1, so zero-sized components still get a valid target.
    // paintEntireComponent also paints the children.
    juce::Image paintOf (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, false);
        return image;
    }

    int countPixels (const juce::Image& image, juce::Rectangle<int> area, std::function<bool (juce::Colour)> test)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (test (image.getPixelAt (x, y)))
                    ++n;
        return n;
    }

    // A modulatable knob laid out so that its main knob is 60 x 67: the knob
    // square is (2, 4, 56, 56), radius 26.6 around (30, 30.6).
    struct MainKnobPicture : ::testing::Test
    {
        KsDefaultLookHolder fonts;   // the embedded typefaces for the labels
        KsModulatableKnob knob;

        // The 80-pixel height leaves room below the main knob. paintMainKnob checks the resulting
        // 60 x 67 bounds, which the probe points depend on.
        MainKnobPicture() { knob.setBounds (0, 0, 60, 80); }

        // The name decides what the look draws (bound or not, centre marker, scale marks), so
        // every test sets it before painting.
        juce::Image paintMainKnob (const juce::String& name, double value)
        {
            knob.fxKnob.setName (name);
            knob.fxKnob.setValue (value, juce::dontSendNotification);
            EXPECT_EQ (knob.fxKnob.getBounds(), juce::Rectangle<int> (0, 0, 60, 67));
            return paintOf (knob.fxKnob);
        }

        juce::Colour background() const { return knob.fxKnob.findColour (juce::Slider::backgroundColourId); }

        static constexpr int centreX = 30;
        // At 0.5 the pointer points straight up from the centre (30, 30.6), and y 22 is 8.6 pixels
        // above that centre.
        static inline const juce::Point<int> onPointer { 30, 22 };    // the pointer, straight up at 0.5
        static inline const juce::Point<int> onCap { 30, 40 };        // below the centre, inside the cap
        static inline const juce::Point<int> onMarker { 30, 1 };      // the centre marker's tip region
    };
}

//==============================================================================
TEST_F (MainKnobPicture, UnboundKnobIsDarkWithoutPointerOrCap)
{
    // With the unbound name, both the pointer and cap probes see only the background darkened by
    // 0.7.
    const auto image = paintMainKnob (KsCLAF_FxKnob4::unboundName, 0.5);
    const auto darkBody = background().darker (0.7f);

    EXPECT_EQ (image.getPixelAt (onPointer.x, onPointer.y), darkBody);
    EXPECT_EQ (image.getPixelAt (onCap.x, onCap.y), darkBody);
}

TEST_F (MainKnobPicture, BoundKnobShowsPointerAndLitCap)
{
    const auto image = paintMainKnob ("Atk", 0.5);

    EXPECT_EQ (image.getPixelAt (onPointer.x, onPointer.y), juce::Colour (KsCLAF_FxKnob4::pointerColour));

    // The cap's gradient runs from the thumb colour brightened to darkened.
    const auto cap = image.getPixelAt (onCap.x, onCap.y);
    const auto thumb = knob.fxKnob.findColour (juce::Slider::thumbColourId);
    EXPECT_NE (cap, juce::Colour (KsCLAF_FxKnob4::bodyColour));
    EXPECT_GT (cap.getBrightness(), thumb.darker (0.55f).getBrightness());
    EXPECT_LT (cap.getBrightness(), thumb.brighter (0.15f).getBrightness());
}

TEST_F (MainKnobPicture, PointerFollowsTheValue)
{
    // At 0 the pointer sits at 1.2 pi: down and to the left of the centre.
    const auto image = paintMainKnob ("Atk", 0.0);
    // Worked position: sin(1.2 pi) is about -0.588 and cos about -0.809. At 0.3 of the radius, px
    // = 30 - 4.69 rounds to 25 and py = 30.6 + 6.46 rounds to 37.
    const float angle = 1.2f * juce::MathConstants<float>::pi;
    const int px = juce::roundToInt (30.0f + 0.3f * 26.6f * std::sin (angle));
    const int py = juce::roundToInt (30.6f - 0.3f * 26.6f * std::cos (angle));

    EXPECT_EQ (image.getPixelAt (px, py), juce::Colour (KsCLAF_FxKnob4::pointerColour));
    EXPECT_NE (image.getPixelAt (onPointer.x, onPointer.y), juce::Colour (KsCLAF_FxKnob4::pointerColour));
}

TEST_F (MainKnobPicture, DisabledKnobLooksUnbound)
{
    // The outer component is disabled, not fxKnob. A JUCE child of a disabled component also
    // reports itself disabled, so the look still sees it.
    knob.setEnabled (false);
    const auto image = paintMainKnob ("Pan", 0.5);

    EXPECT_EQ (image.getPixelAt (onPointer.x, onPointer.y), background().darker (0.7f));
}

TEST_F (MainKnobPicture, CentreMarkerOnlyOnBipolarKnobs)
{
    const auto text = knob.fxKnob.findColour (juce::Slider::textBoxTextColourId);
    // The marker colour is the text colour at alpha 0xCC laid over the background.
    const auto marked = background().overlaidWith (text.withAlpha ((juce::uint8) 0xCC));

    struct Case { const char* name; bool marker; };
    // Names match exactly: lowercase pan, and Attack without its trailing space, get no marker.
    for (const auto& c : { Case { "Pan", true }, Case { "Mix", true }, Case { "Attack ", true },
                           Case { "Atk", false }, Case { "Attack", false }, Case { "pan", false } })
    {
        const auto image = paintMainKnob (c.name, 0.5);
        const auto probe = image.getPixelAt (onMarker.x, onMarker.y);
        EXPECT_EQ (near (probe, marked, 3), c.marker) << c.name;
        EXPECT_EQ (probe == background(), ! c.marker) << c.name;
    }
}

TEST_F (MainKnobPicture, ScaleMarksOnlyForPanAndOffset)
{
    // "L" (or "0.7") sits at the left end of the marks strip (3, 48, 54, 12),
    // where nothing else dark is drawn.
    const juce::Rectangle<int> leftOfMarks (2, 49, 11, 11);
    const auto dark = [] (juce::Colour c) { return c.getBrightness() < 0.35f; };

    EXPECT_GT (countPixels (paintMainKnob ("Pan", 0.5), leftOfMarks, dark), 0);
    EXPECT_GT (countPixels (paintMainKnob ("Offset", 0.5), leftOfMarks, dark), 0);
    EXPECT_EQ (countPixels (paintMainKnob ("Mix", 0.5), leftOfMarks, dark), 0);
    EXPECT_EQ (countPixels (paintMainKnob ("Atk", 0.5), leftOfMarks, dark), 0);
}

TEST (FxKnob4Look, LabelNamesAndGeometryEdgeCases)
{
    // As in AmpVol and Gain_bi, labelFor drops an Amp prefix and a _bi suffix. Other names,
    // placeholder included, pass unchanged.
    EXPECT_EQ (KsCLAF_FxKnob4::labelFor ("AmpVol"), "Vol");
    EXPECT_EQ (KsCLAF_FxKnob4::labelFor ("Gain_bi"), "Gain");
    EXPECT_EQ (KsCLAF_FxKnob4::labelFor ("Freq_bi"), "Freq");
    EXPECT_EQ (KsCLAF_FxKnob4::labelFor ("Pan"), "Pan");
    EXPECT_EQ (KsCLAF_FxKnob4::labelFor ("----"), "----");

    // Tiny and empty knobs paint without trouble.
    KsModulatableKnob knob;
    knob.fxKnob.setName ("Pan");
    // Nothing is asserted. Empty, single-pixel and very thin bounds must simply paint without
    // throwing or aborting.
    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (3, 40), juce::Point<int> (80, 2) })
    {
        knob.fxKnob.setSize (size.x, size.y);
        paintOf (knob.fxKnob);
    }
}

//==============================================================================
namespace
{
    // A modulation slot 40 x 40 whose depth knob runs -1 .. 1, as when bound.
    struct SlotPicture : ::testing::Test
    {
        KsDefaultLookHolder fonts;
        FxModKnob slot;

        // Depth -1..1 puts zero in the middle of the range, and source steps in whole numbers from
        // 0 to 8.
        SlotPicture()
        {
            slot.depthSlider.setRange (-1.0, 1.0);
            slot.sourceSlider.setRange (0.0, 8.0, 1.0);
            slot.setBounds (0, 0, 40, 40);
        }

        juce::Image paintWith (int source, double depth)
        {
            // The menu result is the source plus one, so paintWith (0, ...) is the no-source case.
            slot.handleSourceMenuResult (source + 1);
            slot.depthSlider.setValue (depth, juce::dontSendNotification);
            return paintOf (slot);
        }

        // The segment for a depth of 0.5 runs clockwise from the top to about
        // 1.49 rad; these probes sit in its ring (radius 11.3 .. 15.1), on it
        // and on the mirror side.
        static inline const juce::Point<int> inSegment { 29, 10 };
        // (29, 10) is 9 right of and 10 above the centre (20, 20): about radius 13.5 and 0.73 rad
        // clockwise from the top, inside the segment. (10, 10) mirrors it to -0.73 rad.
        static inline const juce::Point<int> mirrored { 10, 10 };
    };
}

TEST_F (SlotPicture, ModulatedSlotShowsItsSourceColourAndDepth)
{
    const auto image = paintWith (1, 0.5);
    const auto track = slot.depthSlider.findColour (juce::Slider::trackColourId);
    const auto disc = slot.depthSlider.findColour (juce::Slider::textBoxBackgroundColourId);

    // Source 1 must give the track colour checked here, and the segment colour below is derived
    // from it.
    EXPECT_EQ (track, juce::Colour (0xff00a1e9));
    EXPECT_EQ (disc, juce::Colour (0xff303030));

    const auto expected = disc.overlaidWith (track.brighter (0.05f).withAlpha ((juce::uint8) 0xE6).brighter (0.3f));
    EXPECT_TRUE (near (image.getPixelAt (inSegment.x, inSegment.y), expected, 3))
        << image.getPixelAt (inSegment.x, inSegment.y).toDisplayString (true);
    // With a positive depth, the mirror side stays exactly the disc colour.
    EXPECT_EQ (image.getPixelAt (mirrored.x, mirrored.y), disc);
}

TEST_F (SlotPicture, NegativeDepthDrawsOnTheOtherSide)
{
    const auto image = paintWith (5, -0.5);
    const auto disc = slot.depthSlider.findColour (juce::Slider::textBoxBackgroundColourId);

    EXPECT_NE (image.getPixelAt (mirrored.x, mirrored.y), disc);
    EXPECT_EQ (image.getPixelAt (inSegment.x, inSegment.y), disc);
}

TEST_F (SlotPicture, CentredDepthDrawsNoSegment)
{
    // Depth 0 is the middle of -1 .. 1: the disc alone.
    const auto image = paintWith (2, 0.0);
    const auto disc = slot.depthSlider.findColour (juce::Slider::textBoxBackgroundColourId);

    EXPECT_EQ (image.getPixelAt (inSegment.x, inSegment.y), disc);
    EXPECT_EQ (image.getPixelAt (mirrored.x, mirrored.y), disc);
}

TEST_F (SlotPicture, SlotWithoutSourceOrDisabledShowsOnlyTheIcon)
{
    // The exact disc colour and a strongly blue test detect the disc and the source-1 segment.
    // With no source, neither may appear.
    const auto isDisc = [] (juce::Colour c) { return c == juce::Colour (0xff303030); };
    const auto blue = [] (juce::Colour c) { return (int) c.getBlue() > (int) c.getRed() + 60; };
    const juce::Rectangle<int> all (0, 0, 40, 40);

    const auto none = paintWith (0, 0.0);
    EXPECT_EQ (countPixels (none, all, isDisc), 0);
    EXPECT_EQ (countPixels (none, all, blue), 0);

    // The icon is drawn in the rotary outline colour.
    const auto outline = slot.depthSlider.findColour (juce::Slider::rotarySliderOutlineColourId);
    EXPECT_GT (countPixels (none, all, [outline] (juce::Colour c) { return c == outline; }), 10);

    // Disabled hides the disc and the segment even with a source and a non-zero depth.
    slot.setEnabled (false);
    const auto disabled = paintWith (1, 0.5);
    EXPECT_EQ (countPixels (disabled, all, isDisc), 0);
    EXPECT_EQ (countPixels (disabled, all, blue), 0);
}

TEST (ModKnobLooks, ValueSegmentSpansFromTheMiddleTowardsTheValue)
{
    // These are the rotary start and end angles. Their midpoint is 2 pi, the top, and segments
    // grow from there.
    const float start = 3.2986722f, end = 9.267698f;

    EXPECT_TRUE (KsCLAF_ModKnobFamily::makeValueSegment (20, 20, 15, 0.75f, 0.5f, start, end).isEmpty());

    // At 0.6 the segment ends 0.19 pi (about 0.597 rad) right of the top.
    const auto segment = KsCLAF_ModKnobFamily::makeValueSegment (20, 20, 15, 0.75f, 0.6f, start, end);
    const auto inside = [&] (float angle)
    {
        // The probes sit on radius 13, inside the outer radius 15.
        return segment.contains (20.0f + 13.0f * std::sin (angle), 20.0f - 13.0f * std::cos (angle));
    };
    EXPECT_TRUE (inside (0.3f));
    // No fill at 0.05 rad means the shape stops short of the exact top. 0.65 lies past the value
    // angle, and -0.3 is on the other side.
    EXPECT_FALSE (inside (0.05f));
    EXPECT_FALSE (inside (0.65f));
    EXPECT_FALSE (inside (-0.3f));
}

TEST (ModKnobLooks, EveryFamilyMemberPaintsAtAnySize)
{
    KsDefaultLookHolder fonts;
    juce::SharedResourcePointer<KsCLAF_ModKnob> modKnob;
    juce::SharedResourcePointer<KsCLAF_ModKnob2> modKnob2;
    juce::SharedResourcePointer<KsCLAF_ModKnob3> modKnob3;

    EXPECT_FLOAT_EQ (modKnob->getRingProportion(), 0.78f);
    EXPECT_FLOAT_EQ (modKnob2->getRingProportion(), 0.72f);

    for (KsCLAF_ModKnobFamily* look : { (KsCLAF_ModKnobFamily*) &modKnob.get(), (KsCLAF_ModKnobFamily*) &modKnob2.get(),
                                        (KsCLAF_ModKnobFamily*) &modKnob3.get() })
    {
        juce::Slider s (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        s.setLookAndFeel (look);
        s.setTextValueSuffix ("3");
        s.setValue (7.0);

        for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (2, 2), juce::Point<int> (30, 30), juce::Point<int> (50, 20) })
        {
            s.setSize (size.x, size.y);
            paintOf (s);
        }
        // Detach the shared look before the slider is destroyed, because the look outlives it.
        s.setLookAndFeel (nullptr);
    }

    EXPECT_FLOAT_EQ (modKnob3->getRingProportion(), 0.75f);   // set on its first paint
}

//==============================================================================
TEST (NumbBoxLook, ValueTextByName)
{
    struct Case { const char* name; double value; const char* text; };
    // Grain Len runs from 5 ms at 0 to 100 ms at 1, so 0.5 lands on 52.5 and shows 52. Pitch Rnd
    // 0.505 and Density 0.999 also lose their fractions.
    for (const auto& c : { Case { "Grain Len", 0.0, "5ms" }, Case { "Grain Len", 1.0, "100ms" },
                           Case { "Grain Len", 0.5, "52ms" }, Case { "Pitch Rnd", 0.505, "50%" },
                           Case { "Diffuse", 0.5, "50" }, Case { "Diffuse", 1.0, "100" },
                           Case { "Density", 0.999, "99%" } })
        EXPECT_EQ (KsCLAF_NumbBoxSlider::valueText (c.name, c.value), juce::String (c.text)) << c.name << " " << c.value;

    EXPECT_TRUE (KsCLAF_NumbBoxSlider::showsValueBar ("Grain Len"));
    EXPECT_TRUE (KsCLAF_NumbBoxSlider::showsValueBar ("Pitch Rnd"));
    EXPECT_TRUE (KsCLAF_NumbBoxSlider::showsValueBar ("Diffuse"));
    EXPECT_FALSE (KsCLAF_NumbBoxSlider::showsValueBar ("Density"));
}

TEST (NumbBoxLook, ValueBarGrowsWithTheValue)
{
    KsDefaultLookHolder fonts;
    KsModulatableNumbBox box ("Grain Len");
    box.numbSlider.setRange (0.0, 1.0);
    box.numbSlider.setSize (120, 50);   // name line 20 high, value box (1, 21, 118, 27)

    const auto background = box.numbSlider.findColour (juce::Slider::backgroundColourId);
    // (112, 30) lies in the value box right of the text, so only the bar can cover it. At 0 the
    // bar does not reach it; at 1 it does.
    const juce::Point<int> rightOfText (112, 30);

    box.numbSlider.setValue (0.0);
    EXPECT_EQ (paintOf (box.numbSlider).getPixelAt (rightOfText.x, rightOfText.y), background);

    box.numbSlider.setValue (1.0);
    EXPECT_NE (paintOf (box.numbSlider).getPixelAt (rightOfText.x, rightOfText.y), background);

    // Only the name changes here, and the bar disappears, so the name is read each time the box
    // paints.
    box.numbSlider.setName ("Density");   // no bar
    EXPECT_EQ (paintOf (box.numbSlider).getPixelAt (rightOfText.x, rightOfText.y), background);
}
