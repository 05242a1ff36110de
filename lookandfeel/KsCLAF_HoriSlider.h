#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// The horizontal sliders of the GRAIN, GROOVE, PM and DUAL pages. A slider named
// "balance" or "shuffle" is centred: its value line runs from the middle, and
// the ends are labelled "1" and "2" with a triangle marking the centre.
class KsCLAF_HoriSlider : public KsCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;

    // What drawLinearSlider paints, with the pointer state given (it reads the
    // pointer from the desktop's mouse sources).
    void drawSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, juce::Slider&,
                     bool pointerOverOrDragging);

    static bool isCentred (const juce::Slider&);
};
