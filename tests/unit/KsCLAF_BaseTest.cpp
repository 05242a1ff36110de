/*
 * Tests the font choice, sharing, metrics and alert helpers of KsCLAF_Base without opening any
 * desktop window. The font tests map names to EmbeddedFont entries with an exact, case-sensitive
 * lookup and load each embedded file as a typeface. They then follow the framework's font path
 * through KsDefaultLookHolder, which installs the look as the default and gives it back only when
 * the last holder ends. The metric tests pin static size formulas with worked numbers. The alert
 * tests record the buttons that addAlertButtons reports through a callback, and they paint alert
 * boxes into images to check the icon cut-out and the text margin.
 */
#include <gtest/gtest.h>

#include "lookandfeel/KsCLAF_Base.h"
#include "lookandfeel/KsDefaultLookHolder.h"

namespace
{
    using EF = KsCLAF_Base::EmbeddedFont;

    struct FontCase
    {
        const char* name;
        EF expected;
    };

    // Several names share one file: Thin and Light take the regular file, and Black takes the bold
    // one. The style test further down reuses this table.
    const FontCase fontCases[] = {
        { "Thin", EF::asapRegular },
        { "Light", EF::asapRegular },
        { "Regular", EF::asapRegular },
        { "Medium", EF::asapMedium },
        { "SemiBold", EF::asapSemiBold },
        { "Bold", EF::asapBold },
        { "Black", EF::asapBold },
        { "Logo", EF::mogra },
        { "Numb", EF::chelseaMarket },
        // exact and case-sensitive: anything else is Asap Regular
        { "numb", EF::asapRegular },
        { "black", EF::asapRegular },
        { "Black Italic", EF::asapRegular },
        { "Bold ", EF::asapRegular },
        { "", EF::asapRegular },
        { "Chelsea Market", EF::asapRegular },
        { "<Sans-Serif>", EF::asapRegular },
    };

    // Name and style together make a comparable, printable key for a typeface; a null pointer
    // gives "(none)".
    juce::String describe (const juce::Typeface::Ptr& t)
    {
        return t == nullptr ? juce::String ("(none)") : t->getName() + " / " + t->getStyle();
    }

    // Builds a typeface straight from the embedded bytes, with no look involved, to give the
    // expected value for the lookups through the framework.
    juce::Typeface::Ptr typefaceOfFile (EF file)
    {
        const auto d = KsCLAF_Base::getEmbeddedFontData (file);
        return juce::Typeface::createSystemTypefaceFor (d.data, d.size);
    }
}

TEST (KsCLAF_BaseFonts, TypefaceNamesSelectTheirFile)
{
    // The last table entry depends on this default name falling back to the regular file.
    EXPECT_EQ (juce::Font::getDefaultSansSerifFontName(), "<Sans-Serif>");

    for (const auto& c : fontCases)
        EXPECT_EQ (KsCLAF_Base::getEmbeddedFontFor (c.name), c.expected) << "name \"" << c.name << "\"";
}

TEST (KsCLAF_BaseFonts, EveryEmbeddedFileIsAUsableDistinctTypeface)
{
    juce::StringArray seen;

    // Each index below numEmbeddedFonts is cast to the enum, so every enumerator in that range is
    // checked.
    for (int i = 0; i < KsCLAF_Base::numEmbeddedFonts; ++i)
    {
        const auto d = KsCLAF_Base::getEmbeddedFontData ((EF) i);
        ASSERT_NE (d.data, nullptr);
        // The size floor catches empty or cut-short data.
        EXPECT_GT (d.size, 50000u);

        auto face = typefaceOfFile ((EF) i);
        ASSERT_NE (face, nullptr);
        EXPECT_GT (face->getAscent(), 0.0f);
        // The list of keys already seen rejects two files that load to the same name and style.
        EXPECT_FALSE (seen.contains (describe (face))) << describe (face);
        seen.add (describe (face));

        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        // Shaping "A" and taking its outline shows that the file holds real glyph shapes.
        face->getGlyphPositions ("A", glyphs, offsets);
        ASSERT_EQ (glyphs.size(), 1);
        juce::Path outline;
        face->getOutlineForGlyph (glyphs[0], outline);
        EXPECT_FALSE (outline.isEmpty());
    }

    EXPECT_TRUE (describe (typefaceOfFile (EF::mogra)).startsWith ("Mogra"));
    EXPECT_TRUE (describe (typefaceOfFile (EF::chelseaMarket)).startsWith ("Chelsea Market"));
    EXPECT_TRUE (describe (typefaceOfFile (EF::asapBold)).startsWith ("Asap"));
}

// Through the framework's font path: the cache asks the default look, and the
// style flags of a font never change the file.
TEST (KsCLAF_BaseFonts, FontsResolveThroughTheDefaultLookWhateverTheirStyle)
{
    KsDefaultLookHolder holder;
    // Making a holder installs its look as the framework default.
    ASSERT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &holder.get());

    const int styles[] = { juce::Font::plain, juce::Font::bold, juce::Font::italic,
                           juce::Font::bold | juce::Font::italic };

    for (const auto& c : fontCases)
    {
        if (juce::String (c.name).isEmpty())
            continue;   // a font always has a name

        const auto expected = describe (typefaceOfFile (c.expected));

        for (auto style : styles)
            EXPECT_EQ (describe (juce::Font (c.name, 20.0f, style).getTypefacePtr()), expected)
                << "name \"" << c.name << "\" style " << style;
    }

    // The framework's own default font is served too.
    EXPECT_EQ (describe (juce::Font (16.0f).getTypefacePtr()), describe (typefaceOfFile (EF::asapRegular)));
}

TEST (KsCLAF_BaseFonts, OnlyTheLastHolderResetsTheDefaultLook)
{
    juce::LookAndFeel* ours = nullptr;
    {
        // The first holder sits in a unique_ptr, so it can be released while the second one is
        // still alive.
        auto first = std::make_unique<KsDefaultLookHolder>();
        KsDefaultLookHolder second;
        ours = &second.get();
        // Both holders hand out the same look instance.
        EXPECT_EQ (&first->get(), ours);

        first.reset();   // another editor is still open
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), ours);
        EXPECT_EQ (describe (juce::Font ("Logo", 20.0f, 0).getTypefacePtr()), describe (typefaceOfFile (EF::mogra)));
    }

    // The last holder gave the look back: the framework's own default serves again,
    // and no typeface of ours is left in the cache under our names.
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), ours);
    // Once the last holder has gone, "Logo" no longer resolves to the embedded file. This shows
    // that the cache dropped the look's typefaces.
    EXPECT_NE (describe (juce::Font ("Logo", 20.0f, 0).getTypefacePtr()), describe (typefaceOfFile (EF::mogra)));
}

//==============================================================================
TEST (KsCLAF_BaseSharing, UseCountReturnsToZeroWithTheLastHolder)
{
    {
        juce::SharedResourcePointer<KsCLAF_Base> a;
        // The first pointer creates the shared instance and holds the only use.
        EXPECT_EQ (a.getReferenceCount(), 1);
        {
            juce::SharedResourcePointer<KsCLAF_Base> b;
            EXPECT_EQ (&a.get(), &b.get());
            // A second pointer shares the same instance and raises the count.
            EXPECT_EQ (a.getReferenceCount(), 2);
        }
        EXPECT_EQ (a.getReferenceCount(), 1);
    }

    // Had a use been left behind, the next holder would not be the first one.
    juce::SharedResourcePointer<KsCLAF_Base> fresh;
    EXPECT_EQ (fresh.getReferenceCount(), 1);
}

//==============================================================================
TEST (KsCLAF_BaseMetrics, AlertAndSliderPopupSettings)
{
    KsCLAF_Base look;
    EXPECT_EQ (look.getAlertBoxWindowFlags(), 257);
    EXPECT_EQ (look.getAlertWindowButtonHeight(), 28);

    juce::Slider slider;
    slider.setSize (100, 40);
    EXPECT_EQ (look.getSliderPopupPlacement (slider), 1);   // above the slider

    // The typeface name "SemiBold" picks its embedded file through the name table tested above.
    const auto popupFont = look.getSliderPopupFont (slider);
    EXPECT_EQ (popupFont.getTypefaceName(), "SemiBold");
    EXPECT_TRUE (popupFont.isBold());
    EXPECT_FLOAT_EQ (popupFont.getHeight(), 14.0f);

    // The heights work out to the slider height times 0.35, rounded: 40 gives exactly 14.
    slider.setSize (100, 41);   // 14.35 rounds to 14
    EXPECT_FLOAT_EQ (look.getSliderPopupFont (slider).getHeight(), 14.0f);
    slider.setSize (100, 43);   // 15.05 rounds to 15
    EXPECT_FLOAT_EQ (look.getSliderPopupFont (slider).getHeight(), 15.0f);
}

TEST (KsCLAF_BaseMetrics, AlertFontsFollowTheButtonHeight)
{
    KsDefaultLookHolder holder;   // point heights depend on the served typeface

    // Only the button height is overridden, to show that the alert fonts read it through the
    // virtual call.
    struct TallButtons : KsCLAF_Base
    {
        int getAlertWindowButtonHeight() override { return 40; }
    };

    KsCLAF_Base base;
    TallButtons tall;

    // Each getter is paired with its fraction of the button height: for example, 28 × 0.58 gives
    // 16.24 points.
    const std::pair<juce::Font (KsCLAF_Base::*)(), float> fonts[] = {
        { &KsCLAF_Base::getAlertWindowTitleFont, 0.58f },
        { &KsCLAF_Base::getAlertWindowMessageFont, 0.57f },
        { &KsCLAF_Base::getAlertWindowFont, 0.4f },
    };

    for (const auto& [getter, factor] : fonts)
    {
        const auto f = (base.*getter)();
        EXPECT_EQ (f.getTypefaceName(), "Medium");
        EXPECT_TRUE (f.isBold());
        EXPECT_NEAR (f.getHeightInPoints(), 28.0f * factor, 0.01f);
        EXPECT_NEAR ((tall.*getter)().getHeightInPoints(), 40.0f * factor, 0.01f);
    }
}

TEST (KsCLAF_BaseMetrics, AlertIconGeometry)
{
    // roomy alert: min(height + 20, 130)
    EXPECT_EQ (KsCLAF_Base::getAlertIconSize (300, 200, false), 130);
    // 90 + 20 = 110, which is under the 130 cap; the second argument plays no part when the flag
    // is false.
    EXPECT_EQ (KsCLAF_Base::getAlertIconSize (90, 20, false), 110);
    // three buttons or extra components: also at most text height + 50
    EXPECT_EQ (KsCLAF_Base::getAlertIconSize (300, 40, true), 90);
    // 200 + 50 = 250 leaves the 130 cap in force.
    EXPECT_EQ (KsCLAF_Base::getAlertIconSize (300, 200, true), 130);

    // The square starts at minus a tenth of its size (integer division).
    EXPECT_EQ (KsCLAF_Base::getAlertIconArea (130), juce::Rectangle<int> (-13, -13, 130, 130));
    // 95 / 10 = 9 in integer division, so the square starts at (-9, -9).
    EXPECT_EQ (KsCLAF_Base::getAlertIconArea (95), juce::Rectangle<int> (-9, -9, 95, 95));
}

TEST (KsCLAF_BaseMetrics, BubbleArrowBaseWidth)
{
    // The three rectangles show the width following the shorter side (30 gives 6, 20 gives 4) and
    // stopping at 15 for a 200 × 100 body.
    EXPECT_FLOAT_EQ (KsCLAF_Base::getBubbleArrowBaseWidth ({ 0.0f, 0.0f, 200.0f, 30.0f }), 6.0f);
    EXPECT_FLOAT_EQ (KsCLAF_Base::getBubbleArrowBaseWidth ({ 0.0f, 0.0f, 200.0f, 100.0f }), 15.0f);
    EXPECT_FLOAT_EQ (KsCLAF_Base::getBubbleArrowBaseWidth ({ 0.0f, 0.0f, 20.0f, 100.0f }), 4.0f);
}

//==============================================================================
//==============================================================================
// An alert window always opens a desktop window, so the alert look is checked
// through the parts of it that need none.

namespace
{
    // Records the arguments of one button-adding callback.
    struct AddedButton
    {
        juce::String text;
        int result;
        juce::KeyPress key1, key2;

        // A button answers a key if either of its two shortcuts matches it.
        bool answers (const juce::KeyPress& k) const { return key1 == k || key2 == k; }
    };

    // Collects the buttons that addAlertButtons reports, in call order, for the first n of the
    // three texts.
    std::vector<AddedButton> alertButtons (const juce::String& b1, const juce::String& b2, const juce::String& b3, int n)
    {
        std::vector<AddedButton> added;
        KsCLAF_Base::addAlertButtons ([&] (const juce::String& text, int result, const juce::KeyPress& k1,
                                           const juce::KeyPress& k2) { added.push_back ({ text, result, k1, k2 }); },
                                      b1, b2, b3, n);
        return added;
    }
}

TEST (KsCLAF_BaseAlert, ButtonsResultsAndShortcuts)
{
    using KP = juce::KeyPress;
    const KP escape (KP::escapeKey), enter (KP::returnKey);

    {
        // A single button gets result 0 and answers both Escape and Enter.
        const auto b = alertButtons ("OK", {}, {}, 1);
        ASSERT_EQ (b.size(), 1u);
        EXPECT_EQ (b[0].result, 0);
        EXPECT_TRUE (b[0].answers (escape));
        EXPECT_TRUE (b[0].answers (enter));
    }
    {
        const auto b = alertButtons ("Save", "Cancel", {}, 2);
        ASSERT_EQ (b.size(), 2u);
        EXPECT_EQ (b[0].text, "Save");
        // With two buttons, the first gets result 1 and Enter, the second gets 0 and Escape, and
        // each also answers the lower-case first letter of its text.
        EXPECT_EQ (b[0].result, 1);
        EXPECT_TRUE (b[0].answers (enter));
        EXPECT_TRUE (b[0].answers (KP ('s', 0, 0)));
        EXPECT_EQ (b[1].result, 0);
        EXPECT_TRUE (b[1].answers (escape));
        EXPECT_TRUE (b[1].answers (KP ('c', 0, 0)));
    }
    {
        // The same letter in another case gives the second button no letter.
        const auto b = alertButtons ("Yes", "yes", {}, 2);
        ASSERT_EQ (b.size(), 2u);
        EXPECT_TRUE (b[0].answers (KP ('y', 0, 0)));
        EXPECT_FALSE (b[1].answers (KP ('y', 0, 0)));
        EXPECT_TRUE (b[1].answers (escape));
    }
    {
        // With three buttons no button takes Enter, and the last one, with result 0, answers
        // Escape but not its letter.
        const auto b = alertButtons ("Yes", "No", "Cancel", 3);
        ASSERT_EQ (b.size(), 3u);
        EXPECT_EQ (b[0].result, 1);
        EXPECT_EQ (b[1].result, 2);
        EXPECT_EQ (b[2].result, 0);
        EXPECT_TRUE (b[0].answers (KP ('y', 0, 0)));
        EXPECT_FALSE (b[0].answers (enter));
        EXPECT_TRUE (b[1].answers (KP ('n', 0, 0)));
        EXPECT_TRUE (b[2].answers (escape));
        EXPECT_FALSE (b[2].answers (KP ('c', 0, 0)));
    }

    // Counts outside 1 to 3 add no buttons.
    EXPECT_TRUE (alertButtons ("A", "B", "C", 0).empty());
    EXPECT_TRUE (alertButtons ("A", "B", "C", 4).empty());
}

TEST (KsCLAF_BaseAlert, IconIsCutOutOfItsShape)
{
    KsDefaultLookHolder holder;

    struct Case
    {
        juce::MessageBoxIconType type;
        juce::uint32 colour;
        juce::Point<int> inShape;   // inside the icon's shape, clear of its character
    };

    // A 300 x 150 alert: icon size min(150 + 20, 130) = 130, square at (-13, -13).
    const Case cases[] = {
        { juce::MessageBoxIconType::InfoIcon, KsCLAF_Base::infoIconColour, { 5, 52 } },
        { juce::MessageBoxIconType::QuestionIcon, KsCLAF_Base::questionIconColour, { 5, 52 } },
        { juce::MessageBoxIconType::WarningIcon, KsCLAF_Base::warningIconColour, { 20, 105 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.type);
        // The image matches the alert's 300 × 150 size, so the icon square computed above falls at
        // the same place.
        juce::Image image (juce::Image::ARGB, 300, 150, true);
        juce::TextLayout noText;
        {
            juce::Graphics g (image);
            // An empty layout keeps text out of the probes; the image then holds only the
            // background and the icon.
            KsCLAF_Base::paintAlertBox (g, 300, 150, c.type, false, juce::Colours::white, { 10, 10, 280, 100 }, noText);
        }

        // an opaque, square-cornered gradient growing lighter to the right
        EXPECT_EQ (image.getPixelAt (0, 149).getAlpha(), 255);
        EXPECT_EQ (image.getPixelAt (299, 0).getAlpha(), 255);
        // Green rises from the middle to the right edge, which shows the gradient.
        EXPECT_GT (image.getPixelAt (299, 140).getGreen(), image.getPixelAt (150, 140).getGreen());

        // The icon colour lies over the background inside the shape...
        // The gradient is horizontal, and the icon ends above row 117.
        const auto backgroundAt = [&image] (int x) { return image.getPixelAt (x, 140); };
        // Row 140 lies below the icon, and since the gradient is horizontal, it gives the plain
        // background for the same column.
        const auto background = backgroundAt (c.inShape.x);
        // Only red and blue are compared, within 8, so edge smoothing does not fail the check.
        const auto expected = background.overlaidWith (juce::Colour (c.colour));
        const auto actual = image.getPixelAt (c.inShape.x, c.inShape.y);
        EXPECT_NEAR (actual.getRed(), expected.getRed(), 8);
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 8);

        // ...and not where the character is cut out of it.
        int cutOut = 0;
        // Counts the pixels inside the icon area that equal the plain background of their column;
        // more than 40 shows a hole where the character is cut out.
        for (int y = 30; y < 95; ++y)
            for (int x = 30; x < 75; ++x)
                if (image.getPixelAt (x, y) == backgroundAt (x))
                    ++cutOut;
        EXPECT_GT (cutOut, 40);
    }
}

TEST (KsCLAF_BaseAlert, TextStartsAfterTheIconMargin)
{
    KsDefaultLookHolder holder;

    juce::AttributedString text;
    // A long line of wide letters, laid out at width 280, reaches the left edge of the text area.
    text.append ("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", juce::Font ("Bold", 24.0f, 0), juce::Colours::red);
    juce::TextLayout layout;
    layout.createLayout (text, 280.0f);

    // Scans column by column and returns the leftmost column with a strongly red pixel, or -1 if
    // there is none.
    const auto firstRedColumn = [&] (juce::MessageBoxIconType type)
    {
        juce::Image image (juce::Image::ARGB, 300, 150, true);
        {
            juce::Graphics g (image);
            KsCLAF_Base::paintAlertBox (g, 300, 150, type, false, juce::Colours::white, { 10, 10, 280, 100 }, layout);
        }
        for (int x = 0; x < 300; ++x)
            for (int y = 0; y < 150; ++y)
                if (image.getPixelAt (x, y).getRed() > 200 && image.getPixelAt (x, y).getGreen() < 120)
                    return x;
        return -1;
    };

    const auto plain = firstRedColumn (juce::MessageBoxIconType::NoIcon);
    const auto withIcon = firstRedColumn (juce::MessageBoxIconType::InfoIcon);
    EXPECT_GE (plain, 10);
    EXPECT_LE (plain, 14);
    // With an icon, the text starts about 80 pixels further right than the text area's left edge
    // at 10.
    EXPECT_GE (withIcon, 90);
    EXPECT_LE (withIcon, 94);
}
