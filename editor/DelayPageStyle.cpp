/*
 * Gives the delay pages' controls their text, looks and palette colours, and works out the
 * rectangles for slider rows and the feedback section. Each setUp function adds the control to the
 * page first and then sets its look and colours. The clear button's handler looks for the editor
 * at click time and raises the processor's clearRequested flag. The DelayPageLayout functions take
 * plain sizes and return rectangles, with no component state.
 */
#include "editor/DelayPageStyle.h"

#include "core/ZentavoAudioProcessor.h"
#include "editor/ZentavoAudioProcessorEditor.h"
#include "lookandfeel/KsColourMath.h"
#include "lookandfeel/KsModulatableKnob.h"

namespace DelayPageStyle
{
using juce::Label;
using juce::Slider;
using juce::TextButton;

juce::Colour times (juce::Colour c, float k) noexcept
{
    return KsColourMath::scaledBy (c, k);
}

juce::Colour withAlphaFraction (juce::Colour c, float fraction) noexcept
{
    // The factor 255.996 lets fractions just under 1 still reach full alpha after truncation: 0.5
    // gives 127 and 0.998 gives 255. Anything at or below 0 gives 0, and so does NaN, since both
    // comparisons fail for it.
    const float scaled = fraction * 255.996f;
    const int alpha = scaled >= 255.0f ? 255 : (scaled > 0.0f ? (int) scaled : 0);
    return c.withAlpha ((juce::uint8) alpha);
}

// Unlike the Inv button, this one takes its caption from the caller, and its off fill is palette
// entry 3 unscaled.
void setUpIconButton (juce::Component& page, TextButton& button, juce::LookAndFeel& look, const juce::String& text,
                      const GuiPalette& palette)
{
    page.addAndMakeVisible (button);
    button.setLookAndFeel (&look);
    button.setButtonText (text);
    button.setClickingTogglesState (true);
    button.setOpaque (true);
    button.setColour (TextButton::buttonOnColourId, palette[0]);
    button.setColour (TextButton::buttonColourId, palette[3]);
    button.setColour (TextButton::textColourOffId, times (palette[3], 0.45454544f));
    button.setColour (TextButton::textColourOnId, times (palette[1], 0.9090909f));
}

void setUpInvButton (juce::Component& page, TextButton& button, juce::LookAndFeel& look, const GuiPalette& palette)
{
    page.addAndMakeVisible (button);
    button.setLookAndFeel (&look);
    button.setButtonText ("Inv");
    button.setClickingTogglesState (true);
    button.setOpaque (true);
    button.setColour (TextButton::buttonOnColourId, palette[0]);
    button.setColour (TextButton::buttonColourId, times (palette[3], 0.913242f));
    button.setColour (TextButton::textColourOffId, times (palette[3], 0.6666667f));
    button.setColour (TextButton::textColourOnId, times (palette[0], 0.9090909f));
}

void setUpCaption (juce::Component& page, Label& label, juce::LookAndFeel& look, const juce::String& text,
                   const GuiPalette& palette)
{
    page.addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setLookAndFeel (&look);
    label.setEditable (false, false, false);
    label.setJustificationType (juce::Justification::centred);
    label.setOpaque (true);
    label.setColour (Label::backgroundColourId, palette[3]);
    label.setColour (Label::textColourId, palette[13]);
}

void setUpIconLabel (juce::Component& page, Label& label, juce::LookAndFeel& look, const GuiPalette& palette)
{
    page.addAndMakeVisible (label);
    label.setText ("Tape", juce::dontSendNotification);
    label.setLookAndFeel (&look);
    label.setEditable (false, false, false);
    label.setJustificationType (juce::Justification::centred);
    label.setOpaque (true);
    label.setColour (Label::backgroundColourId, palette[3]);
    label.setColour (Label::textColourId, times (palette[3], 0.6666667f));
}

void setUpClearButton (juce::Component& page, TextButton& button, juce::LookAndFeel& look, const GuiPalette& palette)
{
    page.addAndMakeVisible (button);
    button.setLookAndFeel (&look);
    button.setColour (TextButton::buttonOnColourId, palette[0]);
    button.setColour (TextButton::buttonColourId, palette[3]);
    button.setColour (TextButton::textColourOffId, times (palette[3], 0.6666667f));
    button.setColour (TextButton::textColourOnId, palette[3]);
    button.setOpaque (true);
    button.setTooltip ("Delay Buffer Clear  :  clicking this button, delay buffer will be cleared");

    // The handler holds a SafePointer, so a click after the page has been deleted finds null and
    // does nothing.
    juce::Component::SafePointer<juce::Component> safePage (&page);
    button.onClick = [safePage]
    {
        if (safePage != nullptr)
            requestBufferClear (*safePage);
    };
}

void requestBufferClear (juce::Component& component)
{
    // Walks up the parents at call time, so a component that is not inside a
    // ZentavoAudioProcessorEditor requests no clear.
    auto* editor = component.findParentComponentOfClass<ZentavoAudioProcessorEditor>();

    if (editor == nullptr)
        return;

    // dynamic_cast yields null for any other processor type, so only a ZentavoAudioProcessor has
    // its flag raised; the buffer itself is not touched here.
    if (auto* processor = dynamic_cast<ZentavoAudioProcessor*> (editor->getAudioProcessor()))
        processor->delayParams.clearRequested.exchange (true);
}

void setUpHorizontalSlider (juce::Component& page, Slider& slider, juce::LookAndFeel& look, const GuiPalette& palette)
{
    page.addAndMakeVisible (slider);
    slider.setLookAndFeel (&look);
    // Steps of 0.01 give 101 positions; the value starts at 0, and listeners hear of it
    // asynchronously.
    slider.setRange (0.0, 1.0, 0.01);
    slider.setValue (0.0, juce::sendNotificationAsync);
    slider.setSliderStyle (Slider::LinearHorizontal);
    slider.setTextBoxStyle (Slider::NoTextBox, true, 0, 0);
    slider.setRotaryParameters (1.05f * juce::MathConstants<float>::pi, 2.95f * juce::MathConstants<float>::pi,
                                false);
    slider.setColour (Slider::backgroundColourId, palette[3]);
    slider.setColour (Slider::rotarySliderOutlineColourId, KsColourMath::towardsWhite (palette[9], 0.8695652f));
    slider.setColour (Slider::trackColourId, palette[0]);
    slider.setColour (Slider::thumbColourId, palette[0]);
    slider.setColour (Slider::textBoxTextColourId, juce::Colour (0xff999999));
}

void setUpSliderLabel (juce::Component& page, Label& label, juce::LookAndFeel& look, const juce::String& text,
                       const GuiPalette& palette)
{
    page.addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setLookAndFeel (&look);
    label.setEditable (false, false, false);
    label.setInterceptsMouseClicks (false, false);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (Label::textColourId, times (palette[3], 0.5555556f));
    label.setColour (Label::backgroundColourId, palette[3]);
}

void styleKnobSlider (Slider& slider, juce::Colour textColour, const GuiPalette& palette)
{
    slider.setColour (Slider::textBoxTextColourId, textColour);
    slider.setColour (Slider::rotarySliderOutlineColourId, palette[20]);
}

void setUpPageKnob (juce::Component& page, KsModulatableKnob& knob, const char* name, juce::Colour textColour,
                    bool timeSection, const GuiPalette& palette)
{
    page.addAndMakeVisible (knob);
    knob.fxKnob.setColour (Slider::textBoxTextColourId, textColour);
    // A time-section knob gets palette entries 3 and 24. Any other knob gets entry 3 scaled by
    // 0.913242, the same fill as the Inv button's off state, together with entry 25.
    knob.setSectionColours (timeSection ? palette[3] : times (palette[3], 0.913242f), palette[20],
                            timeSection ? palette[24] : palette[25]);
    knob.fxKnob.setName (name);
}
}

namespace DelayPageLayout
{
SliderRow sliderRow (juce::Rectangle<int> row, float sliderFraction)
{
    SliderRow s;
    // removeFromRight shrinks row in place, so the label comes from what is left on the left. The
    // slider's width is capped at the row's width, and then cut(0.05) of it is taken from its left
    // edge.
    s.slider = row.removeFromRight (juce::jmin (cut (sliderFraction, row.getWidth()), row.getWidth()));
    s.slider.removeFromLeft (juce::jmin (cut (0.05f, s.slider.getWidth()), s.slider.getWidth()));
    s.label = trimmed (row, 0.0f, 0.18f);

    // The slot side q is the label's height. m, capped at the slider's width, is taken off the
    // slider's right end, and the two square slots sit in that strip, step apart and level with
    // the label's top.
    const int q = s.label.getHeight();
    const int m = juce::jmin (cut (2.5f, q), s.slider.getWidth());
    s.slider.removeFromRight (m);
    const int step = cut (0.1f, m);
    s.slots[0] = { s.slider.getRight() + cut (0.5f, m - 2 * q - step), s.label.getY(), q, q };
    s.slots[1] = s.slots[0].withX (s.slots[0].getX() + q + step);
    return s;
}

void FeedbackSection::addTo (juce::RectangleList<int>& captions, juce::RectangleList<int>& knobAreas,
                             juce::RectangleList<int>& plates) const
{
    captions.add (caption);

    for (auto& r : knobs)
        knobAreas.add (r);

    plates.add (rows[0]);
    plates.add (rows[1]);
}

FeedbackSection feedbackSection (int A, int R, int H, juce::Rectangle<int> D, int timeKnobHeight, int rowMarginBase)
{
    FeedbackSection s;
    // A is the section's left edge and R its width; the caption spans them inside D's vertical
    // band, inset on both sides by cut(0.275, R).
    s.caption = insetSides ({ A, D.getY(), R, D.getHeight() }, cut (0.275f, R));

    // fh is H less cut(0.15, H), with the amount taken capped at H.
    const int fh = H - juce::jmin (H, cut (0.15f, H));
    const int cw = cut (0.28f, R);
    const int ch = cut (0.46f, fh);
    const int g4 = cut (0.14f, R);
    const int g5 = cut (0.035f, fh);

    // Lays the knobs out as a two by two grid. knobs[1] sits g4 to the right of knobs[0] and
    // knobs[2] sits g5 below it, while knobs[3] takes knobs[1]'s x and knobs[2]'s y.
    s.knobs[0] = { A + centredRowStart (R, 2, cw, g4), s.caption.getBottom() + cut (0.07f, timeKnobHeight), cw, ch };
    s.knobs[1] = s.knobs[0].withX (s.knobs[0].getX() + cw + g4);
    s.knobs[2] = s.knobs[0].withY (s.knobs[0].getY() + ch + g5);
    s.knobs[3] = s.knobs[1].withY (s.knobs[2].getY());

    // Each row plate covers both knobs of its row at the knobs' height, widened by e on each side.
    const int e = cut (0.15f, rowMarginBase);
    const int rowX = s.knobs[0].getX() - e;
    const int rowW = s.knobs[1].getRight() + e - rowX;
    s.rows[0] = { rowX, s.knobs[0].getY(), rowW, ch };
    s.rows[1] = { rowX, s.knobs[2].getY(), rowW, ch };

    // The clear button sits 2 pixels right of the caption, with the caption's height and a width
    // of cut(1.1) of that height.
    s.clear = { s.caption.getRight() + 2, s.caption.getY(), cut (1.1f, s.caption.getHeight()), s.caption.getHeight() };

    // Invert starts as the gap between the two top knobs. cut(0.72) of its height comes off the
    // top, then cut(0.25) of what remains comes off the bottom, and finally both sides are inset.
    juce::Rectangle<int> inv (s.knobs[0].getRight(), s.knobs[0].getY(), s.knobs[1].getX() - s.knobs[0].getRight(), ch);
    inv.removeFromTop (cut (0.72f, inv.getHeight()));
    inv.removeFromBottom (cut (0.25f, inv.getHeight()));
    s.invert = insetSides (inv, cut (0.1f, inv.getWidth()));
    return s;
}
}
