/*
 * Declares the amp/pan panel. Its layout fields are public and filled by updateLayout.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "lookandfeel/KsCLAF_PanelLabel.h"
#include "lookandfeel/KsModulatableKnob.h"
#include "lookandfeel/Zentavo_GuiBase.h"

// The amp/pan section: the title "AMP" over the output volume and pan knobs.
class Zentavo_AmpPanPanel : public Zentavo_GuiBase
{
public:
    Zentavo_AmpPanPanel();
    ~Zentavo_AmpPanPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void updateLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    // numKnobs is both the count and the knob array size.
    enum KnobIndex { volumeKnob = 0, panKnob, numKnobs };

private:
    juce::SharedResourcePointer<KsCLAF_PanelLabel> panelLabelLook;

public:
    // Filled in KnobIndex order, volume then pan, by updateLayout.
    juce::RectangleList<int> knobAreas;
    juce::Rectangle<int> titleArea;
    // Side edges in panel coordinates, filled in paint's darker colour.
    juce::Path edgePath;
    juce::Label title;
    KsModulatableKnob knobs[numKnobs];

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_AmpPanPanel)
};
