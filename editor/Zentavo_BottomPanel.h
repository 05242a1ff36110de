/*
 * Declares the bottom strip, whose geometry comes from the static computeLayout. Its tooltip line
 * is a TooltipComponent, which polls the pointer on its own.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/TooltipComponent.h"
#include "lookandfeel/KsCLAF_InfoSvgLabel.h"
#include "lookandfeel/KsCLAF_TooltipLabel.h"
#include "lookandfeel/Zentavo_GuiBase.h"

// The strip along the editor's bottom edge: an info icon and the tooltip line.
class Zentavo_BottomPanel : public Zentavo_GuiBase
{
public:
    struct Layout
    {
        // Both rectangles are in the panel's coordinates and share the same top and height.
        juce::Rectangle<int> icon, tooltip;
    };

    // Pure function of the size: no member state is read or written.
    static Layout computeLayout (int width, int height) noexcept;

    Zentavo_BottomPanel();
    ~Zentavo_BottomPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    const Layout& getLayout() const noexcept { return layout; }
    juce::Label& getInfoIcon() noexcept { return infoIcon; }
    TooltipComponent& getTooltipLine() noexcept { return tooltipLine; }

private:
    juce::SharedResourcePointer<KsCLAF_InfoSvgLabel> infoLook;
    juce::SharedResourcePointer<KsCLAF_TooltipLabel> tooltipLook;

    // Refreshed by every updateLayout.
    Layout layout;
    juce::Label infoIcon;
    TooltipComponent tooltipLine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_BottomPanel)
};
