#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KsMeter.h"
#include "editor/KsLevelMeterUnit.h"
#include "editor/LevelIndicator.h"
#include "editor/Zentavo_RndPanel.h"
#include "lookandfeel/KsCLAF_LimBypButton.h"
#include "lookandfeel/KsCLAF_LockButton.h"
#include "lookandfeel/KsModulatableKnob.h"
#include "lookandfeel/Zentavo_GuiBase.h"

#include <memory>
#include <vector>

// The strip along the bottom: randomiser rows, level lamp, master knobs In,
// Mix and Out, Limit and Bypass, the master lock and the output meters, which
// are shown turned a quarter turn.
//
// The lock button follows the "masterlock" property of the "uistate" tree
// whenever it changes (a clicked lock, a preset or a host state applied after
// the editor opened); that tree lives as long as the processor.
class Zentavo_InOutRndPanel : public Zentavo_GuiBase,
                              private juce::ValueTree::Listener
{
public:
    Zentavo_InOutRndPanel (KsMeter& meter1, KsMeter& meter2, juce::Value levelValue, bool masterLock,
                           bool randomiseFxType, bool randomiseModulation);
    ~Zentavo_InOutRndPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    // Shows a lock state without writing it anywhere.
    void setMasterLockShown (bool locked);

    void updateLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    enum KnobIndex { inKnob = 0, mixKnob, outKnob, numKnobs };
    enum ButtonIndex { limitButton = 0, bypassButton, numButtons };

private:
    void lockClicked();
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    juce::SharedResourcePointer<KsCLAF_LimBypButton> limBypLook;
    juce::SharedResourcePointer<KsCLAF_LockButton> lockLook;

public:
    juce::Path topLine;
    juce::Rectangle<int> rndArea, meterArea, lampArea, lockArea;
    juce::Rectangle<int> knobAreas[numKnobs];
    juce::Rectangle<int> buttonAreas[numButtons];

    Zentavo_RndPanel rndPanel;
    KsModulatableKnob knobs[numKnobs];
    juce::TextButton buttons[numButtons];
    LevelIndicator levelLamp;
    juce::TextButton lockButton;
    KsLevelMeterUnit meterUnit;

private:
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
    juce::ValueTree uiState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_InOutRndPanel)
};
