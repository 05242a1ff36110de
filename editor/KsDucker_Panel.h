#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "lookandfeel/KsCLAF_PanelLabel.h"
#include "lookandfeel/KsCLAF_PowerButton2.h"
#include "lookandfeel/KsCLAF_ScButton.h"
#include "lookandfeel/KsModulatableKnob.h"
#include "lookandfeel/Zentavo_GuiBase.h"

#include <memory>
#include <vector>

// The ducker section: power button and title, the sidechain button and the
// sensitivity, attack and release knobs in a zig-zag column. The knobs are
// disabled while the ducker is off, however it was switched.
class KsDucker_Panel : public Zentavo_GuiBase
{
public:
    KsDucker_Panel();
    ~KsDucker_Panel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void updateKnobEnablement();

    void updateLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    enum KnobIndex { sensKnob = 0, attackKnob, releaseKnob, numKnobs };

private:
    juce::SharedResourcePointer<KsCLAF_PanelLabel> panelLabelLook;
    juce::SharedResourcePointer<KsCLAF_PowerButton2> powerLook;
    juce::SharedResourcePointer<KsCLAF_ScButton> scLook;

public:
    juce::RectangleList<int> knobAreas;
    juce::Rectangle<int> titleArea, powerArea, scArea;
    juce::Path edgePath;
    juce::Label title;
    KsModulatableKnob knobs[numKnobs];
    juce::TextButton powerButton, scButton;

private:
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsDucker_Panel)
};
