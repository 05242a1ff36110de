/*
 * Builds a number box from one number slider and two modulation slots. attachToParameter binds the
 * slider to a parameter ID and binds each slot to that ID's _modsrc and _moddep companions. Each
 * resize runs updateLayout first, which splits the area into a slider rectangle on the left and a
 * column of two squares on the right. boxColour is shared by paint, the slider background and both
 * slots.
 */
#include "lookandfeel/KsModulatableNumbBox.h"

#include "lookandfeel/KsParameterBinding.h"

KsModulatableNumbBox::KsModulatableNumbBox (const juce::String& name)
    : boxName (name)
{
    // This runs in the body, after every member is built, so the shared look and palette it reads
    // already exist.
    setupNumbSlider (numbSlider, boxName);

    for (auto& slot : modKnobs)
    {
        addAndMakeVisible (slot);
        slot.setKnobColour (palette->getColour (8));
    }

    // The opaque flag holds because paint fills all bounds with boxColour, which starts fully
    // opaque.
    setOpaque (true);
}

// Members go in reverse order: the attachment before any slider, then the
// name, slot 2, slot 1, the number slider, and the looks last.
KsModulatableNumbBox::~KsModulatableNumbBox() = default;

void KsModulatableNumbBox::setupNumbSlider (juce::Slider& slider, const juce::String& name)
{
    using juce::Slider;

    addAndMakeVisible (slider);
    // The slider keeps a pointer to the shared look; numbBoxLook is declared before numbSlider, so
    // the slider is destroyed first.
    slider.setLookAndFeel (&numbBoxLook.get());
    slider.setName (name);
    slider.setSliderStyle (Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (Slider::NoTextBox, true, 20, 20);
    // The arc runs from 1.3 pi to 2.7 pi, a little narrower than the base knob arc of 1.2 pi to
    // 2.8 pi.
    slider.setRotaryParameters (4.0840702f, 8.482301f, false);
    slider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    slider.setPopupMenuEnabled (true);
    slider.setOpaque (true);

    slider.setColour (Slider::backgroundColourId, palette->getColour (2));
    slider.setColour (Slider::textBoxOutlineColourId, palette->getColour (9));
    slider.setColour (Slider::textBoxTextColourId, palette->getColour (9));
    slider.setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0x50ffffff));
}

void KsModulatableNumbBox::attachToParameter (juce::AudioProcessorValueTreeState& state,
                                              const juce::String& parameterID)
{
    // The old attachment goes first, as in the modulatable knob.
    attachment.reset();
    // If the ID is not a host parameter, attachment stays empty and the slider runs on its own
    // with a range of 0 to 1.
    attachment = KsParameterBinding::attachSlider (state, parameterID, numbSlider);

    // For example, the ID "simpl_offst" binds slot 1 to "simpl_offst_modsrc1" and
    // "simpl_offst_moddep1".
    modKnobs[0].attachToParameters (state, parameterID + "_modsrc1", parameterID + "_moddep1");
    modKnobs[1].attachToParameters (state, parameterID + "_modsrc2", parameterID + "_moddep2");
}

void KsModulatableNumbBox::setKnobColour (juce::Colour colour)
{
    boxColour = colour;
    numbSlider.setColour (juce::Slider::backgroundColourId, colour);

    for (auto& slot : modKnobs)
        slot.setKnobColour (boxColour);

    repaint();
}

void KsModulatableNumbBox::paint (juce::Graphics& g)
{
    g.fillAll (boxColour);
}

void KsModulatableNumbBox::resized()
{
    updateLayout();

    numbSlider.setBounds (sliderArea);

    for (int i = 0; i < 2; ++i)
        modKnobs[i].setBounds (i < slotAreas.getNumRectangles() ? slotAreas.getRectangle (i) : juce::Rectangle<int>());
}

void KsModulatableNumbBox::updateLayout()
{
    recordLocalArea();

    const int W = localArea.getWidth();
    const int H = localArea.getHeight();

    // The slot column on the right.
    const int m = juce::jmin (W, juce::jmax ((int) ((float) H * 0.5f), (int) ((float) W * 0.3f)));

    const int left = W - m;
    const int dx = (int) ((float) left * 0.05f);
    const int dy = (int) ((float) H * 0.07f);
    // For example, with W 200 and H 60: m = min(200, max(30, 60)) = 60, left = 140, dx = 7, dy =
    // 4, so sliderArea is {7, 4, 126, 52}.
    sliderArea = { dx, dy, juce::jmax (left - 2 * dx, 0), juce::jmax (H - 2 * dy, 0) };

    // Two squares, centred vertically; when they are taller than the box they
    // stick out above and below it.
    const int side = juce::jmax (0, m - 2 * (int) ((float) m * 0.05f));
    const int gap = (int) ((float) side * 0.035f);
    const int x = left + (int) ((float) m * 0.05f);
    // Continuing that example: side = 54, gap = 1, x = 143, and y1 = (60 - 109) / 2 = -24, so the
    // squares span -24 to 30 and 31 to 85.
    const int y1 = (H - 2 * side - gap) / 2;

    // This runs on every resize, so the old squares are cleared first.
    slotAreas.clear();
    slotAreas.add ({ x, y1, side, side });
    slotAreas.add ({ x, y1 + side + gap, side, side });
}
