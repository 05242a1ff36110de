#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "lookandfeel/Zentavo_GuiBase.h"

// The amp/pan section: output volume and pan.
class Zentavo_AmpPanPanel : public Zentavo_GuiBase
{
public:
    Zentavo_AmpPanPanel();
    ~Zentavo_AmpPanPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void updateLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_AmpPanPanel)
};
