#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// The menu bar's buttons and those of the overwrite call-out. The texts "<",
// ">", "Undo", "Redo" and "Menu" are drawn as icons, any other text as text.
class KsCLAF_PresetButton : public KsCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
