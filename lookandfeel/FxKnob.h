#pragma once

#include "lookandfeel/KsBipolarKnobNames.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The main knob of a modulatable knob. A knob whose name is in the bipolar list
// snaps to its centre; it repaints whenever either of its modulation slots'
// depths changes (the modulatable knob refers modDepths to those depths).
class FxKnob : public juce::Slider,
               public juce::Value::Listener
{
public:
    FxKnob();
    ~FxKnob() override;

    // Values strictly between 0.49 and 0.51 become 0.5 on a bipolar knob.
    double snapValue (double attemptedValue, DragMode) override;

    void valueChanged (juce::Value&) override;

private:
    // Declared before modDepths: the values go first when the knob is destroyed.
    juce::SharedResourcePointer<KsBipolarKnobNames> bipolarNames;

public:
    juce::Value modDepths[2];

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxKnob)
};
