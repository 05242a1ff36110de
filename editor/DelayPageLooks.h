#pragma once

#include "core/GuiPalette.h"
#include "lookandfeel/FxModKnob.h"
#include "lookandfeel/KsCLAF_DelayBufClearButton.h"
#include "lookandfeel/KsCLAF_DelayModeSecLabel.h"
#include "lookandfeel/KsCLAF_FbInvButton.h"
#include "lookandfeel/KsCLAF_HoriSlider.h"
#include "lookandfeel/KsCLAF_IconLabel.h"
#include "lookandfeel/KsCLAF_ModKnob.h"
#include "lookandfeel/KsCLAF_PanelLabel.h"
#include "lookandfeel/KsCLAF_SvgButton.h"

// The looks that the DUAL, GRAIN, GROOVE and PM pages draw their captions,
// buttons, sliders and knobs with, and the set-ups of the controls that those
// pages have alike. A page inherits it after its component base, so the looks
// come before its own controls and outlive them.
class DelayPageLooks
{
protected:
    // The "Inv" button, the "Tape" label, the "DELAY TIME" and "FEEDBACK"
    // captions and the clear button, added to the page in that order.
    void setUpSectionControls (juce::Component& page, juce::TextButton& invert, juce::Label& iconLabel,
                               juce::Label (&captions)[2], juce::TextButton& clear, const GuiPalette& palette);

    // Lets the label, captions and clear button go of their looks and the
    // clear button of its click handler.
    static void releaseSectionControls (juce::Label& iconLabel, juce::Label (&captions)[2], juce::TextButton& clear);

    // A horizontal slider with its name, its caption label and its two
    // modulation slots, added to the page in that order.
    void setUpSliderRow (juce::Component& page, juce::Slider& slider, juce::Label& label, FxModKnob (&slots)[2],
                         const juce::String& name, const juce::String& text, const GuiPalette& palette);

    juce::SharedResourcePointer<KsCLAF_PanelLabel> panelLabelLook;
    juce::SharedResourcePointer<KsCLAF_IconLabel> iconLabelLook;
    juce::SharedResourcePointer<KsCLAF_SvgButton> svgButtonLook;
    juce::SharedResourcePointer<KsCLAF_DelayModeSecLabel> secLabelLook;
    juce::SharedResourcePointer<KsCLAF_DelayBufClearButton> clearButtonLook;
    juce::SharedResourcePointer<KsCLAF_HoriSlider> horiSliderLook;
    juce::SharedResourcePointer<KsCLAF_ModKnob> modKnobLook;
    juce::SharedResourcePointer<KsCLAF_FbInvButton> fbInvLook;
};
