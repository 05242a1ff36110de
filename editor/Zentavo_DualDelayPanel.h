#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/DelayPageLooks.h"
#include "editor/DelayTimeDispBase.h"
#include "editor/TimeRangeButton.h"
#include "lookandfeel/FxModKnob.h"
#include "lookandfeel/KsModulatableKnob.h"
#include "lookandfeel/Zentavo_GuiBase.h"

#include <memory>
#include <vector>

// The read-out of the DUAL page: the times of delay 1 and delay 2.
class DualDelayTimeDispPanel : public DelayTimeDispBase
{
public:
    DualDelayTimeDispPanel();
    ~DualDelayTimeDispPanel() override;

    // Reads the enclosing DUAL page; without one it changes nothing.
    void handleAsyncUpdate() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DualDelayTimeDispPanel)
};

// The page of the dual delay: two delay lines, each with its own time, Sync
// and time range, their own feedback, shared filters, and a balance between
// the two. The first line's controls share the simple delay's parameters; the
// second line's feedback and range and the balance are bound to IDs that are
// no host parameters and work on their own.
class Zentavo_DualDelayPanel : public Zentavo_GuiBase, private DelayPageLooks
{
public:
    Zentavo_DualDelayPanel();
    ~Zentavo_DualDelayPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    // A range selector is usable while its delay line's Sync is off.
    void updateRangeEnablement();

    void updateLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void sliderValueChanged (juce::Slider*) override;
    void valueChanged (juce::Value&) override;

    enum KnobIndex { knobDelay1, knobDelay2, knobFeedback1, knobFeedback2, knobHighPass, knobLowPass, knobMix1,
                     knobMix2, numKnobs };
    enum ButtonIndex { buttonSync1, buttonSync2, buttonInvert, numIconButtons };
    static constexpr int numBoundKnobs = 6;

    static const char* const knobParameterIds[numBoundKnobs];

    // Layout results, kept for painting and for inspection.
    juce::Rectangle<int> readoutArea, rangeAreas[2], clearArea, balanceSliderArea, balanceLabelArea, slotAreas[2],
                         invertArea;
    juce::RectangleList<int> knobAreas, iconButtonAreas, captionAreas, rowAreas;
    juce::Path divider;

    KsModulatableKnob knobs[numKnobs];
    TimeRangeButton rangeSelectors[2];
    juce::Label iconLabel;
    juce::TextButton iconButtons[numIconButtons];
    juce::Label captionLabels[2];
    DualDelayTimeDispPanel readout;
    juce::TextButton clearButton;
    juce::Slider balanceSlider;
    juce::Label balanceLabel;
    FxModKnob balanceSlots[2];

private:
    juce::Value rangeValues[2];
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> balanceAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_DualDelayPanel)
};
