/*
 * Builds the bold fonts that the widget looks use, and rectangles whose width and height never
 * drop below zero, so sizes found by subtraction on tiny components stay valid.
 */
#include "lookandfeel/KsLookDrawing.h"

namespace KsLookDrawing
{
juce::Font font (const juce::String& typefaceName, float height)
{
    return juce::Font (typefaceName, height, juce::Font::bold);
}

juce::Font fontAtPointHeight (const juce::String& typefaceName, float pointHeight)
{
    // The height of 1 is only a starting point, which withPointHeight then replaces.
    return font (typefaceName, 1.0f).withPointHeight (pointHeight);
}

juce::Rectangle<float> area (float x, float y, float width, float height) noexcept
{
    return { x, y, juce::jmax (0.0f, width), juce::jmax (0.0f, height) };
}

juce::Rectangle<int> area (int x, int y, int width, int height) noexcept
{
    return { x, y, juce::jmax (0, width), juce::jmax (0, height) };
}

juce::Rectangle<int> insetBounds (const juce::Component& c, int inset) noexcept
{
    // For example, a component 10 x 6 with inset 1 gives (1, 1, 8, 4); a component 1 pixel wide
    // gives a width of 0.
    return area (inset, inset, c.getWidth() - 2 * inset, c.getHeight() - 2 * inset);
}
}
