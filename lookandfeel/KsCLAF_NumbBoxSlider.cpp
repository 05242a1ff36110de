/*
 * Paints a number-box slider from its own bounds and value, ignoring the rotary geometry passed
 * in: the name in the top 41% of the height, the value text below inside a frame, a fill bar
 * behind the value for some names, and a thicker, brighter frame while hovered. valueText and
 * showsValueBar choose the format and the bar by exact match on the slider's name.
 */
#include "lookandfeel/KsCLAF_NumbBoxSlider.h"

#include <cmath>

namespace
{
    juce::Font semiBoldAtPointHeight (float pointHeight)
    {
        return juce::Font ("SemiBold", 10.0f, juce::Font::bold).withPointHeight (pointHeight);
    }
}

KsCLAF_NumbBoxSlider::KsCLAF_NumbBoxSlider() = default;
KsCLAF_NumbBoxSlider::~KsCLAF_NumbBoxSlider() = default;

juce::String KsCLAF_NumbBoxSlider::valueText (const juce::String& sliderName, double value)
{
    if (sliderName == "Grain Len")
        return juce::String ((juce::int64) std::floor (value * 95.0 + 5.0)) + "ms";

    // Rounded down, so 0.999 shows 99 and 1.0 shows 100.
    const auto number = juce::String ((juce::int64) std::floor (value * 100.0));
    return sliderName == "Diffuse" ? number : number + "%";
}

bool KsCLAF_NumbBoxSlider::showsValueBar (const juce::String& sliderName)
{
    return sliderName == "Grain Len" || sliderName == "Diffuse" || sliderName == "Pitch Rnd";
}

void KsCLAF_NumbBoxSlider::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                             juce::Slider& slider)
{
    using juce::Slider;

    const int W = slider.getWidth();
    const int H = slider.getHeight();
    // Name row: H 40 gives L 16; the gap below it is one pixel, or none when the name row takes
    // the whole height.
    const int L = (int) ((float) H * 0.41f);
    const int gap = juce::jmin (H - L, 1);
    const juce::Rectangle<int> valueArea (0, L + gap, W, H - L - gap);
    const double v = slider.getValue();
    const auto name = slider.getName();
    const auto text = slider.findColour (Slider::textBoxTextColourId);
    const bool hovered = slider.isMouseOverOrDragging();

    g.fillAll (slider.findColour (Slider::backgroundColourId));

    g.setColour (text.darker (0.35f));
    g.setFont (semiBoldAtPointHeight ((float) L * 0.83f));
    g.drawFittedText (name, 0, 0, W, L, juce::Justification::centred, 1, 0.3f);

    const juce::Rectangle<float> box (1.0f, (float) (L + 1), (float) juce::jmax (W - 2, 0),
                                      (float) juce::jmax (H - L - 2, 0));

    if (showsValueBar (name))
    {
        g.setColour (slider.findColour (Slider::trackColourId).withAlpha ((juce::uint8) 0x3F));
        // Width follows the value: 0.5 on a 102-wide slider fills 50 px.
        g.fillRect (box.withWidth ((float) (W - 2) * (float) v));
    }

    g.setColour (text);
    g.setFont (semiBoldAtPointHeight ((float) valueArea.getHeight() * 0.65f));
    g.drawFittedText (valueText (name, v), valueArea, juce::Justification::centred, 1, 0.3f);

    const auto outline = slider.findColour (Slider::textBoxOutlineColourId);
    g.setColour (hovered ? outline.brighter (0.8f) : outline);
    g.drawRect (box, hovered ? 3.0f : 1.3f);
}
