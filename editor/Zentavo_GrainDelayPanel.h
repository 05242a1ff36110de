#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/DelayPageLooks.h"
#include "editor/DelayTimeDispBase.h"
#include "lookandfeel/KsModulatableKnob.h"
#include "lookandfeel/KsModulatableNumbBox.h"
#include "lookandfeel/Zentavo_GuiBase.h"

#include <memory>
#include <vector>

// The read-out of the GRAIN page: delay time, pitch and grain length.
class GrainDelayTimeDispPanel : public DelayTimeDispBase
{
public:
    GrainDelayTimeDispPanel();
    ~GrainDelayTimeDispPanel() override;

    // Reads the enclosing GRAIN page; without one it changes nothing.
    void handleAsyncUpdate() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrainDelayTimeDispPanel)
};

// The page of the pitch-shifting grain delay. Its time, offset, feedback and
// filter controls share the simple delay's parameters; its pitch and grain
// controls are bound to IDs that are no host parameters and work on their own.
class Zentavo_GrainDelayPanel : public Zentavo_GuiBase, private DelayPageLooks
{
public:
    Zentavo_GrainDelayPanel();
    ~Zentavo_GrainDelayPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void updateLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void sliderValueChanged (juce::Slider*) override;

    enum KnobIndex { knobTime, knobOffset, knobTune, knobFine, knobFeedback, knobCrossFeedback, knobHighPass,
                     knobLowPass, numKnobs };
    enum ButtonIndex { buttonSync, buttonPingPong, buttonSyncR, buttonUnlink, buttonInvert, numIconButtons };
    static constexpr int numNumberBoxes = 3;

    static const char* const knobParameterIds[numKnobs];
    static const char* const numberBoxParameterIds[numNumberBoxes];

    // Layout results, kept for painting and for inspection.
    juce::Rectangle<int> readoutArea, clearArea;
    juce::RectangleList<int> knobAreas, buttonAreas, captionAreas, rowAreas, numberBoxAreas;
    juce::Path divider;

    KsModulatableKnob knobs[numKnobs];
    juce::Label iconLabel;
    juce::TextButton iconButtons[numIconButtons];
    juce::Label captionLabels[2];
    GrainDelayTimeDispPanel readout;
    juce::TextButton clearButton;
    std::vector<std::unique_ptr<KsModulatableNumbBox>> numberBoxes;

private:
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_GrainDelayPanel)
};
