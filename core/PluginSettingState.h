#pragma once

#include "core/KsMidiLearnHandler.h"
#include <juce_data_structures/juce_data_structures.h>
#include <atomic>

// Settings, preset name and the restore-window flags (minimal form).
class PluginSettingState : public KsMidiLearnHandler
{
public:
    juce::Value presetNameValue { juce::var ("Preset") };
    std::atomic<bool> restoreWindowOpen { true };
    std::atomic<bool> applyingState { false };

    void loadSettings() {}
    double getScaleFactor() const { return 1.0; }
};
