#pragma once

#include "lookandfeel/Zentavo_GuiBase.h"

// The round level lamp of the master strip: dark while silent, green that
// brightens with the level, yellow near full scale, red at full scale.
//
// It polls the processor's level value every 50 ms on the message thread
// (the processor writes that value on the message thread too) and repaints
// only when the clamped level changed.
class LevelIndicator : public Zentavo_GuiBase
{
public:
    explicit LevelIndicator (juce::Value levelValue);
    ~LevelIndicator() override;

    // The lamp colour for a level; levels are clamped to 0..1 first.
    static juce::Colour colourForLevel (float level) noexcept;

    // Recomputes the colour when the clamped level differs from the last one;
    // returns (and keeps in `changed`) whether it did.
    bool updateLampColour();

    juce::Colour getLampColour() const noexcept { return lampColour; }
    bool hasChanged() const noexcept { return changed; }

    void updateLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void timerCallback (int timerID) override;

    static constexpr int tickMs = 50;

    juce::Path lampPath, ringPath;

private:
    juce::Colour lampColour { 0xffffffff };
    juce::Value level;
    float lastLevel = -1.0f;
    bool changed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelIndicator)
};
