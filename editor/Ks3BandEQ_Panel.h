#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "lookandfeel/KsCLAF_EqLabel.h"
#include "lookandfeel/KsCLAF_PanelLabel.h"
#include "lookandfeel/KsCLAF_PowerButton2.h"
#include "lookandfeel/KsModulatableKnob.h"
#include "lookandfeel/Zentavo_GuiBase.h"

#include <memory>
#include <vector>

// The 3-band EQ section: power button and title, the band labels "low",
// "mid", "high" and per band a gain knob above a frequency knob on a rounded
// column. The six knobs are disabled while the EQ is off.
class Ks3BandEQ_Panel : public Zentavo_GuiBase
{
public:
    Ks3BandEQ_Panel();
    ~Ks3BandEQ_Panel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void updateKnobEnablement();

    void updateLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    static constexpr int numBands = 3;

private:
    juce::SharedResourcePointer<KsCLAF_PowerButton2> powerLook;
    juce::SharedResourcePointer<KsCLAF_PanelLabel> panelLabelLook;
    juce::SharedResourcePointer<KsCLAF_EqLabel> eqLabelLook;

public:
    juce::Label title;
    KsModulatableKnob freqKnobs[numBands];
    KsModulatableKnob gainKnobs[numBands];
    juce::Label bandLabels[numBands];
    juce::TextButton powerButton;

    juce::Rectangle<int> titleArea, labelRow, knobArea, powerArea;
    juce::Rectangle<int> gainAreas[numBands], freqAreas[numBands];
    juce::Rectangle<float> bandLabelAreas[numBands];
    juce::RectangleList<int> columnBackgrounds;

private:
    const juce::StringArray bandNames { "low", "mid", "high" };
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Ks3BandEQ_Panel)
};
