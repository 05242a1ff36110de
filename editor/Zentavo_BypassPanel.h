#pragma once

#include "lookandfeel/Zentavo_GuiBase.h"

// The delay area's page for the BYPASS mode: a plain plate with no controls.
class Zentavo_BypassPanel : public Zentavo_GuiBase
{
public:
    Zentavo_BypassPanel();
    ~Zentavo_BypassPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_BypassPanel)
};
