/*
 * Declares the dice-button look: a plain background with a hover frame, and the randomise icon in
 * place of any caption.
 */
#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// The randomiser rows' dice buttons.
class KsCLAF_RCButton : public KsCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
