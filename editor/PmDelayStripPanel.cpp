/*
 * Lays out and styles a narrow PM page strip: a caption band on top, the level or pan slider under
 * it, and two square modulation knobs at the bottom, all sized from the panel's width and height
 * by the Proportions each subclass passes. The subclasses call setUpSlider in their constructors
 * with their shared look and clear the slider's look in their destructors. attachParameters binds
 * the slider and both knobs to one parameter ID and IDs derived from it.
 */
#include "editor/PmDelayStripPanel.h"

#include "editor/DelayPageStyle.h"
#include "lookandfeel/KsLookDrawing.h"
#include "lookandfeel/KsParameterBinding.h"

PmDelayStripPanel::PmDelayStripPanel (const juce::String& captionText, Proportions p)
    : caption (captionText), proportions (p)
{
    for (auto& slot : modKnobs)
    {
        addAndMakeVisible (slot);
        slot.setKnobColour (palette->getColour (3));
        slot.setOutlineColour (palette->getColour (24));
    }

    setOpaque (true);
}

PmDelayStripPanel::~PmDelayStripPanel()
{
    // The binding is released first, before the slider and knobs it refers to.
    attachment.reset();
}

void PmDelayStripPanel::setUpSlider (juce::LookAndFeel& look, juce::Slider::SliderStyle style,
                                     const juce::String& tooltip)
{
    addAndMakeVisible (slider);
    slider.setName ("Mix/Lev");
    slider.setLookAndFeel (&look);
    slider.setTooltip (tooltip);
    slider.setSliderStyle (style);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    slider.setRotaryParameters (knobArcStart, knobArcEnd, false);
    slider.setRange (0.0, 1.0, 0.001);
}

void PmDelayStripPanel::attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
{
    // The old binding is dropped before the new one is made, so a second call rebinds instead of
    // leaving two bindings on the slider.
    attachment.reset();
    attachment = KsParameterBinding::attachSlider (state, parameterID, slider);

    // Example: the ID "volA" binds slot 0 to "volA_modsrc1" and "volA_moddep1", and slot 1 to
    // "volA_modsrc2" and "volA_moddep2".
    for (int k = 1; k <= 2; ++k)
        modKnobs[k - 1].attachToParameters (state, parameterID + "_modsrc" + juce::String (k),
                                            parameterID + "_moddep" + juce::String (k));
}

void PmDelayStripPanel::setCaption (const juce::String& text)
{
    caption = text;
    repaint();
}

void PmDelayStripPanel::updateLayout()
{
    recordLocalArea();
    slotAreas.clear();

    const int w = getWidth(), h = getHeight();
    // Each step is capped by the height left, so no area gets a negative height. Example: h = 200
    // with captionHeight 0.13 gives c = 26, and captionGap 0.4 gives g = 10.
    const int c = juce::jmin (h, (int) (proportions.captionHeight * (float) h));
    captionArea = { 0, 0, w, c };

    const int g = juce::jmin (h - c, (int) (proportions.captionGap * (float) c));
    sliderArea = { 0, c + g, w, h - c - g };

    // The slot side is the width less one pixel each side, or 0 for widths under 3. Example: w =
    // 40 with slotGap 0.1 gives s = 38 and d = 3, so the slider loses 3 + 76 + 1 = 80 pixels of
    // height.
    const int s = w < 3 ? 0 : w - 2;
    const int d = (int) (proportions.slotGap * (float) s);
    sliderArea.setHeight (sliderArea.getHeight() - juce::jmin (sliderArea.getHeight(), d + 2 * s + 1));

    const juce::Rectangle<int> slot1 (1, sliderArea.getBottom() + d, s, s);
    const juce::Rectangle<int> slot2 (1, slot1.getBottom() + d, s, s);
    slotAreas.addWithoutMerging (slot1);
    slotAreas.addWithoutMerging (slot2);
}

void PmDelayStripPanel::resized()
{
    updateLayout();
    slider.setBounds (sliderArea);

    // If the list holds fewer rectangles than knobs, the extra knobs get empty bounds.
    for (int k = 0; k < 2; ++k)
        modKnobs[k].setBounds (k < slotAreas.getNumRectangles() ? slotAreas.getRectangle (k) : juce::Rectangle<int>());
}

void PmDelayStripPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (3));
    // The caption is drawn on one line in a shade derived from the panel colour by the factor
    // 0.476. It may be squeezed to 30% of its width before it is cut.
    g.setColour (DelayPageStyle::times (palette->getColour (3), 0.4761905f));
    g.setFont (KsLookDrawing::font ("SemiBold", (float) captionArea.getHeight() * proportions.fontScale));
    g.drawFittedText (caption, captionArea, juce::Justification::centred, 1, 0.3f);
}

//==============================================================================
PmDelayVolPanel::PmDelayVolPanel()
    : PmDelayStripPanel ("Vol A", { 0.1f, 0.0f, 0.1f, 0.88f })
{
    // The caption takes 10% of the height with no gap below it, the slots are spaced by 10% of
    // their side, and the font is 88% of the caption height.
    setUpSlider (*verSliderLook, juce::Slider::LinearVertical, "Volume A/B  :  set the volume level delay A/B");
    slider.setColour (juce::Slider::backgroundColourId, palette->getColour (3));
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff080808));
    slider.setColour (juce::Slider::trackColourId, palette->getColour (0));
    slider.setColour (juce::Slider::thumbColourId, palette->getColour (0));
}

PmDelayVolPanel::~PmDelayVolPanel()
{
    // The look is a member of this subclass, so it is destroyed before the base's slider; clearing
    // it here keeps the slider from pointing at a freed look.
    slider.setLookAndFeel (nullptr);
}

//==============================================================================
PmDelayPanPanel::PmDelayPanPanel()
    : PmDelayStripPanel ("Pan A", { 0.13f, 0.4f, 0.05f, 0.99f })
{
    // Track and thumb share this shade, so the pan knob draws in one tone.
    const auto shade = DelayPageStyle::times (palette->getColour (3), 0.4f);

    setUpSlider (*flatPanLook, juce::Slider::RotaryHorizontalVerticalDrag,
                 "Pan A/B  :  controls the pan position of delay A/B");
    slider.setColour (juce::Slider::backgroundColourId, palette->getColour (3));
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, palette->getColour (3));
    slider.setColour (juce::Slider::trackColourId, shade);
    slider.setColour (juce::Slider::thumbColourId, shade);
    slider.setColour (juce::Slider::textBoxTextColourId, palette->getColour (1));
}

PmDelayPanPanel::~PmDelayPanPanel()
{
    slider.setLookAndFeel (nullptr);
}
