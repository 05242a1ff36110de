#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// The EQ section's band labels: "low" and "high" show a shelf (the high one
// turned a half turn), "mid" a bell; any other text only the background. The
// two curves are built once and stretched onto each label.
class KsCLAF_EqLabel : public KsCLAF_Base
{
public:
    KsCLAF_EqLabel();

    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    juce::Path shelf, bell;
};
