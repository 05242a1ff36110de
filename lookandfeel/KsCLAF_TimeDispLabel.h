#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// The value labels of the delay-time read-outs: text only, no background.
class KsCLAF_TimeDispLabel : public KsCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
