#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "lookandfeel/Zentavo_GuiBase.h"

// The process-order section around the order toolbar.
class Zentavo_SecOrderPanel : public Zentavo_GuiBase
{
public:
    Zentavo_SecOrderPanel();
    ~Zentavo_SecOrderPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void updateLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_SecOrderPanel)
};
