#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// The PM page's vertical volume sliders: a value line rising from the bottom.
class KsCLAF_VerSlider : public KsCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;

    // What drawLinearSlider paints, with the pointer state given.
    void drawSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, juce::Slider&,
                     bool pointerOverOrDragging);
};
