#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// The bottom bar's info icon; the label's text is not drawn.
class KsCLAF_InfoSvgLabel : public KsCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
