/*
 * Fills the 56-entry interface colour table once at construction, partly with literal ARGB values
 * and partly with entries derived from earlier ones, and serves reads by index. Derived entries
 * read the table as it stands, so each source must be assigned above its users: c[6] reads c[3],
 * and c[19] and c[27] chain further.
 */
#include "core/GuiPalette.h"

juce::Colour GuiPalette::darkened (juce::Colour c, float amount) noexcept
{
    // Scales every channel by 1 / (1 + amount): amount 0.6 gives 0.625, so a channel of 200
    // becomes 125; amount 0 leaves the colour as it is.
    const float factor = 1.0f / (1.0f + amount);
    return juce::Colour ((juce::uint8) (factor * (float) c.getRed()),
                         (juce::uint8) (factor * (float) c.getGreen()),
                         (juce::uint8) (factor * (float) c.getBlue()),
                         c.getAlpha());
}

juce::Colour GuiPalette::brightened (juce::Colour c, float amount) noexcept
{
    const float factor = 1.0f / (1.0f + amount);
    // Moves each channel toward 255 by shrinking its distance from 255 with the same factor: a
    // channel of 100 with amount 0.6 becomes 255 - 0.625 * 155 = 158.125, stored as 158.
    return juce::Colour ((juce::uint8) (255.0f - factor * (float) (255 - c.getRed())),
                         (juce::uint8) (255.0f - factor * (float) (255 - c.getGreen())),
                         (juce::uint8) (255.0f - factor * (float) (255 - c.getBlue())),
                         c.getAlpha());
}

GuiPalette::GuiPalette()
{
    auto& c = colours;
    auto argb = [] (juce::uint32 v) { return juce::Colour (v); };

    c[0]  = argb (0xff3cb37a);
    c[1]  = argb (0xff050604);
    c[2]  = argb (0xff1b1918);
    c[3]  = argb (0xffdbdbce);
    c[4]  = argb (0xff5c8a70);
    c[5]  = argb (0xff202020);
    c[6]  = darkened (c[3], 0.6f);
    c[7]  = darkened (c[3], 0.1f);
    c[8]  = argb (0xff78736f);
    c[9]  = argb (0xff282625);
    c[10] = c[7];
    c[11] = argb (0xff5b7c7d);
    c[12] = darkened (c[11], 0.7f);
    c[13] = darkened (c[6], 0.15f);
    c[14] = darkened (c[3], 0.1f);
    c[15] = darkened (c[3], 0.1f);
    c[16] = argb (0xff585552);
    c[17] = argb (0xffe5e5e5);
    c[18] = argb (0xff606060);
    c[19] = brightened (darkened (c[3], 0.6f), 0.15f);
    c[20] = darkened (c[3], 0.48f);
    c[21] = darkened (c[16], 0.55f);
    c[22] = darkened (c[6], 0.5f);
    c[23] = argb (0xff020202);
    c[24] = darkened (c[7], 0.2f);
    c[25] = darkened (c[3], 0.51f);
    c[26] = argb (0xff1a1a19);
    c[27] = darkened (c[19], 0.32f);
    c[28] = darkened (c[27], 0.4f);
    c[29] = argb (0xff0073a8);
    c[30] = argb (0xff00885a);
    c[31] = argb (0xffaf0082);
    c[32] = argb (0xff72640c);
    c[33] = argb (0xff00a1e9);
    c[34] = argb (0xff00a968);
    c[35] = argb (0xffb20c87);
    c[36] = argb (0xff7e7222);
    c[37] = argb (0xff00a1e9);
    c[38] = argb (0xff00a968);
    c[39] = argb (0xffe4007f);
    c[40] = argb (0xfffcc800);
    c[41] = brightened (c[3], 0.1f);
    c[42] = argb (0x00909090);
    c[43] = argb (0xff00a1e9);
    c[44] = argb (0xffe74236);
    c[45] = argb (0xffcccccc);
    c[46] = argb (0xff248984);
    c[47] = argb (0xffffffff);
    c[48] = darkened (c[3], 0.05f);

    // Entries 49 to 54 repeat entry 48.
    for (int i = 49; i <= 54; ++i)
        c[(size_t) i] = c[48];

    c[55] = brightened (c[3], 0.1f);
}

juce::Colour GuiPalette::getColour (int index) const noexcept
{
    if (index < 0 || index >= numColours)
        return juce::Colours::transparentBlack;

    return colours[(size_t) index];
}
