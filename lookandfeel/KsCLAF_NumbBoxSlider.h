#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// Look of the number box's slider: the slider's name on top, its value as a
// number below in a frame, with a bar behind the number for the names that
// read as an amount. One instance per process, held through
// juce::SharedResourcePointer.
class KsCLAF_NumbBoxSlider : public KsCLAF_Base
{
public:
    KsCLAF_NumbBoxSlider();
    ~KsCLAF_NumbBoxSlider() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // The number shown for a value 0..1, with its unit, by the slider's name:
    // "Grain Len" in ms from 5 to 100, "Diffuse" as a plain number, any other
    // name in percent.
    static juce::String valueText (const juce::String& sliderName, double value);

    // Whether the slider's name gets the value bar.
    static bool showsValueBar (const juce::String& sliderName);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsCLAF_NumbBoxSlider)
};
