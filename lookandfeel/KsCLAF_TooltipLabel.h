#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// The bottom bar's tooltip line: long texts are squeezed hard before they are
// shortened.
class KsCLAF_TooltipLabel : public KsCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
};
