/*
 * Renders each delay-area look-and-feel class into images and checks chosen pixels and colour
 * counts against the palette entries the components were given. A fixture holds the shared palette
 * and the default look. Small holders attach a look to a button, label or slider and detach it
 * when they go. The drawing, pixel-counting and blending helpers come from the look test support.
 * Most tests change one input at a time (toggle, hover, press, enabled, size, text or name), so a
 * change to a look fails in the one state that now draws differently.
 */
#include <gtest/gtest.h>

#include "unit/LookTestSupport.h"

#include "core/GuiPalette.h"
#include "lookandfeel/KsBipolarKnobNames.h"
#include "lookandfeel/KsCLAF_DelayBufClearButton.h"
#include "lookandfeel/KsCLAF_DelayMixSlider.h"
#include "lookandfeel/KsCLAF_DelayModeButton.h"
#include "lookandfeel/KsCLAF_DelayModeSecLabel.h"
#include "lookandfeel/KsCLAF_FbInvButton.h"
#include "lookandfeel/KsCLAF_FlatPanKnob.h"
#include "lookandfeel/KsCLAF_HoriSlider.h"
#include "lookandfeel/KsCLAF_IconLabel.h"
#include "lookandfeel/KsCLAF_ScButton.h"
#include "lookandfeel/KsCLAF_SvgButton.h"
#include "lookandfeel/KsCLAF_TabbedComp.h"
#include "lookandfeel/KsCLAF_TimeDispLabel.h"
#include "lookandfeel/KsCLAF_TimeRngButton.h"
#include "lookandfeel/KsCLAF_VerSlider.h"
#include "lookandfeel/KsDefaultLookHolder.h"
#include "lookandfeel/KsIconPaths.h"

#include <cmath>

using namespace LookTest;

namespace
{
    // Used for the knob angles below, in float to match the drawing calls.
    constexpr float pi = juce::MathConstants<float>::pi;

    // The embedded typefaces are served while the base look is the default one.
    class DelayAreaLooks : public ::testing::Test
    {
    protected:
        // Every expected colour is a palette entry, possibly brightened, darkened or blended, so
        // the tests follow the palette rather than literal colours.
        juce::SharedResourcePointer<GuiPalette> palette;
        KsDefaultLookHolder defaultLook;

        juce::Colour entry (int i) const { return palette->getColour (i); }

        // Colours as the delay pages give them: on = entry 0, button = entry 3.
        void style (juce::Component& c) const
        {
            // Off text is entry 8 and on text entry 1, as the icon tests below rely on.
            setButtonColours (c, entry (3), entry (0), entry (8), entry (1));
        }
    };

    // A button of the given look, size and text, always clicking-toggles.
    struct StyledButton
    {
        // The look is attached by pointer, so it must outlive the holder. The destructor detaches
        // it, so the button never ends its life pointing at a look.
        StyledButton (juce::LookAndFeel& look, int w, int h, const juce::String& text)
        {
            button.setLookAndFeel (&look);
            button.setSize (w, h);
            button.setButtonText (text);
        }
        ~StyledButton() { button.setLookAndFeel (nullptr); }

        juce::TextButton button;
    };

    struct StyledLabel
    {
        // Same attach-and-detach rule as the button holder, for a label.
        StyledLabel (juce::LookAndFeel& look, int w, int h, const juce::String& text)
        {
            label.setLookAndFeel (&look);
            label.setSize (w, h);
            label.setText (text, juce::dontSendNotification);
        }
        ~StyledLabel() { label.setLookAndFeel (nullptr); }

        juce::Label label;
    };

    // The icon of an icon button, drawn on its own at the same place.
    juce::Image expectedIcon (int w, int h, juce::Colour background, juce::Colour colour, KsIcon icon,
                              juce::Rectangle<float> area)
    {
        // The reference picture: the face filled, then the icon path in the given colour and area.
        // A difference count of zero then means the look drew exactly this.
        return draw (w, h, [&] (juce::Graphics& g)
        {
            g.fillAll (background);
            g.setColour (colour);
            KsIconPaths::drawIcon (g, icon, area);
        });
    }
}

//==============================================================================
TEST (DelayMixReadout, ShowsWholePercentRoundedDownWithThreeDigits)
{
    // The percentage is floored and padded to three digits: 0.0099 → 0.99 → "000 %", 0.999 → 99.9
    // → "099 %". For negatives the floor goes away from zero before the sign is dropped: -0.001 →
    // -0.1 → -1 → "001 %".
    const struct { double value; const char* text; } cases[] = {
        { 0.0, "000 %" }, { 0.0099, "000 %" }, { 0.05, "005 %" }, { 0.5, "050 %" },
        { 0.999, "099 %" }, { 1.0, "100 %" },
        // A negative value shows its rounded-down percentage without the sign.
        { -0.05, "005 %" }, { -0.001, "001 %" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (KsCLAF_DelayMixSlider::readoutText (c.value), juce::String (c.text)) << c.value;
}

TEST_F (DelayAreaLooks, MixReadoutDrawsItsDigitsTopLeftAndLightensWhileHovered)
{
    KsCLAF_DelayMixSlider look;
    juce::Slider slider;
    slider.setRange (0.0, 1.0);
    slider.setValue (0.5, juce::dontSendNotification);
    slider.setSize (160, 30);
    slider.setColour (juce::Slider::backgroundColourId, entry (5));
    slider.setColour (juce::Slider::textBoxTextColourId, entry (3));

    // The readout is drawn straight into an image, once plain and once hovered.
    const auto plain = draw (160, 30, [&] (juce::Graphics& g) { look.drawReadout (g, slider, false); });
    const auto hovered = draw (160, 30, [&] (juce::Graphics& g) { look.drawReadout (g, slider, true); });

    // The bottom-right corner lies past the text, so it shows the background unchanged.
    EXPECT_EQ (plain.getPixelAt (159, 29), entry (5));
    // The digits use the text colour darkened by 0.35. They must appear in the left 60 pixels and
    // not in the right 40.
    EXPECT_GT (count (plain, entry (3).darker (0.35f), { 0, 0, 60, 30 }), 10);
    EXPECT_EQ (count (plain, entry (3).darker (0.35f), { 120, 0, 40, 30 }), 0);   // "050 %" is left-aligned

    // While hovered, the background takes a wash of the text colour brightened by 0.5 at alpha 38,
    // checked at the same empty corner.
    const auto wash = over (entry (5), entry (3).brighter (0.5f).withAlpha ((juce::uint8) 38));
    EXPECT_TRUE (near (hovered.getPixelAt (159, 29), wash)) << hovered.getPixelAt (159, 29).toDisplayString (true);
}

//==============================================================================
TEST_F (DelayAreaLooks, ModeButtonsFillByToggleAndBrightenTheirTextUnderThePointer)
{
    KsCLAF_DelayModeButton look;
    StyledButton b (look, 90, 30, "GRAIN");
    style (b.button);

    // Off and not hovered: the face is the button colour and the caption is entry 8.
    auto image = paint (b.button);
    EXPECT_EQ (image.getPixelAt (1, 1), entry (3));
    EXPECT_GT (count (image, entry (8)), 10);

    // Hovering only brightens the caption by 0.3, so no pixel keeps the plain caption colour.
    b.button.setState (juce::Button::buttonOver);
    image = paint (b.button);
    EXPECT_EQ (image.getPixelAt (1, 1), entry (3));   // the highlight leaves the face alone
    EXPECT_EQ (count (image, entry (8)), 0);
    EXPECT_GT (count (image, entry (8).brighter (0.3f)), 10);

    b.button.setState (juce::Button::buttonNormal);
    // Toggled on, the face becomes the on colour and the caption switches to entry 1.
    b.button.setToggleState (true, juce::dontSendNotification);
    image = paint (b.button);
    EXPECT_EQ (image.getPixelAt (1, 1), entry (0));
    EXPECT_GT (count (image, entry (1)), 10);
}

//==============================================================================
TEST_F (DelayAreaLooks, TabsMeasureTheirTextWithinThreeToTenDepths)
{
    KsCLAF_TabbedComp look;
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtBottom);
    bar.setLookAndFeel (&look);
    bar.addTab ("A", entry (3), -1);
    bar.addTab ("SIMPLE DELAY", entry (3), -1);
    // One letter, a normal caption and a 210-character caption, to hit the lower bound, the middle
    // and the upper bound of the width rule.
    bar.addTab (juce::String::repeatedString ("SIMPLE ", 30), entry (3), -1);

    EXPECT_EQ (look.getTabButtonSpaceAroundImage(), 0);
    EXPECT_EQ (look.getTabButtonOverlap (20), -1);

    // At depth 30 the one-letter tab is raised to 3 × 30 = 90 and the long one cut to 10 × 30 =
    // 300.
    EXPECT_EQ (look.getTabButtonBestWidth (*bar.getTabButton (0), 30), 90);
    EXPECT_EQ (look.getTabButtonBestWidth (*bar.getTabButton (2), 30), 300);

    // In between, the text's width in a plain font 0.6 depths high, less 2.
    const auto textWidth = (int) std::ceil (juce::Font (12.0f).getStringWidthFloat ("SIMPLE DELAY"));
    // The text must be wider than three depths (60 at depth 20), or the lower bound would hide the
    // text measure.
    ASSERT_GT (textWidth - 2, 60);
    EXPECT_EQ (look.getTabButtonBestWidth (*bar.getTabButton (1), 20), textWidth - 2);

    bar.setLookAndFeel (nullptr);
}

TEST_F (DelayAreaLooks, TabsAtTheBottomAreFlatWithAnOutlineOnThreeSides)
{
    KsCLAF_TabbedComp look;
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtBottom);
    bar.setLookAndFeel (&look);
    bar.setColour (juce::TabbedButtonBar::frontTextColourId, entry (47));
    bar.setColour (juce::TabbedButtonBar::tabTextColourId, entry (8));
    bar.addTab ("SIMPLE", entry (11), -1);
    bar.addTab ("GRAIN", entry (11), -1);
    bar.setBounds (0, 0, 400, 30);
    bar.setCurrentTabIndex (0);

    auto& front = *bar.getTabButton (0);
    auto& back = *bar.getTabButton (1);
    // A back tab's face comes from its own button colour, while the front tab keeps the colour
    // given to addTab.
    back.setColour (juce::TextButton::buttonColourId, entry (16));
    front.setColour (juce::TabbedButtonBar::tabOutlineColourId, entry (1));   // read from the tab itself
    ASSERT_GT (front.getWidth(), 20);

    const auto frontImage = paint (front);
    const auto w = frontImage.getWidth(), h = frontImage.getHeight();

    EXPECT_EQ (frontImage.getPixelAt (3, 3), entry (11));      // the tab's own colour
    EXPECT_EQ (frontImage.getPixelAt (w / 2, 0), entry (11));  // no line along the top
    // The outline runs along the bottom, left and right edges, matching tabs placed at the bottom.
    EXPECT_EQ (frontImage.getPixelAt (w / 2, h - 1), entry (1));
    EXPECT_EQ (frontImage.getPixelAt (0, h / 2), entry (1));
    EXPECT_EQ (frontImage.getPixelAt (w - 1, h / 2), entry (1));
    EXPECT_GT (count (frontImage, entry (47)), 10);             // front-text colour
    EXPECT_EQ (count (frontImage, entry (8)), 0);

    const auto backImage = paint (back);
    EXPECT_EQ (backImage.getPixelAt (3, 3), entry (16));        // a back tab takes the button colour
    EXPECT_GT (count (backImage, entry (8)), 10);

    // Hover brightens a back tab by 0.15 but darkens the front one by 0.15.
    back.setState (juce::Button::buttonOver);
    EXPECT_EQ (paint (back).getPixelAt (3, 3), entry (16).brighter (0.15f));
    front.setState (juce::Button::buttonOver);
    EXPECT_EQ (paint (front).getPixelAt (3, 3), entry (11).darker (0.15f));

    bar.setLookAndFeel (nullptr);
}

//==============================================================================
TEST_F (DelayAreaLooks, SectionCaptionFillsItsBackgroundAndTimeReadoutDoesNot)
{
    KsCLAF_DelayModeSecLabel captionLook;
    StyledLabel caption (captionLook, 200, 20, "DELAY TIME");
    setLabelColours (caption.label, entry (5), entry (3));
    caption.label.setJustificationType (juce::Justification::centredLeft);

    const auto captionImage = paint (caption.label);
    // The caption look fills its whole background, so the far-right pixel past the text is entry
    // 5.
    EXPECT_EQ (captionImage.getPixelAt (199, 10), entry (5));
    EXPECT_GT (count (captionImage, entry (3), { 0, 0, 40, 20 }), 5);   // starts at the left

    KsCLAF_TimeDispLabel readoutLook;
    StyledLabel readout (readoutLook, 80, 20, "1/16");
    setLabelColours (readout.label, entry (5), entry (3));
    readout.label.setJustificationType (juce::Justification::centred);

    const auto readoutImage = paint (readout.label);
    // The time readout paints no background: its corners stay fully transparent though a
    // background colour is set.
    EXPECT_EQ (readoutImage.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (readoutImage.getPixelAt (79, 19).getAlpha(), 0);
    EXPECT_GT (count (readoutImage, entry (3)), 5);
}

//==============================================================================
TEST_F (DelayAreaLooks, IconButtonsDrawTheIconTheirTextNames)
{
    KsCLAF_SvgButton look;
    // Only these exact texts select an icon; the next test shows that other text draws none.
    const struct { const char* text; KsIcon icon; } cases[] = {
        { "Sync", KsIcon::sync }, { "PingPong", KsIcon::pingPong }, { "Unlink", KsIcon::unlink },
    };

    for (const auto& c : cases)
    {
        for (const auto on : { false, true })
        {
            StyledButton b (look, 40, 40, c.text);
            style (b.button);
            b.button.setToggleState (on, juce::dontSendNotification);

            const auto image = paint (b.button);
            const auto face = on ? entry (0) : entry (3);
            const auto iconColour = on ? entry (1) : entry (8);
            EXPECT_EQ (image.getPixelAt (3, 20), face) << c.text;

            // Inside the icon area the picture is exactly the icon on the face.
            const auto expected = expectedIcon (40, 40, face, iconColour, c.icon, { 6.0f, 6.0f, 28.0f, 28.0f });
            // Compared only inside the icon area, one pixel in from each of its edges.
            EXPECT_EQ (countDifferences (image.getClippedImage ({ 7, 7, 26, 26 }),
                                         expected.getClippedImage ({ 7, 7, 26, 26 })), 0) << c.text << " " << on;
            // The icon colour must also appear in quantity, so an icon drawn in the face colour
            // would not pass.
            EXPECT_GT (count (image, iconColour), 20) << c.text;
        }
    }
}

TEST_F (DelayAreaLooks, IconButtonWithAnyOtherTextOrNoRoomShowsOnlyItsFace)
{
    KsCLAF_SvgButton look;

    // "Sync2" differs only by a suffix, so the match is on the whole text: no icon colour appears
    // and the inner area is pure face.
    StyledButton other (look, 40, 40, "Sync2");
    style (other.button);
    auto image = paint (other.button);
    EXPECT_EQ (count (image, entry (8)), 0);
    EXPECT_EQ (countOther (image, entry (3), { 2, 2, 36, 36 }), 0);

    // A flat button leaves the icon no room: it must not be drawn at its design size.
    StyledButton flat (look, 100, 20, "Unlink");
    style (flat.button);
    image = paint (flat.button);
    EXPECT_EQ (count (image, entry (8)), 0);
}

TEST_F (DelayAreaLooks, TapeLabelDrawsTheTapeIconAndOtherTextsOnlyTheBackground)
{
    KsCLAF_IconLabel look;
    StyledLabel tape (look, 60, 30, "Tape");
    setLabelColours (tape.label, entry (5), entry (3));

    // The icon area is the label inset by one pixel, and the whole label must match the reference
    // exactly.
    const auto expected = expectedIcon (60, 30, entry (5), entry (3), KsIcon::tape, { 1.0f, 1.0f, 58.0f, 28.0f });
    EXPECT_EQ (countDifferences (paint (tape.label), expected), 0);

    // "Tap" is a prefix of "Tape" yet draws nothing; the label shows only its background.
    tape.label.setText ("Tap", juce::dontSendNotification);
    EXPECT_EQ (countOther (paint (tape.label), entry (5)), 0);
}

//==============================================================================
TEST_F (DelayAreaLooks, InvertButtonFramesOffAndWashesOn)
{
    KsCLAF_FbInvButton look;
    StyledButton b (look, 40, 24, "whatever");
    style (b.button);

    // The one-pixel frame is centred on x = 1, so it covers half of column 0.
    auto image = paint (b.button);
    EXPECT_EQ (image.getPixelAt (0, 0), entry (3));
    EXPECT_EQ (image.getPixelAt (3, 4), entry (3));
    // The frame pixel in column 0 is half frame, half face, so the expected colour mixes entries 3
    // and 8 equally, with a tolerance of 3.
    EXPECT_TRUE (near (image.getPixelAt (0, 12), entry (3).interpolatedWith (entry (8), 0.5f), 3));
    EXPECT_GT (count (image, entry (8), { 8, 2, 24, 20 }), 5);   // the caption "Inv"

    // Toggled on: the corner is unchanged, the inside is washed with entry 1 at alpha 25, the
    // frame turns to entry 0 and the caption to entry 1.
    b.button.setToggleState (true, juce::dontSendNotification);
    image = paint (b.button);
    EXPECT_EQ (image.getPixelAt (0, 0), entry (3));
    EXPECT_TRUE (near (image.getPixelAt (3, 4), over (entry (3), entry (1).withAlpha ((juce::uint8) 25))));
    EXPECT_TRUE (near (image.getPixelAt (0, 12), entry (3).interpolatedWith (entry (0), 0.5f), 3));
    EXPECT_GT (count (image, entry (1), { 8, 2, 24, 20 }), 5);
}

TEST_F (DelayAreaLooks, InvertButtonAlwaysReadsInv)
{
    KsCLAF_FbInvButton look;
    StyledButton a (look, 40, 24, "Inv");
    StyledButton b (look, 40, 24, "Polarity");
    style (a.button);
    style (b.button);
    // The caption ignores the button's text: "Inv" and "Polarity" give identical images.
    EXPECT_EQ (countDifferences (paint (a.button), paint (b.button)), 0);
}

//==============================================================================
TEST_F (DelayAreaLooks, ClearButtonOutlinesWhileHighlightedAndLightsItsIconWhileHeld)
{
    KsCLAF_DelayBufClearButton look;
    StyledButton b (look, 40, 30, "Clear");
    style (b.button);

    // The icon area lies 4 pixels in from each side of the 40 × 30 button.
    const juce::Rectangle<float> iconArea (4.0f, 4.0f, 32.0f, 22.0f);

    auto image = paint (b.button);
    EXPECT_EQ (image.getPixelAt (0, 0), entry (3));
    // Idle: an exact match with the icon in entry 8 on the face, so no outline is drawn yet.
    EXPECT_EQ (countDifferences (image, expectedIcon (40, 30, entry (3), entry (8), KsIcon::bufferClear, iconArea)), 0);

    b.button.setState (juce::Button::buttonOver);
    image = paint (b.button);
    // Highlighted: the top-left corner and the right edge's middle take the face darkened by 0.7,
    // the outline colour.
    EXPECT_EQ (image.getPixelAt (0, 0), entry (3).darker (0.7f));
    EXPECT_EQ (image.getPixelAt (39, 15), entry (3).darker (0.7f));
    EXPECT_GT (count (image, entry (8)), 10);

    // Held down: the icon changes wholly from entry 8 to entry 1.
    b.button.setState (juce::Button::buttonDown);
    image = paint (b.button);
    EXPECT_EQ (count (image, entry (8)), 0);
    EXPECT_GT (count (image, entry (1)), 10);
}

//==============================================================================
TEST_F (DelayAreaLooks, TimeRangeSegmentsFillByStateAndHighlight)
{
    KsCLAF_TimeRngButton look;
    // The on colour is entry 0 brightened by 0.05. It is set through setButtonColours below rather
    // than style.
    const auto button = entry (3), on = entry (0).brighter (0.05f);

    // Off faces are the button colour darkened by 1.2, or by 0.55 when hovered. On faces are the
    // on colour, darkened by 0.2 when hovered.
    const struct { bool toggled; bool over; juce::Colour face; } cases[] = {
        { false, false, button.darker (1.2f) },
        { false, true,  button.darker (0.55f) },
        { true,  false, on },
        { true,  true,  on.darker (0.2f) },
    };

    for (const auto& c : cases)
    {
        StyledButton b (look, 60, 27, "Med");
        setButtonColours (b.button, button, on, entry (7), entry (0).darker (1.2f));
        b.button.setToggleState (c.toggled, juce::dontSendNotification);
        b.button.setState (c.over ? juce::Button::buttonOver : juce::Button::buttonNormal);

        const auto image = paint (b.button);
        EXPECT_EQ (image.getPixelAt (3, 13), c.face) << c.toggled << c.over;
        // With no connected edges the checked corners are rounded, so their pixels keep the
        // untouched button colour.
        EXPECT_EQ (image.getPixelAt (0, 0), button) << "a free corner is rounded";
        EXPECT_EQ (image.getPixelAt (59, 26), button) << "a free corner is rounded";

        // The text is the on-text colour when toggled, otherwise entry 7, brightened by 0.3 when
        // hovered.
        const auto text = c.toggled ? entry (0).darker (1.2f) : (c.over ? entry (7).brighter (0.3f) : entry (7));
        EXPECT_GT (count (image, text), 5) << c.toggled << c.over;
    }
}

TEST_F (DelayAreaLooks, TimeRangeSegmentsKeepSquareCornersWhereTheyJoin)
{
    KsCLAF_TimeRngButton look;
    StyledButton b (look, 60, 27, "Med");
    style (b.button);

    // A rounded corner leaves its corner pixel untouched; a square one covers
    // a quarter of it (the segment starts half a pixel in).
    const auto rounded = [&] (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y) == entry (3); };

    // Connected on the left: both left corners are square and both right corners rounded.
    b.button.setConnectedEdges (juce::Button::ConnectedOnLeft);
    auto image = paint (b.button);
    EXPECT_EQ (image.getPixelAt (1, 1), entry (3).darker (1.2f));
    EXPECT_FALSE (rounded (image, 0, 0));
    EXPECT_FALSE (rounded (image, 0, 26));
    EXPECT_TRUE (rounded (image, 59, 0));
    EXPECT_TRUE (rounded (image, 59, 26));

    // Connected on the right and bottom: only the top-left corner is free, so it alone stays
    // rounded.
    b.button.setConnectedEdges (juce::Button::ConnectedOnRight | juce::Button::ConnectedOnBottom);
    image = paint (b.button);
    EXPECT_TRUE (rounded (image, 0, 0));
    EXPECT_FALSE (rounded (image, 59, 0));
    EXPECT_FALSE (rounded (image, 0, 26));
    EXPECT_FALSE (rounded (image, 59, 26));
}

TEST_F (DelayAreaLooks, DisabledTimeRangeSegmentIsOnlyOutlinedAndItsTextStaysOff)
{
    KsCLAF_TimeRngButton look;
    StyledButton b (look, 60, 27, "Long");
    style (b.button);
    b.button.setToggleState (true, juce::dontSendNotification);
    b.button.setEnabled (false);

    const auto image = paint (b.button);
    // Disabled, the face stays the plain button colour though toggled on. The outline uses the on
    // colour darkened by 0.7, and the text stays entry 8, never the on-text colour.
    EXPECT_EQ (image.getPixelAt (3, 13), entry (3));
    EXPECT_GT (count (image, entry (0).darker (0.7f), {}, 40), 20);
    EXPECT_EQ (count (image, entry (1)), 0);
    EXPECT_GT (count (image, entry (8)), 5);
}

TEST_F (DelayAreaLooks, TimeRangeSegmentOfNoSizeGetsOnlyItsBackground)
{
    KsCLAF_TimeRngButton look;

    // One pixel wide or one pixel high: only the background may appear, even when toggled on.
    for (const auto size : { juce::Point<int> (1, 20), juce::Point<int> (30, 1) })
    {
        StyledButton b (look, size.x, size.y, "");
        style (b.button);
        b.button.setToggleState (true, juce::dontSendNotification);
        EXPECT_EQ (countOther (paint (b.button), entry (3)), 0);
    }
}

TEST_F (DelayAreaLooks, TimeRangeCaptionsOfBothPagesAreDrawn)
{
    KsCLAF_TimeRngButton look;

    // Captions from one letter to several; each must leave some text pixels.
    for (const auto* text : { "Short", "Med", "Long", "S", "M", "L", "Vintage", "Modern", "x12", "Hold", "Rev" })
    {
        StyledButton b (look, 60, 27, text);
        style (b.button);
        EXPECT_GT (count (paint (b.button), entry (8)), 3) << text;
    }
}

//==============================================================================
TEST_F (DelayAreaLooks, SidechainButtonDrawsItsPlugByToggleAndNoText)
{
    KsCLAF_ScButton look;
    const juce::Rectangle<float> area (2.4f, 2.4f, 35.2f, 25.2f);   // inset 2.4, then 1 % of 25.2

    for (const auto on : { false, true })
    {
        StyledButton b (look, 40, 30, "SC");
        style (b.button);
        b.button.setToggleState (on, juce::dontSendNotification);

        // The icon area shrinks by a further 1 % of its height, 0.252 pixels. The icon is entry 1
        // when on and entry 8 when off.
        const auto expected = expectedIcon (40, 30, entry (3), on ? entry (1) : entry (8), KsIcon::sidechain,
                                            area.reduced (0.01f * area.getHeight()));
        EXPECT_EQ (countDifferences (paint (b.button), expected), 0) << on;
    }

    StyledButton b (look, 40, 30, "SC");
    style (b.button);
    b.button.setState (juce::Button::buttonOver);
    // Hover darkens the face by 0.5, checked at the corner.
    EXPECT_EQ (paint (b.button).getPixelAt (0, 0), entry (3).darker (0.5f));

    // Too flat for the icon: nothing but the face.
    StyledButton flat (look, 60, 2, "SC");
    style (flat.button);
    EXPECT_EQ (countOther (paint (flat.button), entry (3)), 0);
}

//==============================================================================
namespace
{
    struct LinearSliderFixture
    {
        // Background entry 3, track outline entry 20, value colour entry 0, thumb entry 47
        // darkened by 0.5, text entry 1. The name picks the look's behaviour.
        LinearSliderFixture (const GuiPalette& p, const juce::String& name, int w, int h)
        {
            slider.setName (name);
            slider.setSize (w, h);
            slider.setColour (juce::Slider::backgroundColourId, p.getColour (3));
            slider.setColour (juce::Slider::rotarySliderOutlineColourId, p.getColour (20));
            slider.setColour (juce::Slider::trackColourId, p.getColour (0));
            slider.setColour (juce::Slider::thumbColourId, p.getColour (47).darker (0.5f));
            slider.setColour (juce::Slider::textBoxTextColourId, p.getColour (1));
        }

        // Reads colours back from the slider, so expectations follow what was set.
        juce::Colour colour (int id) const { return slider.findColour (id); }

        juce::Slider slider;
    };
}

TEST_F (DelayAreaLooks, HorizontalSliderRunsItsValueLineFromTheLeftEnd)
{
    KsCLAF_HoriSlider look;
    LinearSliderFixture f (*palette, "accent", 200, 40);
    // The value line is the track colour at alpha 179 laid over the outline colour.
    const auto valueLine = over (f.colour (juce::Slider::rotarySliderOutlineColourId),
                                 f.colour (juce::Slider::trackColourId).withAlpha ((juce::uint8) 179));

    // Drawn at slider position 150 on a 200-pixel width, not hovered.
    const auto image = draw (200, 40, [&] (juce::Graphics& g) { look.drawSlider (g, 0, 0, 200, 40, 150.0f, f.slider, false); });

    EXPECT_EQ (image.getPixelAt (100, 2), entry (3));
    // The line runs from the left end to the thumb at x = 150: x = 20 and 120 show it, and x = 180
    // shows only the outline.
    EXPECT_TRUE (near (image.getPixelAt (20, 20), valueLine)) << image.getPixelAt (20, 20).toDisplayString (true);
    EXPECT_TRUE (near (image.getPixelAt (120, 20), valueLine));
    EXPECT_EQ (image.getPixelAt (180, 20), f.colour (juce::Slider::rotarySliderOutlineColourId));
    EXPECT_EQ (image.getPixelAt (150, 20), f.colour (juce::Slider::thumbColourId));
    // A plain slider draws no centre marker and no end labels.
    EXPECT_EQ (image.getPixelAt (100, 36), entry (3));   // no centre marker
    EXPECT_EQ (count (image, entry (1).darker (0.35f)), 0);   // no labels
}

TEST_F (DelayAreaLooks, CentredHorizontalSlidersStartAtTheMiddleAndAreLabelled)
{
    KsCLAF_HoriSlider look;

    // These two names make the slider bipolar. The value line runs from the centre (x = 100) to
    // the thumb, so x = 60 is outline only and x = 120 is filled. A marker sits at the centre and
    // the labels "1" and "2" at the ends.
    for (const auto* name : { "balance", "shuffle" })
    {
        LinearSliderFixture f (*palette, name, 200, 40);
        const auto outline = f.colour (juce::Slider::rotarySliderOutlineColourId);
        const auto valueLine = over (outline, f.colour (juce::Slider::trackColourId).withAlpha ((juce::uint8) 179));
        const auto labels = entry (1).darker (0.35f);

        const auto image = draw (200, 40, [&] (juce::Graphics& g) { look.drawSlider (g, 0, 0, 200, 40, 150.0f, f.slider, false); });

        EXPECT_EQ (image.getPixelAt (60, 20), outline) << name;
        EXPECT_TRUE (near (image.getPixelAt (120, 20), valueLine)) << name;
        EXPECT_EQ (image.getPixelAt (100, 37), labels) << name;   // the centre marker
        EXPECT_GT (count (image, labels, { 0, 27, 50, 13 }), 3) << name;    // "1"
        EXPECT_GT (count (image, labels, { 150, 27, 50, 13 }), 3) << name;  // "2"
    }
}

TEST_F (DelayAreaLooks, LinearSliderThumbsKeepSevenPercentFromEitherEnd)
{
    KsCLAF_HoriSlider hori;
    LinearSliderFixture h (*palette, "accent", 200, 40);
    const auto thumb = h.colour (juce::Slider::thumbColourId);

    // Positions past the track, -50 and 400, are held 7 % of 200 = 14 pixels from each end, so the
    // thumb lands at 14 and 186.
    auto image = draw (200, 40, [&] (juce::Graphics& g) { hori.drawSlider (g, 0, 0, 200, 40, -50.0f, h.slider, false); });
    EXPECT_EQ (image.getPixelAt (14, 20), thumb);
    image = draw (200, 40, [&] (juce::Graphics& g) { hori.drawSlider (g, 0, 0, 200, 40, 400.0f, h.slider, false); });
    EXPECT_EQ (image.getPixelAt (186, 20), thumb);

    KsCLAF_VerSlider vert;
    LinearSliderFixture v (*palette, "vol", 40, 200);
    // The same limit applies to the vertical slider along y.
    image = draw (40, 200, [&] (juce::Graphics& g) { vert.drawSlider (g, 0, 0, 40, 200, -50.0f, v.slider, false); });
    EXPECT_EQ (image.getPixelAt (20, 14), thumb);
    image = draw (40, 200, [&] (juce::Graphics& g) { vert.drawSlider (g, 0, 0, 40, 200, 400.0f, v.slider, false); });
    EXPECT_EQ (image.getPixelAt (20, 186), thumb);
}

TEST_F (DelayAreaLooks, LinearSlidersBrightenTheThumbWhileHoveredAndHideItWhileDisabled)
{
    KsCLAF_HoriSlider hori;
    LinearSliderFixture h (*palette, "accent", 200, 40);
    const auto thumb = h.colour (juce::Slider::thumbColourId);
    const auto outline = h.colour (juce::Slider::rotarySliderOutlineColourId);

    auto image = draw (200, 40, [&] (juce::Graphics& g) { hori.drawSlider (g, 0, 0, 200, 40, 100.0f, h.slider, true); });
    // Hovered: the thumb is brightened by 0.5.
    EXPECT_EQ (image.getPixelAt (100, 20), thumb.brighter (0.5f));

    // Disabled: no thumb and no value line, so the outline colour shows at both the thumb and the
    // left of the track.
    h.slider.setEnabled (false);
    image = draw (200, 40, [&] (juce::Graphics& g) { hori.drawSlider (g, 0, 0, 200, 40, 100.0f, h.slider, true); });
    EXPECT_EQ (image.getPixelAt (100, 20), outline);
    EXPECT_EQ (image.getPixelAt (20, 20), outline);

    KsCLAF_VerSlider vert;
    LinearSliderFixture v (*palette, "vol", 40, 200);
    const auto valueLine = over (outline, v.colour (juce::Slider::trackColourId).withAlpha ((juce::uint8) 179));
    image = draw (40, 200, [&] (juce::Graphics& g) { vert.drawSlider (g, 0, 0, 40, 200, 100.0f, v.slider, true); });
    EXPECT_EQ (image.getPixelAt (20, 100), thumb.brighter (0.5f));
    // The vertical value line rises from the bottom to the thumb at y = 100, so y = 170 is filled,
    // y = 40 only outlined, and x = 2 is background.
    EXPECT_TRUE (near (image.getPixelAt (20, 170), valueLine));   // rises from the bottom
    EXPECT_EQ (image.getPixelAt (20, 40), outline);
    EXPECT_EQ (image.getPixelAt (2, 100), entry (3));

    v.slider.setEnabled (false);
    image = draw (40, 200, [&] (juce::Graphics& g) { vert.drawSlider (g, 0, 0, 40, 200, 100.0f, v.slider, true); });
    EXPECT_EQ (image.getPixelAt (20, 100), outline);
    EXPECT_EQ (image.getPixelAt (20, 170), outline);
}

//==============================================================================
namespace
{
    struct PanKnobFixture
    {
        // Background entry 3, track entry 20, value arc and pointer entry 39.
        PanKnobFixture (const GuiPalette& p, const juce::String& name, int size = 60)
        {
            knob.setName (name);
            knob.setSize (size, size);
            knob.setColour (juce::Slider::backgroundColourId, p.getColour (3));
            knob.setColour (juce::Slider::thumbColourId, p.getColour (20));
            knob.setColour (juce::Slider::trackColourId, p.getColour (39));
        }

        juce::Image draw (KsCLAF_FlatPanKnob& look, float pos, bool hovered)
        {
            return LookTest::draw (knob.getWidth(), knob.getHeight(), [&] (juce::Graphics& g)
            {
                // The rotary range 1.2π to 2.8π puts the centre at 2π, straight up, and leaves a
                // 0.4π gap around the bottom.
                look.drawKnob (g, knob.getWidth(), knob.getHeight(), pos, 1.2f * pi, 2.8f * pi, knob, hovered);
            });
        }

        // A point on the track arc at an angle clockwise from twelve o'clock.
        static juce::Point<int> onArc (float angle, int size = 60)
        {
            // For the 60-pixel knob r = 29 and the centre is at 30. The point lies 0.95 r = 27.55
            // from the centre, on the arc.
            const auto r = ((float) size - 2.0f) / 2.0f;
            const auto c = 1.0f + r;
            return juce::Point<float> (c + 0.95f * r * std::sin (angle), c - 0.95f * r * std::cos (angle)).toInt();
        }

        juce::Slider knob;
    };
}

TEST_F (DelayAreaLooks, PanKnobGrowsItsValueArcFromTheCentreEitherWay)
{
    KsCLAF_FlatPanKnob look;
    PanKnobFixture f (*palette, "Pan");
    const auto track = entry (20), value = entry (39);
    // 1.75π and 2.25π are 45° either side of straight up.
    const auto upperLeft = PanKnobFixture::onArc (1.75f * pi), upperRight = PanKnobFixture::onArc (2.25f * pi);

    // Position 0.2 maps to 1.2π + 0.2 × 1.6π = 1.52π, so the arc from there to 2π covers 1.75π but
    // not 2.25π. Position 0.8 maps to 2.48π, the mirror case.
    auto image = f.draw (look, 0.2f, false);
    EXPECT_EQ (image.getPixelAt (upperLeft.x, upperLeft.y), value);
    EXPECT_EQ (image.getPixelAt (upperRight.x, upperRight.y), track);

    image = f.draw (look, 0.8f, false);
    EXPECT_EQ (image.getPixelAt (upperLeft.x, upperLeft.y), track);
    EXPECT_EQ (image.getPixelAt (upperRight.x, upperRight.y), value);

    // Within 0.01 of the centre the arc spans only 0.016π, short of either test point. The pointer
    // at (30, 12) still shows in the value colour.
    for (const auto pos : { 0.49f, 0.5f, 0.51f })
    {
        image = f.draw (look, pos, false);
        EXPECT_EQ (image.getPixelAt (upperLeft.x, upperLeft.y), track) << pos;
        EXPECT_EQ (image.getPixelAt (upperRight.x, upperRight.y), track) << pos;
        EXPECT_EQ (image.getPixelAt (30, 12), value) << pos;   // the pointer, straight up
    }

    EXPECT_EQ (image.getPixelAt (59, 59), entry (3));
    // (30, 57) lies inside the 0.4π gap at the bottom, so it stays background.
    EXPECT_EQ (image.getPixelAt (30, 57), entry (3));   // the gap at the bottom of the arc
}

TEST_F (DelayAreaLooks, PanKnobFramesItselfOnlyWhileHoveredActiveAndNotNamedType)
{
    KsCLAF_FlatPanKnob look;
    const auto frame = over (entry (3), entry (39).withAlpha ((juce::uint8) 204));

    // The bracket's stroke is centred on the frame's edge, so the corner pixel
    // is mostly, not wholly, covered.
    PanKnobFixture pan (*palette, "Pan");
    // The hovered corner must lie nearer the frame colour than the background, allowing for
    // partial coverage.
    const auto corner = pan.draw (look, 0.3f, true).getPixelAt (1, 1);
    EXPECT_LT (channelDistance (corner, frame), channelDistance (corner, entry (3)));
    EXPECT_EQ (pan.draw (look, 0.3f, false).getPixelAt (1, 1), entry (3));

    PanKnobFixture type (*palette, "Type");
    // A knob named "Type" does not frame itself, even when hovered.
    EXPECT_EQ (type.draw (look, 0.3f, true).getPixelAt (1, 1), entry (3));

    pan.knob.setEnabled (false);
    // Disabled: no frame, even when hovered.
    EXPECT_EQ (pan.draw (look, 0.3f, true).getPixelAt (1, 1), entry (3));
}

TEST_F (DelayAreaLooks, UnboundPanKnobShowsOnlyBackgroundAndTrack)
{
    KsCLAF_FlatPanKnob look;
    // The name "----" marks an unbound knob: at any position no value colour appears, only the
    // track.
    PanKnobFixture f (*palette, "----");

    for (const auto pos : { 0.0f, 0.5f, 1.0f })
    {
        const auto image = f.draw (look, pos, true);
        EXPECT_EQ (count (image, entry (39), {}, 60), 0) << pos;
        EXPECT_GT (count (image, entry (20)), 50) << pos;
    }
}

TEST_F (DelayAreaLooks, PanKnobWithoutRoomDrawsNoGiantFrame)
{
    KsCLAF_FlatPanKnob look;
    PanKnobFixture f (*palette, "Pan");
    // At 2 × 40 pixels there is no room, and nothing but the background may appear.
    f.knob.setSize (2, 40);

    const auto image = f.draw (look, 0.3f, true);
    EXPECT_EQ (countOther (image, entry (3)), 0);
}

TEST (FlatPanKnobLook, HoldsTheBipolarKnobNameList)
{
    juce::SharedResourcePointer<KsBipolarKnobNames> names;
    // The test's own pointer is the only holder at first.
    EXPECT_EQ (names.getReferenceCount(), 1);
    {
        // Creating the look takes a second reference to the same shared name list, which is
        // released when the look goes.
        juce::SharedResourcePointer<KsCLAF_FlatPanKnob> look;
        EXPECT_EQ (names.getReferenceCount(), 2);
    }
    EXPECT_EQ (names.getReferenceCount(), 1);
}
