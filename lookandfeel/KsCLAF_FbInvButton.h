#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// The feedback-invert toggle: a rounded frame captioned "Inv", whatever the
// button's text.
class KsCLAF_FbInvButton : public KsCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
