#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// The time-range buttons ("Short", "Med", "Long", or "S", "M", "L" in the
// compact form) and the PM page's "Vintage"/"Modern", "x1" to "x12", "Hold" and
// "Rev" buttons: joined rounded segments.
class KsCLAF_TimeRngButton : public KsCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
