/*
 * Declares the look-and-feel of the delay-mode selector buttons, which overrides only how a
 * button's background and caption are painted.
 */
#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// The buttons of the delay-mode selector.
class KsCLAF_DelayModeButton : public KsCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
