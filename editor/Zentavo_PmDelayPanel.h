#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/DelayPageLooks.h"
#include "editor/DelayTimeDispBase.h"
#include "editor/PmDelayStripPanel.h"
#include "editor/PmIndexButtonPanel.h"
#include "editor/PmTimeTable.h"
#include "lookandfeel/KsCLAF_TimeRngButton.h"
#include "lookandfeel/KsModulatableKnob.h"
#include "lookandfeel/Zentavo_GuiBase.h"

#include <memory>
#include <vector>

// The read-out of the PM page: the times of delay lines A and B, from the time
// table, the multiplier and the adjustment, in whole milliseconds.
class PmDelayTimeDispPanel : public DelayTimeDispBase
{
public:
    PmDelayTimeDispPanel();
    ~PmDelayTimeDispPanel() override;

    // Reads the enclosing PM page; without one it changes nothing.
    void handleAsyncUpdate() override;

private:
    juce::SharedResourcePointer<PmTimeTable> timeTable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PmDelayTimeDispPanel)
};

// The page of the PM delay: two delay lines A and B with times from a table,
// a common adjustment and multiplier, a "Vintage"/"Modern" switch, feedback
// and filters, level and pan per line, Hold and Rev. The feedback A, filter
// and invert controls share the simple delay's parameters; the rest are bound
// to IDs that are no host parameters and work on their own.
class Zentavo_PmDelayPanel : public Zentavo_GuiBase, private DelayPageLooks
{
public:
    Zentavo_PmDelayPanel();
    ~Zentavo_PmDelayPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    // Asks the read-out for a refresh (several requests give one).
    void refreshReadout();

    void updateLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void sliderValueChanged (juce::Slider*) override;
    void valueChanged (juce::Value&) override;

    enum KnobIndex { knobTimeA, knobAdjust, knobTimeB, knobFeedbackA, knobFeedbackB, knobHighPass, knobLowPass,
                     numKnobs };

    static const char* const knobParameterIds[numKnobs];

    // Layout results, kept for painting and for inspection.
    juce::Rectangle<int> captionAreas[2], knobAreas[numKnobs], readoutArea, modeArea, multiplierArea, holdArea,
                         revArea, plateAreas[2], clearArea, invertArea, volumeAreas[2], panAreas[2];
    juce::Path divider;

private:
    juce::SharedResourcePointer<KsCLAF_TimeRngButton> timeRngLook;

public:
    KsModulatableKnob knobs[numKnobs];
    juce::Label captionLabels[2];
    juce::TextButton invertButton;
    PmDelayTimeDispPanel readout;
    juce::TextButton clearButton;
    TimeMulButtonPanel multiplierPanel;
    PmDelayVolPanel volumePanels[2];
    PmDelayPanPanel panPanels[2];
    juce::TextButton holdButton, revButton;
    PmModeButton modeSwitch;

private:
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_PmDelayPanel)
};
