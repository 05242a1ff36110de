#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// The process-order toolbar and its items: dark rounded item boxes with a
// caption and a pair of arrows that hint at dragging them left or right.
class KsCLAF_ToolbarButton : public KsCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    void paintToolbarBackground (juce::Graphics&, int width, int height, juce::Toolbar&) override;
    void paintToolbarButtonLabel (juce::Graphics&, int x, int y, int width, int height, const juce::String& text,
                                  juce::ToolbarItemComponent&) override;

    // What paintToolbarButtonLabel paints, with the pointer state given (it
    // reads the pointer from the desktop's mouse sources).
    void paintItemLabel (juce::Graphics&, int x, int y, int width, int height, const juce::String& text,
                         juce::ToolbarItemComponent&, bool pointerOverOrDragging);

    // The two arrows of an item's label area: one pointing right at the right
    // end, and its mirror pointing left.
    static juce::Path createArrows (int x, int y, int width, int height);
};
