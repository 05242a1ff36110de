#pragma once

#include "lookandfeel/KsCLAF_Base.h"
#include "lookandfeel/KsKnobShapePaths.h"

// The small modulation-style knob looks. Each draws a pie segment from the
// centre of the arc towards the value (nothing at the exact centre), the
// slider's text-value suffix as its label and, while hovered, corner brackets.
// One instance of each per process, held through juce::SharedResourcePointer.
//
//   KsCLAF_ModKnob3  the depth knob of a modulation slot: a source label on a
//                    disc, or the depth icon while the slot has no source
//   KsCLAF_ModKnob   the small knobs of the delay pages, with a fixed ring
//   KsCLAF_ModKnob2  held by the modulatable controls, applied to no slider
class KsCLAF_ModKnobFamily : public KsCLAF_Base
{
public:
    explicit KsCLAF_ModKnobFamily (float initialRingProportion);
    ~KsCLAF_ModKnobFamily() override;

    float getRingProportion() const noexcept { return ringProportion; }

    // The value segment: a ring segment of outer radius `radius` around the
    // centre, from 0.1 rad off the arc's middle towards the value; empty for a
    // value exactly in the middle.
    static juce::Path makeValueSegment (float cx, float cy, float radius, float innerProportion,
                                        float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle);

protected:
    // The label font: "Numb" at a point height.
    static juce::Font labelFont (float pointHeight);

    // The text area of the label: the slider's bounds less a quarter of its
    // width on every side.
    static juce::Rectangle<int> labelArea (int width, int height);

    void drawHoverFrame (juce::Graphics&, int width, int height, float thickness, juce::Colour);

    float ringProportion;
    juce::Path ringPath;
    KsKnobShapePaths shapes;

private:
    JUCE_DECLARE_NON_COPYABLE (KsCLAF_ModKnobFamily)
};

class KsCLAF_ModKnob3 : public KsCLAF_ModKnobFamily
{
public:
    KsCLAF_ModKnob3();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsCLAF_ModKnob3)
};

class KsCLAF_ModKnob : public KsCLAF_ModKnobFamily
{
public:
    KsCLAF_ModKnob();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsCLAF_ModKnob)
};

class KsCLAF_ModKnob2 : public KsCLAF_ModKnobFamily
{
public:
    KsCLAF_ModKnob2();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsCLAF_ModKnob2)
};
