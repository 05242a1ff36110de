#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// The randomiser's range boxes: the value as a whole percentage, three digits.
class KsCLAF_NumbBoxSlider2 : public KsCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // What drawRotarySlider paints, with the pointer state given (it reads the
    // pointer from the desktop's mouse sources).
    void drawRangeBox (juce::Graphics&, juce::Slider&, bool pointerOverOrDragging);

    // The value times 100, rounded down, with at least three digits.
    static juce::String rangeText (double value);
};
