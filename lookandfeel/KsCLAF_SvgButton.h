#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// The icon toggles of the delay pages: the text "Sync", "PingPong" or "Unlink"
// names the icon drawn; any other text draws none.
class KsCLAF_SvgButton : public KsCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
