#pragma once

#include "lookandfeel/KsBipolarKnobNames.h"
#include "lookandfeel/KsCLAF_Base.h"
#include "lookandfeel/KsKnobShapePaths.h"

// The PM page's flat pan knobs: a thin arc with a value arc growing from the
// centre either way, a pointer, and a corner-bracket frame while hovered.
class KsCLAF_FlatPanKnob : public KsCLAF_Base
{
public:
    KsCLAF_FlatPanKnob();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // What drawRotarySlider paints, with the pointer state given (it reads the
    // pointer from the desktop's mouse sources).
    void drawKnob (juce::Graphics&, int width, int height, float sliderPos, float rotaryStartAngle,
                   float rotaryEndAngle, juce::Slider&, bool pointerOverOrDragging);

    // A knob named "----" is not bound to a parameter yet and draws inactive.
    static bool isActive (const juce::Slider&);

private:
    KsKnobShapePaths shapes;
    juce::SharedResourcePointer<KsBipolarKnobNames> bipolarNames;
};
