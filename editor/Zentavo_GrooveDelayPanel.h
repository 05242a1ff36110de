#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/DelayPageLooks.h"
#include "editor/DelayTimeDispBase.h"
#include "lookandfeel/FxModKnob.h"
#include "lookandfeel/KsModulatableKnob.h"
#include "lookandfeel/Zentavo_GuiBase.h"

#include <memory>
#include <vector>

// The read-out of the GROOVE page: the beat and the shuffle.
class GrooveDelayTimeDispPanel : public DelayTimeDispBase
{
public:
    GrooveDelayTimeDispPanel();
    ~GrooveDelayTimeDispPanel() override;

    // Reads the enclosing GROOVE page; without one it changes nothing.
    void handleAsyncUpdate() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrooveDelayTimeDispPanel)
};

// The page of the groove delay: a beat, a shuffled second tap and an accent,
// with the simple delay's offset, feedback and filter controls. Its beat,
// shuffle and accent are bound to IDs that are no host parameters and work on
// their own.
class Zentavo_GrooveDelayPanel : public Zentavo_GuiBase, private DelayPageLooks
{
public:
    Zentavo_GrooveDelayPanel();
    ~Zentavo_GrooveDelayPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void updateLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void sliderValueChanged (juce::Slider*) override;

    enum KnobIndex { knobTime, knobShuffle, knobOffset, knobFeedback, knobCrossFeedback, knobHighPass, knobLowPass,
                     numKnobs };
    enum ButtonIndex { buttonSync, buttonPingPong, buttonSyncR, buttonUnlink, buttonInvert, numIconButtons };

    static const char* const knobParameterIds[numKnobs];

    // Layout results, kept for painting and for inspection.
    juce::Rectangle<int> readoutArea, clearArea, accentLabelArea, accentSliderArea, slotAreas[2], pingPongArea,
                         invertArea;
    juce::RectangleList<int> knobAreas, captionAreas, rowAreas;
    juce::Path divider;

    KsModulatableKnob knobs[numKnobs];
    juce::Label iconLabel;
    juce::TextButton iconButtons[numIconButtons];
    juce::Label captionLabels[2];
    GrooveDelayTimeDispPanel readout;
    juce::TextButton clearButton;
    juce::Slider accentSlider;
    juce::Label accentLabel;
    FxModKnob accentSlots[2];

private:
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> accentAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_GrooveDelayPanel)
};
