/*
 * Checks KsCLAF_Base drawing by painting into in-memory ARGB images or component snapshots and
 * reading single pixels at spots where no text or edge lands. Two helpers in the anonymous
 * namespace make the pixel checks robust: one compares colours within a per-channel tolerance, and
 * the other counts distinct packed ARGB values. The call-out test shares one look and one palette
 * through SharedResourcePointer, and it detaches the look from the parent before the test ends.
 * The popup-menu test uses the desktop animator to tell a fresh window apart from one that is
 * already shown.
 */
#include <gtest/gtest.h>

#include "core/GuiPalette.h"
#include "lookandfeel/KsCLAF_Base.h"
#include "lookandfeel/KsDefaultLookHolder.h"

#include <set>

// Structure, not golden pixels: probes sit where no text or edge can reach.

namespace
{
    // Alpha is compared along with red, green and blue, each within the tolerance, so that
    // blending and rounding on edges still match.
    bool sameColour (juce::Colour a, juce::Colour b, int tolerance = 2)
    {
        return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
            && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
            && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
            && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
    }

    // Packed ARGB values go into a set, so repeated pixels count once; a count above a few shows
    // that more than a flat fill was painted.
    int countDistinctColours (const juce::Image& image)
    {
        std::set<juce::uint32> colours;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                colours.insert (image.getPixelAt (x, y).getARGB());
        return (int) colours.size();
    }

    // An empty component with no paint of its own, so an image holds only what the look draws for
    // it.
    struct Transparent : juce::Component {};
}

TEST (KsCLAF_BaseDrawing, LassoIsFilledAndOutlined)
{
    KsCLAF_Base look;
    Transparent lasso;
    lasso.setSize (40, 20);
    // The look reads this colour from the component passed to it; the two corner probes below
    // expect it there.
    lasso.setColour (0x1000441, juce::Colours::red);

    juce::Image image (juce::Image::ARGB, 40, 20, true);
    {
        juce::Graphics g (image);
        look.drawLasso (g, lasso);
    }

    // The centre sits inside the outline and shows the fill, which differs from the component's
    // colour.
    EXPECT_EQ (image.getPixelAt (20, 10), juce::Colour (0xff9acd32));
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (39, 19), juce::Colours::red);
}

TEST (KsCLAF_BaseDrawing, CallOutBoxShowsTheBubbleColoursOfThePalette)
{
    juce::SharedResourcePointer<GuiPalette> palette;
    juce::SharedResourcePointer<KsCLAF_Base> look;   // declared before the components it styles
    look->setColour (juce::BubbleComponent::backgroundColourId, palette->getColour (46));
    look->setColour (juce::BubbleComponent::outlineColourId, palette->getColour (47));

    Transparent parent, content;
    // The call-out box is made a child of the parent, so it takes its look from the parent.
    parent.setLookAndFeel (&look.get());
    parent.setSize (300, 200);
    content.setSize (120, 60);

    {
        juce::CallOutBox box (content, { 140, 20, 20, 10 }, &parent);
        const auto bounds = box.getBounds();
        ASSERT_FALSE (bounds.isEmpty());

        // The snapshot holds the parent with the box and its shadow as children, and so shows what
        // the look drew.
        const auto snapshot = parent.createComponentSnapshot (parent.getLocalBounds());
        EXPECT_GT (countDistinctColours (snapshot), 3);

        // The middle of the content area shows the box's background.
        const auto probe = box.getBounds().getPosition() + content.getBounds().getCentre();
        EXPECT_TRUE (sameColour (snapshot.getPixelAt (probe.x, probe.y), palette->getColour (46)))
            << snapshot.getPixelAt (probe.x, probe.y).toDisplayString (true);

        // Outside the box nothing is painted but the shadow, which stays near the box.
        EXPECT_EQ (snapshot.getPixelAt (2, 198).getAlpha(), 0);
    }

    // The parent's reference to the shared look is cleared before the objects of the test go out
    // of scope.
    parent.setLookAndFeel (nullptr);
}

TEST (KsCLAF_BaseDrawing, BubbleIsADarkTranslucentBodyWithALightOutline)
{
    KsCLAF_Base look;

    struct Bubble : juce::BubbleComponent
    {
        void getContentSize (int& w, int& h) override { w = 60; h = 20; }
        void paintContent (juce::Graphics&, int, int) override {}
    } bubble;
    bubble.setSize (100, 60);

    juce::Image image (juce::Image::ARGB, 100, 60, true);
    {
        juce::Graphics g (image);
        // The tip at (50, 55) lies below the body rectangle, which spans x 10 to 90 and y 5 to 35,
        // so the arrow must cross the probe at (50, 50); x 95 lies right of the body.
        look.drawBubble (g, bubble, { 50.0f, 55.0f }, { 10.0f, 5.0f, 80.0f, 30.0f });
    }

    // The tolerance is 3, a little wider than the default, because the body colour is translucent.
    EXPECT_TRUE (sameColour (image.getPixelAt (50, 20), juce::Colour (0x70303030), 3));
    EXPECT_GT (image.getPixelAt (50, 50).getAlpha(), 0);   // the arrow reaches the tip
    EXPECT_EQ (image.getPixelAt (95, 20).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (50, 5).getBrightness(), 0.5f);   // outline on the top edge
}

TEST (KsCLAF_BaseDrawing, PopupMenuWindowsFadeInUnlessAlreadyShown)
{
    KsCLAF_Base look;
    auto& animator = juce::Desktop::getInstance().getAnimator();

    Transparent shown;
    shown.setBounds (0, 0, 50, 50);
    shown.setVisible (true);
    // This component is already visible, so the look leaves it at full alpha and starts no
    // animation.
    look.preparePopupMenuWindow (shown);
    EXPECT_FLOAT_EQ (shown.getAlpha(), 1.0f);
    EXPECT_FALSE (animator.isAnimating (&shown));

    Transparent fresh;
    fresh.setBounds (10, 20, 50, 50);
    // This component was never shown: the look makes it visible at zero alpha and starts a fade.
    // Cancelling with the move-to-end flag then shows that the fade ends at full alpha with the
    // bounds unchanged.
    look.preparePopupMenuWindow (fresh);
    EXPECT_TRUE (fresh.isVisible());
    EXPECT_FLOAT_EQ (fresh.getAlpha(), 0.0f);
    EXPECT_TRUE (animator.isAnimating (&fresh));
    animator.cancelAnimation (&fresh, true);
    EXPECT_EQ (fresh.getBounds(), juce::Rectangle<int> (10, 20, 50, 50));
    EXPECT_FLOAT_EQ (fresh.getAlpha(), 1.0f);
}
