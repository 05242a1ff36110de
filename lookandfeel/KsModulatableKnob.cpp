/*
 * Builds a modulatable knob from a main FxKnob and two FxModKnob slots. Each slot's depth value is
 * shared with the main knob, and all three are bound to parameters derived from one ID. The colour
 * setters pass the body colour on to both slots, and the layout sizes only the main knob, by
 * layoutMode. The looks are declared first, so they outlive the controls that use them.
 */
#include "lookandfeel/KsModulatableKnob.h"

#include "lookandfeel/KsColourMath.h"
#include "lookandfeel/KsParameterBinding.h"

KsModulatableKnob::KsModulatableKnob()
{
    using juce::Slider;

    setUpKnob (fxKnob, &fxKnob4Look.get(), KsCLAF_FxKnob4::unboundName, "FX Knob  :  ");

    fxKnob.setColour (Slider::thumbColourId, juce::Colour (0xffd5d5c3));
    fxKnob.setColour (Slider::backgroundColourId, palette->getColour (19));
    // A keep factor of 0.862069 matches brighter(0.16); for example, a channel of 32 becomes 255 -
    // 223 × 0.862069 = 62.76, truncated to 62.
    fxKnob.setColour (Slider::rotarySliderOutlineColourId, KsColourMath::towardsWhite (palette->getColour (19), 0.862069f));
    fxKnob.setColour (Slider::textBoxTextColourId, palette->getColour (1));
    // Both colours start fully transparent, at alpha 0.
    fxKnob.setColour (Slider::textBoxOutlineColourId, juce::Colour (0x0000a1e9));
    fxKnob.setColour (Slider::trackColourId, juce::Colour (0x00e4007f));

    for (int i = 0; i < 2; ++i)
    {
        addAndMakeVisible (modKnobs[i]);
        modKnobs[i].slotIndex = i;
        // The main knob's depth value now shares the slot depth slider's underlying value, and the
        // listener lets the main knob hear each depth change.
        fxKnob.modDepths[i].referTo (modKnobs[i].depthSlider.getValueObject());
        fxKnob.modDepths[i].addListener (&fxKnob);
    }

    // paint fills the whole bounds with knobColour, which is why the component can be marked
    // opaque.
    setOpaque (true);
}

// Members go in reverse order: the attachment before any slider, then slot 2,
// slot 1, the main knob, and the looks last.
KsModulatableKnob::~KsModulatableKnob() = default;

void KsModulatableKnob::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
{
    // The old attachment goes first: while both were listening, the new
    // parameter's initial value would be written into the old parameter.
    attachment.reset();
    attachment = KsParameterBinding::attachSlider (state, parameterID, fxKnob);

    // For example, the ID "delay" binds slot 1 to "delay_modsrc1" and "delay_moddep1".
    modKnobs[0].attachToParameters (state, parameterID + "_modsrc1", parameterID + "_moddep1");
    modKnobs[1].attachToParameters (state, parameterID + "_modsrc2", parameterID + "_moddep2");
}

void KsModulatableKnob::setKnobColour (juce::Colour colour)
{
    knobColour = colour;
    fxKnob.setColour (juce::Slider::backgroundColourId, colour);

    for (auto& slot : modKnobs)
        slot.setKnobColour (knobColour);

    // The knob's own background, painted in knobColour, changes too, so it needs a repaint.
    repaint();
}

void KsModulatableKnob::setSectionColours (juce::Colour body, juce::Colour outline, juce::Colour slotOutline)
{
    setKnobColour (body);
    fxKnob.setColour (juce::Slider::rotarySliderOutlineColourId, outline);

    for (auto& slot : modKnobs)
        slot.setOutlineColour (slotOutline);
}

void KsModulatableKnob::enablementChanged()
{
    for (auto& slot : modKnobs)
        slot.setEnabled (isEnabled());
}

void KsModulatableKnob::paint (juce::Graphics& g)
{
    g.fillAll (knobColour);
}

void KsModulatableKnob::resized()
{
    updateLayout();
    // Only the main knob gets bounds.
    fxKnob.setBounds (knobArea);
}

void KsModulatableKnob::updateLayout()
{
    recordLocalArea();
    // Any layoutMode other than the two named ones leaves the knob filling the whole local area.
    knobArea = localArea;

    const int W = localArea.getWidth();
    const int H = localArea.getHeight();

    // For example, vertical with W = 80 gives an 80 x 90 knob (90.4 truncated); horizontal with H
    // = 50 gives 45 x 50.
    if (layoutMode == verticalLayout)
        knobArea = { 0, 0, W, (int) ((float) W * 1.13f) };
    else if (layoutMode == horizontalLayout)
        knobArea = { 0, 0, (int) ((float) H * 0.9f), H };
}
