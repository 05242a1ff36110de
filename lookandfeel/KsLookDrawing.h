#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Small drawing rules that the widget looks share.
namespace KsLookDrawing
{
    // A font of an embedded typeface, asked for by its typeface name ("SemiBold",
    // "Bold", "Logo" ...); every widget look draws with the bold style flag.
    juce::Font font (const juce::String& typefaceName, float height);

    // The same font made to measure the given number of points.
    juce::Font fontAtPointHeight (const juce::String& typefaceName, float pointHeight);

    // (x, y, width, height) with the width and height kept at 0 or above.
    juce::Rectangle<float> area (float x, float y, float width, float height) noexcept;
    juce::Rectangle<int> area (int x, int y, int width, int height) noexcept;

    // A component's local bounds shrunk by inset on every side.
    juce::Rectangle<int> insetBounds (const juce::Component&, int inset) noexcept;
}
