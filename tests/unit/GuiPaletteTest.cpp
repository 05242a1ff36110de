/*
 * Tests the fixed GUI colour table: every entry against its expected ARGB value, which entry is
 * transparent, the darken and brighten helpers, how entries are built from others, out-of-range
 * reads and the shared per-process instance. Derived entries are checked against the helpers
 * applied to their source entries, so changing a source entry moves its derived entries without
 * breaking those checks.
 */
#include "core/GuiPalette.h"

#include <gtest/gtest.h>

namespace
{
// Expected ARGB per index, in the palette's own index order.
const juce::uint32 expectedArgb[GuiPalette::numColours] = {
    0xff3cb37a, 0xff050604, 0xff1b1918, 0xffdbdbce, 0xff5c8a70, 0xff202020, 0xff888880, 0xffc7c7bb,
    0xff78736f, 0xff282625, 0xffc7c7bb, 0xff5b7c7d, 0xff354849, 0xff76766f, 0xffc7c7bb, 0xffc7c7bb,
    0xff585552, 0xffe5e5e5, 0xff606060, 0xff979790, 0xff93938b, 0xff383634, 0xff5a5a55, 0xff020202,
    0xffa5a59b, 0xff919188, 0xff1a1a19, 0xff72726d, 0xff51514d, 0xff0073a8, 0xff00885a, 0xffaf0082,
    0xff72640c, 0xff00a1e9, 0xff00a968, 0xffb20c87, 0xff7e7222, 0xff00a1e9, 0xff00a968, 0xffe4007f,
    0xfffcc800, 0xffdeded2, 0x00909090, 0xff00a1e9, 0xffe74236, 0xffcccccc, 0xff248984, 0xffffffff,
    0xffd0d0c4, 0xffd0d0c4, 0xffd0d0c4, 0xffd0d0c4, 0xffd0d0c4, 0xffd0d0c4, 0xffd0d0c4, 0xffdeded2,
};
}

TEST (GuiPalette, HoldsAll56ArgbValues)
{
    GuiPalette palette;

    for (int i = 0; i < GuiPalette::numColours; ++i)
        EXPECT_EQ (palette.getColour (i).getARGB(), expectedArgb[i]) << "entry " << i;
}

TEST (GuiPalette, OnlyEntry42IsTransparent)
{
    GuiPalette palette;

    for (int i = 0; i < GuiPalette::numColours; ++i)
        EXPECT_EQ (palette[i].getAlpha(), i == 42 ? 0 : 0xff) << "entry " << i;
}

// Each case gives a base colour, a direction, an amount and the expected result. The base's alpha
// byte passes through unchanged, zero included.
TEST (GuiPalette, DerivationTruncatesPerChannelAndKeepsAlpha)
{
    struct Case { juce::uint32 base; bool darken; float amount; juce::uint32 expected; };

    // For the last case, brightening black by 1.0 halves its distance to white: 255 - 0.5 * 255 =
    // 127.5 per channel, which truncates to 127.
    const Case cases[] = {
        { 0xffdbdbce, true,  0.6f,  0xff888880 },   // 136.875 and 128.75 truncate down
        { 0xff888880, false, 0.15f, 0xff979790 },   // 151.52 and 144.57 truncate down
        { 0xff5b7c7d, true,  0.7f,  0xff354849 },
        { 0xffdbdbce, false, 0.1f,  0xffdeded2 },
        { 0x40dbdbce, true,  0.6f,  0x40888880 },
        { 0x00000000, false, 1.0f,  0x007f7f7f },
    };

    for (const auto& c : cases)
    {
        const auto result = c.darken ? GuiPalette::darkened (juce::Colour (c.base), c.amount)
                                     : GuiPalette::brightened (juce::Colour (c.base), c.amount);
        EXPECT_EQ (result.getARGB(), c.expected) << std::hex << c.base;
    }
}

// Derivations chain: 6 comes from 3, 13 and 22 from 6, 19 from 3 darkened then brightened, 27 from
// 19 and 28 from 27. A change to entry 3 therefore moves all of them.
TEST (GuiPalette, DerivedEntriesFollowTheirSources)
{
    GuiPalette p;
    auto dark = [] (juce::Colour c, float a) { return GuiPalette::darkened (c, a).getARGB(); };
    auto bright = [] (juce::Colour c, float a) { return GuiPalette::brightened (c, a).getARGB(); };

    EXPECT_EQ (p[6].getARGB(), dark (p[3], 0.6f));
    EXPECT_EQ (p[7].getARGB(), dark (p[3], 0.1f));
    EXPECT_EQ (p[12].getARGB(), dark (p[11], 0.7f));
    EXPECT_EQ (p[13].getARGB(), dark (p[6], 0.15f));
    EXPECT_EQ (p[19].getARGB(), bright (GuiPalette::darkened (p[3], 0.6f), 0.15f));
    EXPECT_EQ (p[20].getARGB(), dark (p[3], 0.48f));
    EXPECT_EQ (p[21].getARGB(), dark (p[16], 0.55f));
    EXPECT_EQ (p[22].getARGB(), dark (p[6], 0.5f));
    EXPECT_EQ (p[24].getARGB(), dark (p[7], 0.2f));
    EXPECT_EQ (p[25].getARGB(), dark (p[3], 0.51f));
    EXPECT_EQ (p[27].getARGB(), dark (p[19], 0.32f));
    EXPECT_EQ (p[28].getARGB(), dark (p[27], 0.4f));
    EXPECT_EQ (p[41].getARGB(), bright (p[3], 0.1f));
    EXPECT_EQ (p[48].getARGB(), dark (p[3], 0.05f));
    EXPECT_EQ (p[55].getARGB(), bright (p[3], 0.1f));

    // The framework's own colour operations use the same rule.
    EXPECT_EQ (p[6].getARGB(), p[3].darker (0.6f).getARGB());
    EXPECT_EQ (p[41].getARGB(), p[3].brighter (0.1f).getARGB());
}

// Indices below 0 or at numColours give transparent black rather than a read outside the table.
TEST (GuiPalette, OutOfRangeIndexGivesTransparentBlack)
{
    GuiPalette palette;
    EXPECT_EQ (palette.getColour (-1).getARGB(), 0u);
    EXPECT_EQ (palette.getColour (GuiPalette::numColours).getARGB(), 0u);
}

// SharedResourcePointer keeps one instance while any pointer to it exists and deletes it when the
// last one goes. The inner block forces that release, and the new pointer must rebuild the same
// colours.
TEST (GuiPalette, SharedInstanceIsOnePerProcessAndRebuiltAfterRelease)
{
    std::array<juce::uint32, GuiPalette::numColours> first {};

    {
        juce::SharedResourcePointer<GuiPalette> a;
        juce::SharedResourcePointer<GuiPalette> b;
        EXPECT_EQ (&a.get(), &b.get());
        // At least the two pointers here hold references.
        EXPECT_GE (a.getReferenceCount(), 2);

        for (int i = 0; i < GuiPalette::numColours; ++i)
            first[(size_t) i] = a->getColour (i).getARGB();
    }

    juce::SharedResourcePointer<GuiPalette> again;

    for (int i = 0; i < GuiPalette::numColours; ++i)
        EXPECT_EQ (again->getColour (i).getARGB(), first[(size_t) i]);
}
