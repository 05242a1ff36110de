#pragma once

#include "lookandfeel/KsBipolarKnobNames.h"
#include "lookandfeel/KsCLAF_Base.h"
#include "lookandfeel/KsKnobShapePaths.h"

// Look of the main knob of every modulatable knob: outline arc, a dark body
// with a lit cap, a pointer, a hover frame and the knob's name underneath.
// Bipolar knobs (their name is in the bipolar list) get a centre marker, and
// "Pan" and "Offset" their scale marks. A knob still named "----" has not been
// bound to a parameter and is drawn inactive: darkened, without pointer or cap.
//
// Draws only from the slider's value, name, enablement and its background,
// rotary outline, thumb and text-box text colours. One instance per process,
// held through juce::SharedResourcePointer.
class KsCLAF_FxKnob4 : public KsCLAF_Base
{
public:
    KsCLAF_FxKnob4();
    ~KsCLAF_FxKnob4() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // The name a modulatable knob has until it is bound.
    static inline const juce::String unboundName { "----" };

    // The text under the knob for a component name.
    static juce::String labelFor (const juce::String& componentName);

    static constexpr juce::uint32 bodyColour = 0xff2d2d1f;
    static constexpr juce::uint32 pointerColour = 0xffeaeae1;

private:
    juce::SharedResourcePointer<KsBipolarKnobNames> bipolarNames;

    // The outline arc, in units of pi.
    const double arcStart = 1.2;
    const double arcEnd = 2.8;

    KsKnobShapePaths shapes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsCLAF_FxKnob4)
};
