#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "lookandfeel/KsCLAF_TimeRngButton.h"
#include "lookandfeel/Zentavo_GuiBase.h"

#include <memory>
#include <vector>

// A group of joined radio buttons whose chosen index lives in a hidden slider
// bound to a parameter ID: the lit button follows the slider, a click on an
// unlit button sets it. Every index taken from the slider is held to the
// buttons that exist.
class PmIndexButtonPanel : public Zentavo_GuiBase
{
public:
    PmIndexButtonPanel (const juce::StringArray& captions, const juce::Array<int>& connectedEdges,
                        const juce::StringArray& tooltips);
    ~PmIndexButtonPanel() override;

    // Binds the hidden slider (an ID that is no host parameter leaves it on its
    // own with the range 0 to 1) and lights the button of its value.
    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);

    int getCurrentIndex() const noexcept { return currentIndex; }
    int getNumButtons() const noexcept { return (int) buttons.size(); }
    juce::TextButton& getButton (int index) { return *buttons[(size_t) index]; }

    void paint (juce::Graphics&) override;
    void handleAsyncUpdate() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

private:
    juce::SharedResourcePointer<KsCLAF_TimeRngButton> timeRngLook;

protected:
    // Called after a click stored a new index.
    virtual void indexClicked() {}

    void lightButton (int index);
    int indexFromSliderValue() const noexcept;

    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    int currentIndex = 0;

public:
    juce::Slider hiddenSlider;

protected:
    const juce::StringArray captionList;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> attachments;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PmIndexButtonPanel)
};

// The PM page's "Vintage" / "Modern" switch.
class PmModeButton : public PmIndexButtonPanel
{
public:
    PmModeButton();

    juce::Rectangle<int> getButtonArea (int index) const noexcept { return buttonAreas[index]; }

    void updateLayout() override;
    void resized() override;

private:
    juce::Rectangle<int> area, buttonAreas[2];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PmModeButton)
};

// The PM page's eight delay-time multipliers, "x1" to "x12", in two rows.
// A click also refreshes the read-out of the PM page it sits in.
class TimeMulButtonPanel : public PmIndexButtonPanel
{
public:
    TimeMulButtonPanel();

    const juce::RectangleList<int>& getButtonAreas() const noexcept { return buttonAreas; }

    void updateLayout() override;
    void resized() override;

private:
    void indexClicked() override;

    juce::RectangleList<int> buttonAreas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeMulButtonPanel)
};
