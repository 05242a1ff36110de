#pragma once

#include "lookandfeel/KsCLAF_DelayBufClearButton.h"
#include "lookandfeel/KsCLAF_DelayModeSecLabel.h"
#include "lookandfeel/KsCLAF_FbInvButton.h"
#include "lookandfeel/KsCLAF_HoriSlider.h"
#include "lookandfeel/KsCLAF_IconLabel.h"
#include "lookandfeel/KsCLAF_ModKnob.h"
#include "lookandfeel/KsCLAF_PanelLabel.h"
#include "lookandfeel/KsCLAF_SvgButton.h"

// The looks that the DUAL, GRAIN, GROOVE and PM pages draw their captions,
// buttons, sliders and knobs with. A page inherits it after its component
// base, so the looks come before its own controls and outlive them.
class DelayPageLooks
{
protected:
    juce::SharedResourcePointer<KsCLAF_PanelLabel> panelLabelLook;
    juce::SharedResourcePointer<KsCLAF_IconLabel> iconLabelLook;
    juce::SharedResourcePointer<KsCLAF_SvgButton> svgButtonLook;
    juce::SharedResourcePointer<KsCLAF_DelayModeSecLabel> secLabelLook;
    juce::SharedResourcePointer<KsCLAF_DelayBufClearButton> clearButtonLook;
    juce::SharedResourcePointer<KsCLAF_HoriSlider> horiSliderLook;
    juce::SharedResourcePointer<KsCLAF_ModKnob> modKnobLook;
    juce::SharedResourcePointer<KsCLAF_FbInvButton> fbInvLook;
};
