/*
 * Implements the shared panel base. setPanelIndex stores the index and then calls the
 * panelIndexChanged hook. initKnob forwards to setUpKnob, which applies the standard rotary knob
 * settings. recordLocalArea captures the current size for updateLayout.
 */
#include "lookandfeel/Zentavo_GuiBase.h"

Zentavo_GuiBase::Zentavo_GuiBase() = default;
Zentavo_GuiBase::~Zentavo_GuiBase() = default;

void Zentavo_GuiBase::setPanelIndex (const int& index)
{
    panelIndex = index;
    // The index is stored before the hook runs, so getPanelIndex inside panelIndexChanged returns
    // the new value.
    panelIndexChanged (index);
}

void Zentavo_GuiBase::initKnob (juce::Slider& slider, juce::LookAndFeel* look, juce::String name,
                                juce::String tooltip)
{
    // A derived class may override initKnob; the base version only forwards.
    setUpKnob (slider, look, name, tooltip);
}

void Zentavo_GuiBase::setUpKnob (juce::Slider& slider, juce::LookAndFeel* look, const juce::String& name,
                                 const juce::String& tooltip)
{
    addAndMakeVisible (slider);
    slider.setName (name);
    slider.setTooltip (tooltip);
    slider.setLookAndFeel (look);   // tells the slider only when the look changes
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    slider.setRotaryParameters (knobArcStart, knobArcEnd, false);
    slider.setRange (0.0, 1.0, 0.0);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff000000));
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
}

void Zentavo_GuiBase::recordLocalArea() noexcept
{
    // The origin is always (0, 0), because layout works in local coordinates rather than parent
    // bounds.
    localArea = { 0, 0, getWidth(), getHeight() };
    localAreaF = localArea.toFloat();
}
