#pragma once

#include <juce_core/juce_core.h>

// MIDI-learn base of the settings (minimal form).
class KsMidiLearnHandler
{
public:
    virtual ~KsMidiLearnHandler() = default;
};
