/*
 * Pixel tests for the section look-and-feel classes: each test sets a look on a button, label or
 * slider, paints it with the LookTestSupport helpers and compares pixels with palette entries or
 * with a reference image. The fixture shares one GuiPalette through a SharedResourcePointer and
 * keeps a KsDefaultLookHolder alive for the whole test. style() hands entries 5, 0, 8 and 3 to
 * setButtonColours; the assertions below read 5 as the background, 0 as the toggled or hovered
 * fill, 8 as off ink and 3 as on ink. Icon looks are checked by drawing the expected icon with
 * KsIconPaths and requiring zero differing pixels.
 */
#include <gtest/gtest.h>

#include "unit/LookTestSupport.h"

#include "core/GuiPalette.h"
#include "lookandfeel/KsCLAF_LimBypButton.h"
#include "lookandfeel/KsCLAF_LockButton.h"
#include "lookandfeel/KsCLAF_NumbBoxSlider2.h"
#include "lookandfeel/KsCLAF_PanelLabel.h"
#include "lookandfeel/KsCLAF_PowerButton2.h"
#include "lookandfeel/KsCLAF_RCButton.h"
#include "lookandfeel/KsCLAF_RndUnitLabel.h"
#include "lookandfeel/KsCLAF_SecLabel2.h"
#include "lookandfeel/KsDefaultLookHolder.h"
#include "lookandfeel/KsIconPaths.h"

using namespace LookTest;

namespace
{
    class SectionLooks : public ::testing::Test
    {
    protected:
        // SharedResourcePointer hands every holder the same GuiPalette while at least one pointer
        // lives, so entry() reads the same instance each time.
        juce::SharedResourcePointer<GuiPalette> palette;
        // Constructed with the fixture, so it exists before, and is destroyed after, every
        // component a test builds.
        KsDefaultLookHolder defaultLook;

        juce::Colour entry (int i) const { return palette->getColour (i); }

        void style (juce::Component& c) const
        {
            setButtonColours (c, entry (5), entry (0), entry (8), entry (3));
        }

        // Builds the exact image an icon look should produce: a full background fill, then the
        // icon path in one colour inside area; the size must match the button's for
        // countDifferences to line up pixel for pixel.
        juce::Image iconOn (int w, int h, juce::Colour background, juce::Colour colour, KsIcon icon,
                            juce::Rectangle<float> area) const
        {
            return draw (w, h, [&] (juce::Graphics& g)
            {
                g.fillAll (background);
                g.setColour (colour);
                KsIconPaths::drawIcon (g, icon, area);
            });
        }
    };

    // Sets a look on a TextButton for its lifetime; each look object must be declared before the
    // StyledButton that uses it, so it is still alive when the destructor clears it.
    struct StyledButton
    {
        StyledButton (juce::LookAndFeel& look, int w, int h, const juce::String& text = {})
        {
            button.setLookAndFeel (&look);
            button.setSize (w, h);
            button.setButtonText (text);
        }
        // Clears the look before the button is destroyed, so the button never points at a look
        // that has gone.
        ~StyledButton() { button.setLookAndFeel (nullptr); }

        juce::TextButton button;
    };
}

//==============================================================================
TEST_F (SectionLooks, PowerButtonLightsItsIconWhileOn)
{
    KsCLAF_PowerButton2 look;

    // A fresh button per state, so nothing from the off pass carries into the on pass.
    for (const auto on : { false, true })
    {
        StyledButton b (look, 30, 25, "EQ");
        style (b.button);
        b.button.setToggleState (on, juce::dontSendNotification);

        // Inset max(1, 2) = 2, inner 21 high and 26 wide, then 1 % of 21 more.
        const auto expected = iconOn (30, 25, entry (5), on ? entry (3) : entry (8), KsIcon::power,
                                      { 2.21f, 2.21f, 26.0f - 0.42f, 21.0f - 0.42f });
        // Requires an exact match; the bool is streamed so a failure shows which state broke.
        EXPECT_EQ (countDifferences (paint (b.button), expected), 0) << on;
    }

    StyledButton b (look, 30, 25);
    style (b.button);
    b.button.setState (juce::Button::buttonOver);
    // Mid-height pixel on the left edge: hover draws a fixed grey there rather than a palette
    // entry.
    EXPECT_EQ (paint (b.button).getPixelAt (0, 12), juce::Colour (0xffaaaaaa));
}

TEST_F (SectionLooks, IconButtonsWithoutRoomDrawOnlyTheirBackground)
{
    KsCLAF_PowerButton2 power;
    KsCLAF_LockButton lock;
    KsCLAF_RCButton dice;

    for (auto* look : std::initializer_list<juce::LookAndFeel*> { &power, &lock, &dice })
    {
        // Each size leaves one side, or both, too small to hold an icon: 40x1, 1x40 and 0x0.
        for (const auto size : { juce::Point<int> (40, 1), juce::Point<int> (1, 40), juce::Point<int> (0, 0) })
        {
            StyledButton b (*look, size.x, size.y);
            style (b.button);
            b.button.setToggleState (true, juce::dontSendNotification);

            const auto image = draw (40, 40, [&] (juce::Graphics& g)
            {
                // Clipped to at least 1x1, so even the 0x0 button paints into a real region and
                // everything outside stays untouched.
                g.reduceClipRegion (0, 0, juce::jmax (1, size.x), juce::jmax (1, size.y));
                b.button.paintEntireComponent (g, true);
            });
            // Toggled on, yet no on-ink pixel appears, so no icon was drawn.
            EXPECT_EQ (count (image, entry (3)), 0) << size.x << "x" << size.y;
            // The square from (1,1) lies outside every clip used here, so it must stay
            // transparent: nothing was painted past the one-pixel strip.
            EXPECT_EQ (countOther (image, juce::Colours::transparentBlack, { 1, 1, 39, 39 }), 0);
        }
    }
}

//==============================================================================
TEST_F (SectionLooks, TitleLabelsWriteCentredTextOverTheirBackground)
{
    KsCLAF_PanelLabel panel;
    KsCLAF_SecLabel2 section;
    KsCLAF_RndUnitLabel unit;

    for (auto* look : std::initializer_list<juce::LookAndFeel*> { &panel, &section, &unit })
    {
        juce::Label label;
        label.setLookAndFeel (look);
        label.setSize (120, 20);
        label.setText ("AMP", juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centredLeft);   // the look centres regardless
        setLabelColours (label, entry (12), entry (3));

        const auto image = paint (label);
        // The corner pixel proves the background fills the label.
        EXPECT_EQ (image.getPixelAt (0, 0), entry (12));
        // The 120-pixel width is split into thirds of 40; ink only in the middle third, and more
        // than 10 pixels of it, shows the text is centred.
        EXPECT_EQ (count (image, entry (3), { 0, 0, 40, 20 }), 0);
        EXPECT_EQ (count (image, entry (3), { 80, 0, 40, 20 }), 0);
        EXPECT_GT (count (image, entry (3), { 40, 0, 40, 20 }), 10);

        label.setLookAndFeel (nullptr);
    }
}

TEST_F (SectionLooks, RandomiserRowNamesAreWrittenLargerThanSectionTitles)
{
    KsCLAF_PanelLabel panel;
    KsCLAF_RndUnitLabel unit;

    // Paints "DL" with the given look and counts the pixel rows holding any text-colour pixel,
    // which measures how tall the text is drawn.
    const auto inkRows = [&] (juce::LookAndFeel& look)
    {
        juce::Label label;
        label.setLookAndFeel (&look);
        label.setSize (200, 20);
        label.setText ("DL", juce::dontSendNotification);
        setLabelColours (label, entry (12), entry (3));
        const auto image = paint (label);
        label.setLookAndFeel (nullptr);

        int rows = 0;
        for (int y = 0; y < 20; ++y)
            if (count (image, entry (3), { 0, y, 200, 1 }, 80) > 0)
                ++rows;
        return rows;
    };

    // More inked rows means taller glyphs for the randomiser row look.
    EXPECT_GT (inkRows (unit), inkRows (panel));
}

//==============================================================================
TEST_F (SectionLooks, LimitAndBypassButtonsFillTheirFaceByState)
{
    KsCLAF_LimBypButton look;
    StyledButton b (look, 60, 24, "Limit");
    style (b.button);

    auto image = paint (b.button);
    // In the normal state both the inner face and the corner show the background, with off ink for
    // the text.
    EXPECT_EQ (image.getPixelAt (2, 2), entry (5));
    EXPECT_EQ (image.getPixelAt (0, 0), entry (5));
    EXPECT_GT (count (image, entry (8)), 10);

    b.button.setState (juce::Button::buttonOver);
    image = paint (b.button);
    // Hover adds a border half as bright as the background.
    EXPECT_EQ (image.getPixelAt (0, 0), entry (5).darker (0.5f));
    EXPECT_EQ (image.getPixelAt (1, 12), entry (5).darker (0.5f));   // two pixels wide
    // Column 2 is face again, so the hover border covers exactly columns 0 and 1.
    EXPECT_EQ (image.getPixelAt (2, 12), entry (5));

    b.button.setState (juce::Button::buttonNormal);
    b.button.setToggleState (true, juce::dontSendNotification);
    image = paint (b.button);
    // Toggled on, the face switches to entry 0 and the text to on ink, with no off ink left.
    EXPECT_EQ (image.getPixelAt (2, 2), entry (0));
    EXPECT_GT (count (image, entry (3)), 10);
    EXPECT_EQ (count (image, entry (8)), 0);
}

//==============================================================================
TEST (RandomiserRangeText, IsTheWholePercentRoundedDownWithThreeDigits)
{
    // Each value times 100, whole part only, zero-padded to three digits: 0.07 gives 007, 0.999
    // gives 099, not 100. 0.29 * 100 is slightly below 29 in double arithmetic, yet the expected
    // text is 029.
    const struct { double value; const char* text; } cases[] = {
        { 0.0, "000" }, { 0.005, "000" }, { 0.07, "007" }, { 0.29, "029" }, { 0.5, "050" },
        { 0.999, "099" }, { 1.0, "100" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (KsCLAF_NumbBoxSlider2::rangeText (c.value), juce::String (c.text)) << c.value;
}

TEST_F (SectionLooks, RandomiserRangeBoxOutlinesItselfOnlyWhileHovered)
{
    KsCLAF_NumbBoxSlider2 look;
    juce::Slider slider;
    slider.setRange (0.0, 1.0);
    slider.setValue (0.5, juce::dontSendNotification);
    slider.setSize (50, 20);
    slider.setColour (juce::Slider::backgroundColourId, entry (2));
    slider.setColour (juce::Slider::textBoxTextColourId, entry (3));
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, entry (0));

    // Not hovered: the background reaches the corner, the value is drawn in text colour, and
    // nothing lands in the leftmost 8 columns.
    auto image = draw (50, 20, [&] (juce::Graphics& g) { look.drawRangeBox (g, slider, false); });
    EXPECT_EQ (image.getPixelAt (0, 0), entry (2));
    EXPECT_GT (count (image, entry (3)), 10);
    EXPECT_EQ (count (image, entry (3), { 0, 0, 8, 20 }), 0);

    image = draw (50, 20, [&] (juce::Graphics& g) { look.drawRangeBox (g, slider, true); });
    // Hovered: both opposite corners take the outline colour while (1,1) is background again, so
    // the outline is one pixel wide.
    EXPECT_EQ (image.getPixelAt (0, 0), entry (0));
    EXPECT_EQ (image.getPixelAt (49, 19), entry (0));
    EXPECT_EQ (image.getPixelAt (1, 1), entry (2));
}

//==============================================================================
TEST_F (SectionLooks, LockButtonShowsTheClosedLockWhileOnAndTheOpenOneWhileOff)
{
    KsCLAF_LockButton look;

    for (const auto on : { false, true })
    {
        StyledButton b (look, 24, 30, "Lock");
        style (b.button);
        b.button.setToggleState (on, juce::dontSendNotification);

        // Unlike the power look, the lock icon is given the whole 24x30 button with no inset.
        const auto expected = iconOn (24, 30, entry (5), on ? entry (3) : entry (8),
                                      on ? KsIcon::lockOn : KsIcon::lockOff, { 0.0f, 0.0f, 24.0f, 30.0f });
        EXPECT_EQ (countDifferences (paint (b.button), expected), 0) << on;
    }

    StyledButton b (look, 24, 30);
    style (b.button);
    b.button.setState (juce::Button::buttonOver);
    // Hover paints a fixed light grey at the corner, not a palette colour.
    EXPECT_EQ (paint (b.button).getPixelAt (0, 0), juce::Colour (0xffcccccc));
}

//==============================================================================
TEST_F (SectionLooks, DiceButtonInsetsItsIconByTheWidthAndLightsItWhileHeld)
{
    KsCLAF_RCButton look;
    StyledButton b (look, 20, 40, "ALL");
    style (b.button);

    // Both insets are 5 % of the width, so a tall button keeps the die high.
    const juce::Rectangle<float> area (1.0f, 1.0f, 18.0f, 38.0f);
    // Not pressed, the die is drawn in off ink on the background.
    EXPECT_EQ (countDifferences (paint (b.button), iconOn (20, 40, entry (5), entry (8), KsIcon::randomise, area)), 0);

    b.button.setState (juce::Button::buttonOver);
    auto image = paint (b.button);
    // Hover changes only the fill, to entry 0; the icon keeps its off ink.
    EXPECT_EQ (image.getPixelAt (0, 0), entry (0));
    EXPECT_GT (count (image, entry (8)), 10);

    b.button.setState (juce::Button::buttonDown);
    image = paint (b.button);
    // Held down, the icon switches to on ink and no off ink remains.
    EXPECT_GT (count (image, entry (3)), 10);
    EXPECT_EQ (count (image, entry (8)), 0);
}
