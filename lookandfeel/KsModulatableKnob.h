#pragma once

#include "lookandfeel/FxKnob.h"
#include "lookandfeel/FxModKnob.h"
#include "lookandfeel/KsCLAF_FxKnob4.h"

// The rotary control of a modulatable parameter: a main knob bound to the
// parameter's ID and two modulation slots bound to its companions ID +
// "_modsrc1"/"_moddep1" and ID + "_modsrc2"/"_moddep2".
//
// The slots get no bounds here, so they show nothing and take no input; they
// still follow their parameters, and pass their source colours to the main
// knob (slot 1 into its text-box outline colour, slot 2 into its track colour),
// whose look draws neither.
class KsModulatableKnob : public Zentavo_GuiBase
{
public:
    KsModulatableKnob();
    ~KsModulatableKnob() override;

    // Binds the main knob and both slots; calling it again rebinds them all.
    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);

    void setKnobColour (juce::Colour colour);

    // The colours a section panel gives its knob: the body (knob colour), the
    // main knob's outline and the outlines of the two modulation slots.
    void setSectionColours (juce::Colour body, juce::Colour outline, juce::Colour slotOutline);

    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    enum LayoutMode
    {
        verticalLayout = 0,     // the knob's area is W x 1.13 W from the top
        horizontalLayout = 1    // the knob's area is 0.9 H x H from the left
    };

private:
    juce::SharedResourcePointer<KsCLAF_FxKnob4> fxKnob4Look;
    juce::SharedResourcePointer<KsCLAF_ModKnob2> modKnob2Look;

public:
    int layoutMode = verticalLayout;
    juce::Rectangle<int> knobArea;
    FxKnob fxKnob;
    FxModKnob modKnobs[2];

private:
    juce::Colour knobColour { 0xff202020 };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsModulatableKnob)
};
