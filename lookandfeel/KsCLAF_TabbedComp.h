#pragma once

#include "lookandfeel/KsCLAF_Base.h"

// The delay area's page holder: flat tabs with a one-pixel outline and the
// caption in "Bold". The extra-component bounds and the shading behind the
// front tab stay the framework's.
class KsCLAF_TabbedComp : public KsCLAF_Base
{
public:
    int getTabButtonSpaceAroundImage() override;
    int getTabButtonOverlap (int tabDepth) override;
    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;

    // Nothing calls this: drawTabButton lays its caption out itself.
    void drawTabButtonText (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
};
