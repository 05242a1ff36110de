#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// The menu bar's product-name label, in the "Logo" typeface.
class KsCLAF_LogoLabel : public KsCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
