#pragma once

#include <juce_graphics/juce_graphics.h>

// Colour rules the section panels quote by factor rather than by the
// framework's darker/brighter amounts, so the truncation matches exactly.
namespace PanelColourMath
{
    // Red, green and blue each times k in single precision, truncated; alpha kept.
    inline juce::Colour scaled (juce::Colour c, float k) noexcept
    {
        const auto channel = [k] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0.0f, 255.0f, (float) v * k); };
        return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
    }
}
