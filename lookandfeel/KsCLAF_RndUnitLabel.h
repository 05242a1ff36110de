#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// The randomiser rows' names ("ALL", "DL", "AMP", "EQ" ...), in a font a little
// taller than the label so that short names fill it.
class KsCLAF_RndUnitLabel : public KsCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
