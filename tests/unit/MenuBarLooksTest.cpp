/*
 * Unit tests paint each menu-bar look-and-feel class onto images and check pixel colours, counts
 * and placements against palette entries or against reference images drawn with the same icon
 * paths. The fixture supplies a shared palette and the button colour scheme. StyledButton and
 * StyledLabel attach a look to a sized component and detach it on destruction, so each test
 * declares its look before the wrapper that uses it. The EQ label tests use two column probes that
 * tell a flat line near the vertical middle apart from a curve that reaches away from it.
 */
#include <gtest/gtest.h>

#include "unit/LookTestSupport.h"

#include "core/GuiPalette.h"
#include "lookandfeel/KsCLAF_EqLabel.h"
#include "lookandfeel/KsCLAF_FlatButton.h"
#include "lookandfeel/KsCLAF_InfoSvgLabel.h"
#include "lookandfeel/KsCLAF_LogoLabel.h"
#include "lookandfeel/KsCLAF_PresetButton.h"
#include "lookandfeel/KsCLAF_ToolbarButton.h"
#include "lookandfeel/KsCLAF_TooltipLabel.h"
#include "lookandfeel/KsDefaultLookHolder.h"
#include "lookandfeel/KsIconPaths.h"

#include <cmath>

using namespace LookTest;

namespace
{
    class MenuBarLooks : public ::testing::Test
    {
    protected:
        // SharedResourcePointer gives every fixture alive at the same time one shared GuiPalette,
        // so an entry number maps to the same colour within a run.
        juce::SharedResourcePointer<GuiPalette> palette;
        KsDefaultLookHolder defaultLook;

        // Looks up a palette colour by index; the indices are used as given, with no meaning
        // attached here.
        juce::Colour entry (int i) const { return palette->getColour (i); }

        void style (juce::Component& c) const
        {
            // In the tests below, entry 2 is the resting fill, entry 4 the held fill and hover
            // outline, entry 3 the text and icon ink, and entry 47 the ink while held.
            setButtonColours (c, entry (2), entry (4), entry (3), entry (47));
        }
    };

    struct StyledButton
    {
        StyledButton (juce::LookAndFeel& look, int w, int h, const juce::String& text)
        {
            button.setLookAndFeel (&look);
            button.setSize (w, h);
            button.setButtonText (text);
        }
        // Detaches the look before it is destroyed; tests declare the look first, so this wrapper
        // is destroyed before it and the button never points at a dead look.
        ~StyledButton() { button.setLookAndFeel (nullptr); }

        juce::TextButton button;
    };

    struct StyledLabel
    {
        StyledLabel (juce::LookAndFeel& look, int w, int h, const juce::String& text)
        {
            label.setLookAndFeel (&look);
            label.setSize (w, h);
            label.setText (text, juce::dontSendNotification);
        }
        // Same detach order as StyledButton.
        ~StyledLabel() { label.setLookAndFeel (nullptr); }

        juce::Label label;
    };
}

//==============================================================================
TEST_F (MenuBarLooks, LogoLabelWritesItsTextInTheLabelColours)
{
    KsCLAF_LogoLabel look;
    StyledLabel logo (look, 200, 40, "Zentavo");
    setLabelColours (logo.label, entry (2), entry (0));
    logo.label.setJustificationType (juce::Justification::centredLeft);

    const auto image = paint (logo.label);
    // The far corner, well past left-justified text, must still show the background.
    EXPECT_EQ (image.getPixelAt (199, 39), entry (2));
    // More than 20 text-coloured pixels in the first 60 columns confirm the text sits at the left
    // in entry 0.
    EXPECT_GT (count (image, entry (0), { 0, 0, 60, 40 }), 20);
}

//==============================================================================
TEST_F (MenuBarLooks, PresetButtonDrawsIconsForItsIconTextsAndNoText)
{
    KsCLAF_PresetButton look;
    // Each case pairs a text that the look replaces with an icon and the fraction of the height
    // trimmed from the top and the bottom.
    const struct { const char* text; KsIcon icon; float inset; } cases[] = {
        { "Undo", KsIcon::undo, 0.15f }, { "Redo", KsIcon::redo, 0.15f }, { "Menu", KsIcon::menu, 0.25f },
        { "<", KsIcon::previousPreset, 0.25f }, { ">", KsIcon::nextPreset, 0.25f },
    };

    for (const auto& c : cases)
    {
        StyledButton b (look, 50, 30, c.text);
        style (b.button);

        // Worked: 0.15 × 30 = 4.5 floors to 4, an icon box from y 4 to 26; 0.25 × 30 = 7.5 floors
        // to 7, a box from y 7 to 23. Zero differences below means the look lands on these same
        // whole-pixel insets.
        const auto inset = std::floor (c.inset * 30.0f);
        const auto expected = draw (50, 30, [&] (juce::Graphics& g)
        {
            g.fillAll (entry (2));
            g.setColour (entry (3));
            KsIconPaths::drawIcon (g, c.icon, { 0.0f, inset, 50.0f, 30.0f - 2.0f * inset });
        });

        // The reference has no caption, so a match also shows that no text is drawn over the icon.
        EXPECT_EQ (countDifferences (paint (b.button), expected), 0) << c.text;
    }
}

TEST_F (MenuBarLooks, PresetButtonWritesAnyOtherText)
{
    KsCLAF_PresetButton look;
    StyledButton save (look, 80, 30, "Save");
    style (save.button);

    const auto image = paint (save.button);
    // Pixel (1,1) lies in the resting fill, with no outline while not hovered.
    EXPECT_EQ (image.getPixelAt (1, 1), entry (2));
    EXPECT_GT (count (image, entry (3)), 20);
    EXPECT_EQ (count (image, entry (3), { 0, 0, 10, 30 }), 0);   // centred, clear of the edges
}

TEST_F (MenuBarLooks, PresetButtonLightsWhileHeldAndOutlinesWhileHovered)
{
    KsCLAF_PresetButton look;
    StyledButton b (look, 80, 30, "Save as");
    style (b.button);

    b.button.setState (juce::Button::buttonOver);
    auto image = paint (b.button);
    EXPECT_EQ (image.getPixelAt (0, 0), entry (4));    // the outline
    // Two pixels in, the resting fill still shows, so hovering only adds an outline.
    EXPECT_EQ (image.getPixelAt (2, 2), entry (2));
    EXPECT_GT (count (image, entry (3)), 20);

    b.button.setState (juce::Button::buttonDown);
    image = paint (b.button);
    // While held, the fill switches to entry 4 and all text pixels use entry 47, none entry 3.
    EXPECT_EQ (image.getPixelAt (2, 2), entry (4));
    EXPECT_GT (count (image, entry (47)), 20);
    EXPECT_EQ (count (image, entry (3)), 0);
}

//==============================================================================
TEST_F (MenuBarLooks, FlatButtonFillsByStateAndDarkensWhileHovered)
{
    KsCLAF_FlatButton look;
    StyledButton b (look, 120, 30, "Overwrite");
    style (b.button);

    auto image = paint (b.button);
    EXPECT_EQ (image.getPixelAt (1, 1), entry (2));
    // With a 30-pixel height, a tenth means rows 0 to 2 stay free of text.
    EXPECT_GT (count (image, entry (3)), 20);
    EXPECT_EQ (count (image, entry (3), { 0, 0, 120, 3 }), 0);   // kept inside a tenth of the height

    b.button.setState (juce::Button::buttonOver);
    // Hovering darkens the resting fill by 0.3 rather than swapping colours.
    EXPECT_EQ (paint (b.button).getPixelAt (1, 1), entry (2).darker (0.3f));

    b.button.setState (juce::Button::buttonDown);
    image = paint (b.button);
    // While held, entry 4 replaces the fill, still darkened by 0.3, and the text uses entry 47.
    EXPECT_EQ (image.getPixelAt (1, 1), entry (4).darker (0.3f));
    EXPECT_GT (count (image, entry (47)), 20);
}

//==============================================================================
TEST_F (MenuBarLooks, InfoLabelShowsOnlyTheIconAtFourFifthsOpacity)
{
    KsCLAF_InfoSvgLabel look;
    StyledLabel info (look, 24, 24, "some text");
    setLabelColours (info.label, entry (5), entry (3));

    const auto expected = draw (24, 24, [&] (juce::Graphics& g)
    {
        g.fillAll (entry (5));
        // 204 is 0.8 × 255, the four-fifths opacity. The label text is not drawn, so the reference
        // holds only the icon, inset one pixel on each side of the 24-pixel square.
        g.setColour (entry (3).withAlpha ((juce::uint8) 204));
        KsIconPaths::drawIcon (g, KsIcon::info, { 1.0f, 1.0f, 22.0f, 22.0f });
    });

    EXPECT_EQ (countDifferences (paint (info.label), expected), 0);
    // The reference itself must hold over 20 blended icon pixels, so the zero-difference check is
    // not two empty images agreeing.
    EXPECT_GT (count (expected, over (entry (5), entry (3).withAlpha ((juce::uint8) 204))), 20);
}

//==============================================================================
TEST_F (MenuBarLooks, TooltipLineWritesItsTextAtFourFifthsOpacity)
{
    KsCLAF_TooltipLabel look;
    StyledLabel tip (look, 400, 20, "Mix : Sets the dry/wet balance");
    setLabelColours (tip.label, entry (5), entry (3));
    tip.label.setJustificationType (juce::Justification::centredLeft);

    const auto image = paint (tip.label);
    // The blended shade expected where text lies on entry 5.
    const auto ink = over (entry (5), entry (3).withAlpha ((juce::uint8) 204));
    EXPECT_EQ (image.getPixelAt (399, 10), entry (5));
    EXPECT_GT (count (image, ink, { 0, 0, 100, 20 }), 10);
    // No pixel at full entry 3 means the reduced opacity applies to all of the text.
    EXPECT_EQ (count (image, entry (3)), 0);

    const juce::Font own ("Regular", 13.0f, juce::Font::italic);
    tip.label.setFont (own);
    // A font set on the label is returned unchanged, so the look does not replace it.
    EXPECT_EQ (look.getLabelFont (tip.label), own);
}

TEST_F (MenuBarLooks, TooltipLineSqueezesALongTextToFitItsWidth)
{
    KsCLAF_TooltipLabel look;
    StyledLabel tip (look, 300, 20, juce::String::repeatedString ("Feedback : amount of delayed signal fed back. ", 4));
    setLabelColours (tip.label, entry (5), entry (3));
    tip.label.setJustificationType (juce::Justification::centredLeft);

    const auto ink = over (entry (5), entry (3).withAlpha ((juce::uint8) 204));
    const auto image = paint (tip.label);

    // Squeezed rather than cut short: the text reaches the far end but not past the inset.
    EXPECT_GT (count (image, ink, { 250, 0, 49, 20 }), 3);
    EXPECT_EQ (count (image, ink, { 299, 0, 1, 20 }), 0);
}

//==============================================================================
namespace
{
    struct EqLabelFixture
    {
        EqLabelFixture (KsCLAF_EqLabel& look, const GuiPalette& p, const juce::String& text)
            : label (look, 100, 40, text)
        {
            // Every EQ label gets entry 2 as background and entry 3 as line colour, the colours
            // the probes and counts compare against.
            setLabelColours (label.label, p.getColour (2), p.getColour (3));
        }

        StyledLabel label;
    };

    // Whether a column of the image holds any curve pixel near the vertical middle,
    // and how far from the middle its curve pixels reach.
    bool inkNearMiddle (const juce::Image& image, int x, juce::Colour background)
    {
        // With a 40-pixel label, mid is 20, so only rows 19 and 20 are checked.
        const auto mid = image.getHeight() / 2;
        for (int y = mid - 1; y <= mid; ++y)
            if (channelDistance (image.getPixelAt (x, y), background) > 40)
                return true;
        return false;
    }

    bool inkAwayFromMiddle (const juce::Image& image, int x, juce::Colour background)
    {
        const auto mid = image.getHeight() / 2;
        // For height 40, rows 0 to 15 and 25 to 39 count as away from the middle. A channel
        // distance over 40 marks a pixel as line rather than background.
        for (int y = 0; y < image.getHeight(); ++y)
            if (std::abs (y - mid) > 4 && channelDistance (image.getPixelAt (x, y), background) > 40)
                return true;
        return false;
    }
}

TEST_F (MenuBarLooks, EqLowLabelShowsAShelfFlatOnTheRightAndBranchingOnTheLeft)
{
    KsCLAF_EqLabel look;
    EqLabelFixture low (look, *palette, "low");
    const auto image = paint (low.label.label);

    // At x 80 the line is flat through the middle; at x 20 it appears only away from the middle.
    EXPECT_TRUE (inkNearMiddle (image, 80, entry (2)));
    EXPECT_FALSE (inkAwayFromMiddle (image, 80, entry (2)));
    EXPECT_TRUE (inkAwayFromMiddle (image, 20, entry (2)));
    EXPECT_FALSE (inkNearMiddle (image, 20, entry (2)));

    // Stretched onto the inner area: nothing within 13 % of the sides or 23 % of top and bottom.
    EXPECT_EQ (countOther (image, entry (2), { 0, 0, 11, 40 }), 0);
    // Worked: 13 % of 100 is 13 and 23 % of 40 is 9.2, so the strips of 11 columns and 8 rows
    // checked here lie inside those margins.
    EXPECT_EQ (countOther (image, entry (2), { 89, 0, 11, 40 }), 0);
    EXPECT_EQ (countOther (image, entry (2), { 0, 0, 100, 8 }), 0);
    EXPECT_EQ (countOther (image, entry (2), { 0, 32, 100, 8 }), 0);
    // Over 30 pixels in entry 3 show the shelf is actually drawn.
    EXPECT_GT (count (image, entry (3)), 30);
}

TEST_F (MenuBarLooks, EqHighLabelMirrorsTheShelf)
{
    KsCLAF_EqLabel look;
    EqLabelFixture low (look, *palette, "low");
    EqLabelFixture high (look, *palette, "high");
    const auto lowImage = paint (low.label.label);
    const auto highImage = paint (high.label.label);

    EXPECT_TRUE (inkNearMiddle (highImage, 20, entry (2)));
    EXPECT_FALSE (inkAwayFromMiddle (highImage, 20, entry (2)));
    EXPECT_TRUE (inkAwayFromMiddle (highImage, 80, entry (2)));

    // Pixel for pixel, "high" is "low" mirrored left to right (a few edge pixels aside).
    int mismatches = 0;
    // Compares each pixel with the one at 99 − x within a tolerance of 60, and allows fewer than
    // 10 of the 4000 pixels to disagree.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            if (! near (highImage.getPixelAt (x, y), lowImage.getPixelAt (99 - x, y), 60))
                ++mismatches;
    EXPECT_LT (mismatches, 10);
}

TEST_F (MenuBarLooks, EqMidLabelShowsABellAcrossTheWholeLabel)
{
    KsCLAF_EqLabel look;
    EqLabelFixture mid (look, *palette, "mid");
    const auto image = paint (mid.label.label);

    EXPECT_TRUE (inkNearMiddle (image, 1, entry (2)));     // the flat ends reach the sides
    EXPECT_TRUE (inkNearMiddle (image, 98, entry (2)));
    EXPECT_TRUE (inkAwayFromMiddle (image, 50, entry (2)));  // peak and dip
    // The middle column has no flat part, because the bell leaves the centre line there.
    EXPECT_FALSE (inkNearMiddle (image, 50, entry (2)));
}

TEST_F (MenuBarLooks, EqLabelWithAnyOtherTextShowsOnlyItsBackground)
{
    KsCLAF_EqLabel look;

    // Shapes appear only for the exact lowercase texts; a capital, a shorter prefix, an empty
    // string or another word must leave only the background.
    for (const auto* text : { "Low", "lo", "", "band" })
    {
        EqLabelFixture other (look, *palette, text);
        EXPECT_EQ (countOther (paint (other.label.label), entry (2)), 0) << text;
    }
}

//==============================================================================
namespace
{
    struct TestItem : juce::ToolbarItemComponent
    {
        // Item id 1 with the given text, built as a button item.
        TestItem (const juce::String& text) : juce::ToolbarItemComponent (1, text, true) {}

        bool getToolbarItemSizes (int, bool, int& preferred, int& min, int& max) override
        {
            // Fixed 80-pixel sizes keep toolbar layout out of the test.
            preferred = min = max = 80;
            return true;
        }
        // Empty painting, so only the look's own calls put pixels on the images.
        void paintButtonArea (juce::Graphics&, int, int, bool, bool) override {}
        void contentAreaChanged (const juce::Rectangle<int>&) override {}
    };
}

TEST_F (MenuBarLooks, ToolbarButtonFaceLeavesADarkPixelOnEitherSide)
{
    KsCLAF_ToolbarButton look;

    for (const auto on : { false, true })
    {
        StyledButton b (look, 40, 20, "x");
        style (b.button);
        b.button.setToggleState (on, juce::dontSendNotification);

        const auto image = paint (b.button);
        // The outermost column on each side keeps the fixed dark colour whether or not the button
        // is toggled on.
        EXPECT_EQ (image.getPixelAt (0, 10), juce::Colour (0xff121212));
        EXPECT_EQ (image.getPixelAt (39, 10), juce::Colour (0xff121212));
        // Between those columns the face is a single fill, entry 4 when on and entry 2 when off,
        // so the text "x" is never drawn.
        EXPECT_EQ (countOther (image, on ? entry (4) : entry (2), { 1, 0, 38, 20 }), 0) << "no text drawn";
    }
}

TEST_F (MenuBarLooks, ToolbarBackgroundPaintsNothing)
{
    KsCLAF_ToolbarButton look;
    juce::Toolbar toolbar;
    toolbar.setColour (juce::Toolbar::backgroundColourId, entry (9));

    const auto image = draw (100, 30, [&] (juce::Graphics& g) { look.paintToolbarBackground (g, 100, 30, toolbar); });
    // Every pixel must stay transparent black, even though the toolbar has a background colour
    // set.
    EXPECT_EQ (countOther (image, juce::Colours::transparentBlack), 0);
}

TEST_F (MenuBarLooks, ToolbarItemLabelIsARoundedBoxWithCaptionAndArrows)
{
    KsCLAF_ToolbarButton look;
    TestItem item ("EQ");
    item.setSize (80, 30);
    const auto base = entry (11);
    item.setColour (juce::Toolbar::backgroundColourId, base);
    // Caption and arrow colour is derived from the item's background, brightened by 3.8.
    const auto ink = base.brighter (3.8f);

    auto image = draw (80, 30, [&] (juce::Graphics& g) { look.paintItemLabel (g, 0, 0, 80, 30, "EQ", item, false); });
    // The left edge at mid-height is the box border, base darkened by 0.9, while (5,5) inside the
    // box is the plain base.
    EXPECT_EQ (image.getPixelAt (0, 15), base.darker (0.9f));
    EXPECT_EQ (image.getPixelAt (5, 5), base);
    EXPECT_GT (count (image, ink, { 25, 0, 30, 30 }), 10);   // the caption, centred

    // The right arrow fills the last quarter shrunk by 0.28 of the height
    // (68.4 to 71.6), its mirror the same span from the left (8.4 to 11.6).
    const auto arrows = KsCLAF_ToolbarButton::createArrows (0, 0, 80, 30).getBounds();
    EXPECT_NEAR (arrows.getX(), 8.4f, 0.01f);
    EXPECT_NEAR (arrows.getRight(), 71.6f, 0.01f);
    EXPECT_NEAR (arrows.getY(), 8.4f, 0.01f);
    EXPECT_NEAR (arrows.getBottom(), 21.6f, 0.01f);
    // Pixels (69,15) and (10,15) lie inside the right and left arrow spans at mid-height.
    EXPECT_EQ (image.getPixelAt (69, 15), ink);
    EXPECT_EQ (image.getPixelAt (10, 15), ink);
    EXPECT_EQ (image.getPixelAt (40, 27), base);   // nothing between caption and bottom

    image = draw (80, 30, [&] (juce::Graphics& g) { look.paintItemLabel (g, 0, 0, 80, 30, "EQ", item, true); });
    // With the final flag set, the box fill darkens by 0.55.
    EXPECT_EQ (image.getPixelAt (5, 5), base.darker (0.55f));
}

TEST_F (MenuBarLooks, NarrowToolbarItemShowsItsBoxAndArrowsButNoCaption)
{
    KsCLAF_ToolbarButton look;
    TestItem item ("EQ");
    item.setSize (4, 30);
    item.setColour (juce::Toolbar::backgroundColourId, entry (11));

    const auto withText = draw (4, 30, [&] (juce::Graphics& g) { look.paintItemLabel (g, 0, 0, 4, 30, "EQ", item, false); });
    const auto withoutText = draw (4, 30, [&] (juce::Graphics& g) { look.paintItemLabel (g, 0, 0, 4, 30, "", item, false); });
    // At 4 pixels wide the caption is dropped, so text and an empty string paint identically,
    // while the border colour still appears.
    EXPECT_EQ (countDifferences (withText, withoutText), 0);
    EXPECT_GT (count (withText, entry (11).darker (0.9f)), 0);
}
