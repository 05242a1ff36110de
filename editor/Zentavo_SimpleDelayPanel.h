#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/SimpleDelayTimeDispPanel.h"
#include "editor/TimeRangeButton.h"
#include "lookandfeel/KsCLAF_DelayBufClearButton.h"
#include "lookandfeel/KsCLAF_DelayModeSecLabel.h"
#include "lookandfeel/KsCLAF_FbInvButton.h"
#include "lookandfeel/KsCLAF_IconLabel.h"
#include "lookandfeel/KsCLAF_PanelLabel.h"
#include "lookandfeel/KsCLAF_SvgButton.h"
#include "lookandfeel/KsModulatableKnob.h"
#include "lookandfeel/Zentavo_GuiBase.h"

#include <memory>
#include <vector>

// The page of the simple stereo delay: left/right times (free or synced),
// offset or right time, time range, ping-pong, feedback with invert, cross
// feedback, the loop filters, and a button that empties the delay lines.
//
// Every setting lives in a host parameter. The visibility of the linked and
// unlinked controls and the enablement of the range selector follow the Sync
// and Unlink buttons, whose click handlers also run when their parameters
// change, so a host or preset change acts exactly as a click.
class Zentavo_SimpleDelayPanel : public Zentavo_GuiBase
{
public:
    Zentavo_SimpleDelayPanel();
    ~Zentavo_SimpleDelayPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    // What the read-out shows is computed from these.
    SimpleDelayTimeDispPanel::Reading readTimes() const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;
    void sliderValueChanged (juce::Slider*) override;
    void valueChanged (juce::Value&) override;

    enum KnobIndex { knobTimeL, knobOffset, knobFeedback, knobCrossFeedback, knobHighPass, knobLowPass, knobTimeR,
                     numKnobs };
    enum ButtonIndex { buttonSyncL, buttonPingPong, buttonSyncR, buttonUnlink, buttonInvert, numIconButtons };

    static const char* const knobParameterIds[numKnobs];
    static const char* const buttonParameterIds[numIconButtons];

    // Layout results, kept for painting and for inspection.
    juce::Rectangle<int> readoutArea, rangeArea, clearArea;
    juce::RectangleList<int> knobAreas, iconButtonAreas, captionAreas, rowAreas;
    juce::Path divider;

private:
    void updateLinkVisibility();
    void updateRangeEnablement();
    void clearDelayBuffers();

    juce::SharedResourcePointer<KsCLAF_PanelLabel> panelLabelLook;
    juce::SharedResourcePointer<KsCLAF_IconLabel> iconLabelLook;
    juce::SharedResourcePointer<KsCLAF_SvgButton> svgButtonLook;
    juce::SharedResourcePointer<KsCLAF_DelayModeSecLabel> secLabelLook;
    juce::SharedResourcePointer<KsCLAF_DelayBufClearButton> clearButtonLook;
    juce::SharedResourcePointer<KsCLAF_FbInvButton> fbInvLook;

public:
    KsModulatableKnob knobs[numKnobs];
    TimeRangeButton rangeSelector;
    juce::Label iconLabel;
    juce::TextButton iconButtons[numIconButtons];
    juce::Label captionLabels[2];
    SimpleDelayTimeDispPanel readout;
    juce::TextButton clearButton;

private:
    juce::Value rangeValue;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_SimpleDelayPanel)
};
