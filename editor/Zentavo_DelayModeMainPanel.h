#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/DelayModeButton.h"
#include "editor/Zentavo_BypassPanel.h"
#include "editor/Zentavo_DualDelayPanel.h"
#include "editor/Zentavo_GrainDelayPanel.h"
#include "editor/Zentavo_GrooveDelayPanel.h"
#include "editor/Zentavo_PmDelayPanel.h"
#include "editor/Zentavo_SimpleDelayPanel.h"
#include "lookandfeel/KsCLAF_DelayMixSlider.h"
#include "lookandfeel/KsCLAF_TabbedComp.h"
#include "lookandfeel/Zentavo_GuiBase.h"

#include <memory>

// The delay area: one page per delay mode and a page holder that shows the
// page of the current "delaymode". The holder knows the SIMPLE page only, so
// every other mode shows the area's own fill. The mode selector, its "Mix"
// label and knob are children without a size: "delaymode" changes by the host,
// states, presets and whole-editor commands, and the shown page follows it.
class Zentavo_DelayModeMainPanel : public Zentavo_GuiBase
{
public:
    Zentavo_DelayModeMainPanel();
    ~Zentavo_DelayModeMainPanel() override;

    // Binds the selector and the page switch to "delaymode" and has the
    // SIMPLE, GROOVE, DUAL, GRAIN and PM pages bind their controls.
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    // Shows the page of a mode; a mode without a page shows the fill.
    void setCurrentPage (int mode);

    void updateLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

private:
    juce::SharedResourcePointer<KsCLAF_TabbedComp> tabbedCompLook;
    juce::SharedResourcePointer<KsCLAF_DelayMixSlider> delayMixLook;

public:
    juce::Rectangle<int> tabArea;
    DelayModeButton modeSelector;
    juce::Label mixLabel;
    juce::Slider mixKnob;

    Zentavo_SimpleDelayPanel simplePage;
    Zentavo_GrooveDelayPanel groovePage;
    Zentavo_DualDelayPanel dualPage;
    Zentavo_GrainDelayPanel grainPage;
    Zentavo_PmDelayPanel pmPage;
    Zentavo_BypassPanel bypassPage;

    juce::TabbedComponent pageHolder { juce::TabbedButtonBar::TabsAtBottom };

private:
    juce::Slider modeSlider;   // never a child: carries "delaymode" to the page holder
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> modeAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_DelayModeMainPanel)
};
