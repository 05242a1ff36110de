#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// The "Tape" icon label of the delay pages; any other text shows the background only.
class KsCLAF_IconLabel : public KsCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
