#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// The section captions of the delay pages ("DELAY TIME", "FEEDBACK").
class KsCLAF_DelayModeSecLabel : public KsCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
