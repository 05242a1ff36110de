#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "lookandfeel/KsCLAF_TimeRngButton.h"
#include "lookandfeel/Zentavo_GuiBase.h"

#include <memory>

// A row (or column) of three joined radio buttons, "Short", "Med" and "Long",
// that picks one of the delay's three time ranges. The range index lives in a
// hidden slider bound to a host parameter, so the lit button follows the
// parameter and a click on an unlit button changes it.
class TimeRangeButton : public Zentavo_GuiBase
{
public:
    enum Orientation
    {
        horizontal = 0,
        vertical = 1
    };

    TimeRangeButton();
    ~TimeRangeButton() override;

    // Binds the hidden slider to the parameter (replacing an earlier binding)
    // and lights the button of its current value. An ID that is no host
    // parameter leaves the selector working on its own at index 0.
    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);

    // For the narrow form: joins the buttons along the current orientation and
    // matches clicks against "S", "M", "L". The owner sets the button texts.
    void setCompactLabels();

    int getCurrentIndex() const noexcept { return currentIndex; }
    juce::Value& getRangeValue() { return hiddenSlider.getValueObject(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;
    void handleAsyncUpdate() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    static constexpr int numButtons = 3;

private:
    juce::SharedResourcePointer<KsCLAF_TimeRngButton> timeRngLook;

public:
    juce::TextButton buttons[numButtons];

private:
    int currentIndex = 0;

public:
    int orientation = horizontal;
    juce::Slider hiddenSlider;

private:
    juce::StringArray labels;
    juce::Rectangle<int> buttonAreas[numButtons];
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    void setConnectedEdgesFor (int orientationToUse);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeRangeButton)
};
