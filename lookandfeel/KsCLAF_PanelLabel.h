#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// Section title labels: one centred line in "SemiBold".
class KsCLAF_PanelLabel : public KsCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
