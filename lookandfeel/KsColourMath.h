#pragma once

#include <juce_graphics/juce_graphics.h>

namespace KsColourMath
{
    // Moves each of red, green and blue towards white, keeping the fraction
    // `keep` of its distance from 255 (truncated, in single precision); alpha
    // is kept. The framework's brighter(a) is the case keep = 1 / (1 + a), but
    // the controls quote their factors directly.
    inline juce::Colour towardsWhite (juce::Colour c, float keep) noexcept
    {
        const auto channel = [keep] (juce::uint8 v)
        {
            return (juce::uint8) (255.0f - (float) (255 - v) * keep);
        };
        return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
    }

    // Multiplies each of red, green and blue by k (truncated, in single
    // precision); alpha is kept. The exact byte rule behind the panels'
    // "entry times k" colours, which the framework's darker() only nears.
    inline juce::Colour scaledBy (juce::Colour c, float k) noexcept
    {
        const auto channel = [k] (juce::uint8 v) { return (juce::uint8) ((float) v * k); };
        return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
    }
}
