#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "lookandfeel/Zentavo_GuiBase.h"

// The strip along the bottom: randomiser rows, level lamp, master knobs, lock and meters.
class Zentavo_InOutRndPanel : public Zentavo_GuiBase
{
public:
    Zentavo_InOutRndPanel();
    ~Zentavo_InOutRndPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void updateLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_InOutRndPanel)
};
