#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// Toggle buttons such as Limit and Bypass: a filled face with a caption.
class KsCLAF_LimBypButton : public KsCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
