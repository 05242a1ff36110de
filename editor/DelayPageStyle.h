#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "core/GuiPalette.h"

// The set-ups that the DUAL, GRAIN, GROOVE and PM delay pages share with the
// SIMPLE page: colours derived from the palette, and the icon buttons,
// captions, clear button and horizontal sliders they all style alike.
namespace DelayPageStyle
{
    // Red, green and blue multiplied by k in single precision and truncated;
    // alpha kept.
    juce::Colour times (juce::Colour c, float k) noexcept;

    // The colour with the alpha byte trunc(fraction x 255.996), held to 0..255.
    juce::Colour withAlphaFraction (juce::Colour c, float fraction) noexcept;

    // A toggling icon button ("Sync", "PingPong", "Unlink") in the look that
    // draws the icon its text names.
    void setUpIconButton (juce::Component& page, juce::TextButton& button, juce::LookAndFeel& look,
                          const juce::String& text, const GuiPalette& palette);

    // The feedback-invert button "Inv".
    void setUpInvButton (juce::Component& page, juce::TextButton& button, juce::LookAndFeel& look,
                         const GuiPalette& palette);

    // A section caption ("DELAY TIME", "FEEDBACK").
    void setUpCaption (juce::Component& page, juce::Label& label, juce::LookAndFeel& look, const juce::String& text,
                       const GuiPalette& palette);

    // The "Tape" icon label, which no page places.
    void setUpIconLabel (juce::Component& page, juce::Label& label, juce::LookAndFeel& look,
                         const GuiPalette& palette);

    // The delay-buffer clear button; a click asks the engine of the editor the
    // page sits in to empty its delay lines.
    void setUpClearButton (juce::Component& page, juce::TextButton& button, juce::LookAndFeel& look,
                           const GuiPalette& palette);

    // Raises the delay block's clear flag of the processor whose editor holds
    // the component; nothing without an editor among its parents.
    void requestBufferClear (juce::Component& component);

    // A horizontal slider of the balance or accent kind (0 to 1 in 0.01 steps).
    void setUpHorizontalSlider (juce::Component& page, juce::Slider& slider, juce::LookAndFeel& look,
                                const GuiPalette& palette);

    // The caption label beside a horizontal slider; it ignores the mouse.
    void setUpSliderLabel (juce::Component& page, juce::Label& label, juce::LookAndFeel& look,
                           const juce::String& text, const GuiPalette& palette);

    // A modulatable knob's colours on the delay pages: time-section knobs get
    // the page colour and lighter slot outlines.
    void styleKnobSlider (juce::Slider& slider, juce::Colour textColour, const GuiPalette& palette);
}

// The layout rules the delay pages share: products in single precision cut
// toward zero, and the FEEDBACK section that all of them but PM lay out alike.
namespace DelayPageLayout
{
    inline int cut (float k, int v) noexcept { return (int) (k * (float) v); }

    // Inset left and right by n each, the width not below 0.
    inline juce::Rectangle<int> insetSides (juce::Rectangle<int> r, int n) noexcept
    {
        return { r.getX() + n, r.getY(), juce::jmax (0, r.getWidth() - 2 * n), r.getHeight() };
    }

    // Entry `index` of a list, or an empty rectangle where the list is shorter.
    inline juce::Rectangle<int> entryOrEmpty (const juce::RectangleList<int>& list, int index)
    {
        return index < list.getNumRectangles() ? list.getRectangle (index) : juce::Rectangle<int>();
    }

    struct FeedbackSection
    {
        juce::Rectangle<int> caption;    // "FEEDBACK"
        juce::Rectangle<int> knobs[4];   // FB, XFB (or FB1, FB2); HP, LP
        juce::Rectangle<int> rows[2];    // the plates behind the two knob rows
        juce::Rectangle<int> clear;      // right of the caption
        juce::Rectangle<int> invert;     // in the gap between the first two knobs
    };

    // The section right of x = A (R wide) on a page H high, under the DELAY
    // TIME caption D; the first knob row starts 7 % of timeKnobHeight below
    // D, and each row plate reaches 15 % of rowMarginBase beyond its knobs on
    // both sides.
    FeedbackSection feedbackSection (int A, int R, int H, juce::Rectangle<int> D, int timeKnobHeight,
                                     int rowMarginBase);
}
