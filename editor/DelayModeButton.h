#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "lookandfeel/KsCLAF_DelayModeButton.h"
#include "lookandfeel/Zentavo_GuiBase.h"

#include <memory>
#include <vector>

// The delay-mode selector: six joined radio buttons, one per mode, whose lit
// button follows "delaymode" through a hidden bound slider. A click on an
// unlit button sets the parameter and switches the delay area's page.
class DelayModeButton : public Zentavo_GuiBase
{
public:
    DelayModeButton();
    ~DelayModeButton() override;

    // Binds the hidden slider and lights the button of the current value.
    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);

    int getCurrentIndex() const noexcept { return currentIndex; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;
    void handleAsyncUpdate() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    static constexpr int numModes = 6;

private:
    juce::SharedResourcePointer<KsCLAF_DelayModeButton> modeButtonLook;

public:
    juce::TextButton buttons[numModes];

private:
    int currentIndex = 0;

public:
    juce::Slider hiddenSlider;
    const juce::StringArray captions { "SIMPLE", "DUAL", "GRAIN", "GROOVE", "PM", "BYPASS" };

private:
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> attachments;
    juce::Rectangle<int> cells[numModes];
    juce::Rectangle<int> selectorArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayModeButton)
};
