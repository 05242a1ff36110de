#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// Section captions: one centred line in "SemiBold".
class KsCLAF_SecLabel2 : public KsCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
