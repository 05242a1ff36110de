#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// The delay area's mix knob, shown as a percentage read-out only.
class KsCLAF_DelayMixSlider : public KsCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // What drawRotarySlider paints, with the pointer state given (it reads the
    // pointer from the desktop's mouse sources).
    void drawReadout (juce::Graphics&, juce::Slider&, bool pointerOverOrDragging);

    // The read-out's text: the value in whole percent, rounded down, without its
    // sign and with at least three digits, then " %".
    static juce::String readoutText (double value);
};
