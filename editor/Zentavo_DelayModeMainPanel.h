#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "lookandfeel/Zentavo_GuiBase.h"

// The delay area: one page per delay mode and the page holder that shows the current one.
class Zentavo_DelayModeMainPanel : public Zentavo_GuiBase
{
public:
    Zentavo_DelayModeMainPanel();
    ~Zentavo_DelayModeMainPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void updateLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_DelayModeMainPanel)
};
