#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "lookandfeel/Zentavo_GuiBase.h"

// The delay page of the PM mode.
class Zentavo_PmDelayPanel : public Zentavo_GuiBase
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

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_PmDelayPanel)
};
