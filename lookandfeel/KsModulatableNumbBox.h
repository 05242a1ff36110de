#pragma once

#include "lookandfeel/FxModKnob.h"
#include "lookandfeel/KsCLAF_NumbBoxSlider.h"

// The number-box form of a modulatable control: a number slider on the left,
// bound to a parameter's ID, and its two modulation slots stacked on the right,
// bound to the same companions as a modulatable knob's.
class KsModulatableNumbBox : public Zentavo_GuiBase
{
public:
    explicit KsModulatableNumbBox (const juce::String& name);
    ~KsModulatableNumbBox() override;

    // Binds the number slider and both slots; calling it again rebinds them all.
    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);

    void setKnobColour (juce::Colour colour);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

private:
    juce::SharedResourcePointer<KsCLAF_NumbBoxSlider> numbBoxLook;
    juce::SharedResourcePointer<KsCLAF_ModKnob2> modKnob2Look;

public:
    juce::Rectangle<int> sliderArea;
    juce::RectangleList<int> slotAreas;   // empty squares are not kept
    juce::Slider numbSlider;
    FxModKnob modKnobs[2];

private:
    void setupNumbSlider (juce::Slider& slider, const juce::String& name);

    const juce::String boxName;
    juce::Colour boxColour { 0xff202020 };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsModulatableNumbBox)
};
