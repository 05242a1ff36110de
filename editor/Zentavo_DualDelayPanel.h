#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "lookandfeel/Zentavo_GuiBase.h"

// The delay page of the DUAL mode.
class Zentavo_DualDelayPanel : public Zentavo_GuiBase
{
public:
    Zentavo_DualDelayPanel();
    ~Zentavo_DualDelayPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void updateLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_DualDelayPanel)
};
