#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "core/GuiPalette.h"

class KsModulatableKnob;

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

    // A knob of the DELAY TIME section (timeSection) or of the FEEDBACK side,
    // shown on the page under its name: the time side keeps the page colour
    // and lighter slot outlines, the feedback side sits darker on its plates.
    void setUpPageKnob (juce::Component& page, KsModulatableKnob& knob, const char* name, juce::Colour textColour,
                        bool timeSection, const GuiPalette& palette);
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

    // Inset by fractions of its own width (left and right) and height (top and
    // bottom), each size not below 0.
    inline juce::Rectangle<int> trimmed (juce::Rectangle<int> r, float sideFraction, float endFraction) noexcept
    {
        const int dx = cut (sideFraction, r.getWidth());
        const int dy = cut (endFraction, r.getHeight());
        return { r.getX() + dx, r.getY() + dy, juce::jmax (0, r.getWidth() - 2 * dx),
                 juce::jmax (0, r.getHeight() - 2 * dy) };
    }

    // Where a row of n items, each itemWidth wide with gap between them, starts
    // so that it sits centred in width.
    inline int centredRowStart (int width, int n, int itemWidth, int gap) noexcept
    {
        return cut (0.5f, width - n * itemWidth - (n - 1) * gap);
    }

    // The width of the FEEDBACK side: 43 % of a page W wide. The DELAY TIME side
    // takes the rest.
    inline int feedbackWidth (int W) noexcept { return juce::jmin (W, cut (0.43f, W)); }

    // The line between the two sides at x, from 5 % to 95 % of a page H high.
    inline void setDivider (juce::Path& divider, int x, int H)
    {
        divider.clear();
        divider.addLineSegment ({ (float) x, (float) cut (0.05f, H), (float) x, (float) cut (0.95f, H) }, 1.0f);
    }

    // The DELAY TIME caption over the left side A wide of a page H high, inset
    // sideFraction of A at each side.
    inline juce::Rectangle<int> timeCaption (int A, int H, float sideFraction) noexcept
    {
        return insetSides ({ 0, cut (0.04f, H), A, cut (0.073f, H) }, cut (sideFraction, A));
    }

    // A row of equal knobs centred across the left side; entry i steps right
    // by a knob and a gap per index.
    struct KnobRow
    {
        juce::Rectangle<int> first;
        int step = 0;

        juce::Rectangle<int> operator[] (int i) const noexcept { return first.withX (first.getX() + i * step); }
    };

    // n knobs under the caption D on the left side A wide of a page H high:
    // widthFraction and gapFraction of A, heightFraction of the height under
    // D's height, starting dropFraction of the knob height below D.
    inline KnobRow knobRow (int A, int H, juce::Rectangle<int> D, int n, float widthFraction, float heightFraction,
                            float gapFraction, float dropFraction) noexcept
    {
        const int kw = cut (widthFraction, A);
        const int kh = cut (heightFraction, H - juce::jmin (H, D.getHeight()));
        const int gap = cut (gapFraction, A);
        return { { centredRowStart (A, n, kw, gap), D.getBottom() + cut (dropFraction, kh), kw, kh }, kw + gap };
    }

    // The read-out under a knob row from its first to its last knob: dropFraction
    // of the knob height below it, heightFraction of it high, inset at the sides
    // by insetFraction of its width.
    inline juce::Rectangle<int> readoutUnder (juce::Rectangle<int> first, juce::Rectangle<int> last, float dropFraction,
                                              float heightFraction, float insetFraction) noexcept
    {
        const juce::Rectangle<int> r (first.getX(), first.getBottom() + cut (dropFraction, first.getHeight()),
                                      juce::jmax (0, last.getRight() - first.getX()),
                                      cut (heightFraction, first.getHeight()));
        return insetSides (r, cut (insetFraction, r.getWidth()));
    }

    // The band from one pixel under the read-out T to one pixel above the
    // bottom of a page H high, as wide as T; its top held inside the page.
    inline juce::Rectangle<int> belowReadout (juce::Rectangle<int> T, int H) noexcept
    {
        const int top = T.getBottom() + 1 < H ? T.getBottom() + 1 : H - 1;
        return { T.getX(), top, T.getWidth(), juce::jmax (0, H - 1 - (T.getBottom() + 1)) };
    }

    // A caption label, a horizontal slider and its two modulation slots in one
    // row: the slider takes sliderFraction of the row from the right, the slots
    // sit at its right end, as high as the label.
    struct SliderRow
    {
        juce::Rectangle<int> label, slider, slots[2];
    };

    SliderRow sliderRow (juce::Rectangle<int> row, float sliderFraction);

    struct FeedbackSection
    {
        juce::Rectangle<int> caption;    // "FEEDBACK"
        juce::Rectangle<int> knobs[4];   // FB, XFB (or FB1, FB2); HP, LP
        juce::Rectangle<int> rows[2];    // the plates behind the two knob rows
        juce::Rectangle<int> clear;      // right of the caption
        juce::Rectangle<int> invert;     // in the gap between the first two knobs

        // Appends the caption, the four knobs and the two plates to a page's
        // lists, after what the DELAY TIME side put there.
        void addTo (juce::RectangleList<int>& captions, juce::RectangleList<int>& knobAreas,
                    juce::RectangleList<int>& plates) const;
    };

    // The section right of x = A (R wide) on a page H high, under the DELAY
    // TIME caption D; the first knob row starts 7 % of timeKnobHeight below
    // D, and each row plate reaches 15 % of rowMarginBase beyond its knobs on
    // both sides.
    FeedbackSection feedbackSection (int A, int R, int H, juce::Rectangle<int> D, int timeKnobHeight,
                                     int rowMarginBase);
}
