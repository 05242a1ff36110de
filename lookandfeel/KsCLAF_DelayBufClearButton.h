/*
 * A look built on the base look that overrides only the drawing of the button background and text,
 * so fonts and alerts still come from the base.
 */
#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// The delay pages' buffer-clear button: an eraser icon.
class KsCLAF_DelayBufClearButton : public KsCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
