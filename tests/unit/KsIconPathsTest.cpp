/*
 * Tests the icon table behind KsIconPaths. Each of the 17 icons must have its own stored bytes,
 * and those bytes must form a complete binary path in the framework's stream format with non-zero
 * winding. The path must keep the width-to-height ratio of its design bounds, and drawIcon must
 * fit it centred inside a target rectangle while painting nothing for an empty or invalid one.
 * Drawing goes through render into a 64 by 64 image, and countPainted tallies the pixels it
 * touched.
 */
#include <gtest/gtest.h>

#include "lookandfeel/KsIconPaths.h"

#include <cstring>
#include <limits>
#include <map>

namespace
{
    // Proportions each icon's users lay out for: width / height of the design
    // bounds, control points included.
    const std::map<KsIcon, juce::Rectangle<float>> designBounds {
        { KsIcon::sync,           { 13.86f, 0.0f, 50.0f - 13.86f, 64.0f } },
        { KsIcon::pingPong,       { -0.2f, -1.17f, 512.2f, 513.17f } },
        { KsIcon::unlink,         { 0.0f, 0.0f, 1664.0f, 1664.0f } },
        { KsIcon::tape,           { 0.0f, 89.81f, 569.86f, 474.71f - 89.81f } },
        { KsIcon::bufferClear,    { -4.69f, 27.31f, 516.69f + 4.69f, 480.0f - 27.31f } },
        { KsIcon::sidechain,      { 0.0f, 99.64f, 512.0f, 257.67f - 99.64f } },
        { KsIcon::info,           { 0.0f, 0.0f, 924.0f, 922.67f } },
        { KsIcon::undo,           { 0.0f, 0.0f, 8.0f, 6.0f } },
        { KsIcon::redo,           { 0.0f, 0.0f, 8.0f, 6.0f } },
        { KsIcon::menu,           { 0.0f, 0.0f, 700.0f, 500.0f } },
        { KsIcon::previousPreset, { 0.0f, 0.19f, 9.83f, 14.2f - 0.19f } },
        { KsIcon::nextPreset,     { 0.17f, 0.19f, 10.02f - 0.17f, 14.22f - 0.19f } },
        { KsIcon::power,          { 12.59f, 0.0f, 499.41f - 12.59f, 512.0f } },
        { KsIcon::lockOn,         { 0.0f, 0.0f, 700.0f, 850.0f } },
        { KsIcon::lockOff,        { 0.0f, 0.0f, 700.0f, 900.0f } },
        { KsIcon::randomise,      { 36.0f, 36.0f, 440.0f, 440.0f } },
        { KsIcon::modDepth,       { 0.0f, 0.0f, 14.0f, 14.0f } },
    };

    // Draws one icon in white into a cleared 64 by 64 ARGB image, so any pixel with alpha above
    // zero was painted by the icon.
    juce::Image render (KsIcon icon, juce::Rectangle<float> area, int size = 64)
    {
        juce::Image image (juce::Image::ARGB, size, size, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        KsIconPaths::drawIcon (g, icon, area);
        return image;
    }

    // Counts pixels with any alpha inside region, so anti-aliased edges count as painted.
    int countPainted (const juce::Image& image, juce::Rectangle<int> region)
    {
        int n = 0;
        for (int y = region.getY(); y < region.getBottom(); ++y)
            for (int x = region.getX(); x < region.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    ++n;
        return n;
    }
}

TEST (KsIconPaths, EveryIconHasItsOwnDistinctData)
{
    const auto& icons = KsIconPaths::getAllIcons();
    // The table and the expected-bounds map must each hold one entry per icon.
    ASSERT_EQ ((int) icons.size(), 17);
    EXPECT_EQ (designBounds.size(), icons.size());

    for (size_t i = 0; i < icons.size(); ++i)
        for (size_t j = i + 1; j < icons.size(); ++j)
        {
            const auto a = KsIconPaths::getData (icons[i]);
            const auto b = KsIconPaths::getData (icons[j]);
            // Distinct pointers and distinct bytes: no two icons may share storage or hold copies
            // of the same path.
            EXPECT_NE (a.data, b.data) << KsIconPaths::getName (icons[i]);
            EXPECT_FALSE (a.size == b.size && std::memcmp (a.data, b.data, a.size) == 0)
                << KsIconPaths::getName (icons[i]) << " and " << KsIconPaths::getName (icons[j]);
        }
}

TEST (KsIconPaths, EachIconIsAWellFormedBinaryPath)
{
    for (auto icon : KsIconPaths::getAllIcons())
    {
        SCOPED_TRACE (KsIconPaths::getName (icon).toStdString());
        const auto d = KsIconPaths::getData (icon);
        ASSERT_NE (d.data, nullptr);
        // Three bytes is the least a path can take: the winding mark, one move and the end mark.
        ASSERT_GE (d.size, 3u);

        const auto* bytes = static_cast<const char*> (d.data);
        EXPECT_EQ (bytes[0], 'n');     // non-zero winding first,
        EXPECT_EQ (bytes[1], 'm');     // then the first sub-path
        EXPECT_EQ (bytes[d.size - 1], 'e');

        // The reader stops exactly at the end marker: every command had its operands.
        juce::MemoryInputStream in (d.data, d.size, false);
        juce::Path p;
        p.loadPathFromStream (in);
        EXPECT_EQ (in.getPosition(), (juce::int64) d.size);
        // The loaded path must hold geometry and keep the non-zero flag its first byte asked for.
        EXPECT_FALSE (p.isEmpty());
        EXPECT_TRUE (p.isUsingNonZeroWinding());
    }
}

TEST (KsIconPaths, EachIconKeepsTheProportionsOfItsDesignBounds)
{
    for (auto icon : KsIconPaths::getAllIcons())
    {
        SCOPED_TRACE (KsIconPaths::getName (icon).toStdString());
        const auto bounds = KsIconPaths::createPath (icon).getBounds();
        const auto expected = designBounds.at (icon);
        ASSERT_GT (bounds.getHeight(), 0.0f);

        // Aspects are compared as a ratio within 0.2 %, so the check is equally strict for an 8 by
        // 6 icon and a 1664 square one.
        const auto aspect = bounds.getWidth() / bounds.getHeight();
        const auto expectedAspect = expected.getWidth() / expected.getHeight();
        EXPECT_NEAR (aspect / expectedAspect, 1.0f, 0.002f);
    }
}

TEST (KsIconPaths, DrawingFitsTheIconInsideTheTargetCentred)
{
    // A 48 by 32 target centred at (32, 32) in the 64 pixel image; because it is wider than tall,
    // it tests centring along the axis the fit leaves slack.
    const juce::Rectangle<float> area (8.0f, 16.0f, 48.0f, 32.0f);

    for (auto icon : KsIconPaths::getAllIcons())
    {
        SCOPED_TRACE (KsIconPaths::getName (icon).toStdString());
        const auto image = render (icon, area);

        // More than 20 pixels inside the target shows the icon was scaled into it; the second
        // check allows at most one pixel of anti-aliasing spill outside it.
        EXPECT_GT (countPainted (image, area.toNearestInt()), 20);
        EXPECT_EQ (countPainted (image, image.getBounds()), countPainted (image, area.toNearestInt().expanded (1)));

        // Centred: the painted span's midpoint sits on the target's centre.
        int left = 64, right = -1, top = 64, bottom = -1;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                {
                    left = juce::jmin (left, x); right = juce::jmax (right, x);
                    top = juce::jmin (top, y); bottom = juce::jmax (bottom, y);
                }
        // Painted columns run from left to right inclusive, so their midpoint is (left + right +
        // 1) / 2, for example 32 for columns 8 to 55; 1.5 pixels covers rounding at the edges.
        EXPECT_NEAR ((left + right + 1) / 2.0, area.getCentreX(), 1.5);
        EXPECT_NEAR ((top + bottom + 1) / 2.0, area.getCentreY(), 1.5);
    }
}

TEST (KsIconPaths, AnEmptyTargetDrawsNothing)
{
    // The framework's fit returns the identity for an empty target, which
    // would paint the icon at its design size (up to 1664 units) instead.
    const juce::Rectangle<float> targets[] = {
        { 10.0f, 10.0f, 0.0f, 0.0f },
        { 10.0f, 10.0f, 30.0f, 0.0f },
        { 10.0f, 10.0f, 0.0f, 30.0f },
        { 10.0f, 10.0f, -5.0f, 30.0f },
        { 10.0f, 10.0f, std::numeric_limits<float>::quiet_NaN(), 30.0f },
    };

    // Three icons with very different design bounds: a 1664 square, an origin offset by 36, and 8
    // by 6.
    for (auto icon : { KsIcon::unlink, KsIcon::randomise, KsIcon::undo })
        for (const auto& target : targets)
            EXPECT_EQ (countPainted (render (icon, target), { 0, 0, 64, 64 }), 0)
                << KsIconPaths::getName (icon) << " into " << target.toString();
}
