#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "lookandfeel/Zentavo_GuiBase.h"

// The delay page of the GROOVE mode.
class Zentavo_GrooveDelayPanel : public Zentavo_GuiBase
{
public:
    Zentavo_GrooveDelayPanel();
    ~Zentavo_GrooveDelayPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void updateLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_GrooveDelayPanel)
};
