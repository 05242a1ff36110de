/*
 * Checks the shared delay-page layout helpers over a grid of page sizes, from 0 x 0 to 1200 x 700,
 * and three knob-row shapes. The helpers are chained as a page would chain them: feedback width,
 * caption, knob row, read-out, the band below it, then the slider row.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "editor/DelayPageStyle.h"

using namespace DelayPageLayout;
using R = juce::Rectangle<int>;

namespace
{
    bool hasNoNegativeSize (R r) { return r.getWidth() >= 0 && r.getHeight() >= 0; }
}

// The rows every page builds from: at any page size, down to nothing, no
// rectangle gets a negative size and the pieces stay where they belong.
TEST (DelayPageLayout, RowsKeepTheirShapeAtEverySize)
{
    struct Case { float side, width, height, gap, drop; int n; };
    // Three shapes with 4, 3 and 2 knobs; the sizes include 0 and 1, so every helper meets a page
    // too small for its pieces.
    const Case shapes[] = { { 0.275f, 0.188f, 0.45f, 0.05f, 0.13f, 4 },
                            { 0.21f, 0.23f, 0.465f, 0.08f, 0.07f, 3 },
                            { 0.21f, 0.24f, 0.48f, 0.125f, 0.07f, 2 } };

    for (int W : { 0, 1, 7, 120, 513, 1200 })
        for (int H : { 0, 1, 9, 80, 211, 700 })
            for (const auto& c : shapes)
            {
                SCOPED_TRACE (juce::String (W) + " x " + juce::String (H) + ", " + juce::String (c.n) + " knobs");

                const int fb = feedbackWidth (W);
                // A is the width left beside the feedback area and must not go negative, even at W
                // = 0.
                const int A = W - fb;
                ASSERT_GE (A, 0);

                const auto D = timeCaption (A, H, c.side);
                EXPECT_TRUE (hasNoNegativeSize (D));
                // Equal margins on both sides of A: for A = 100, a caption from 20 to 80 passes.
                EXPECT_EQ (D.getX(), A - D.getRight()) << "the caption sits centred over its side";

                const auto row = knobRow (A, H, D, c.n, c.width, c.height, c.gap, c.drop);
                // spare is the width the row leaves uncovered; a centred row has a left margin of
                // half of it, within one pixel of rounding.
                const int spare = A - (row[c.n - 1].getRight() - row[0].getX());
                EXPECT_LE (std::abs (2 * row[0].getX() - spare), 1) << "the knob row sits centred";
                EXPECT_GE (row[0].getY(), D.getBottom());

                for (int i = 1; i < c.n; ++i)
                    EXPECT_EQ (row[i].getX() - row[i - 1].getX(), row.step);

                const auto T = readoutUnder (row[0], row[c.n - 1], c.drop, 0.45f, 0.06f);
                EXPECT_TRUE (hasNoNegativeSize (T));
                EXPECT_GE (T.getY(), row[0].getBottom());

                const auto band = belowReadout (T, H);
                EXPECT_TRUE (hasNoNegativeSize (band));
                // At H = 0 the band's top must be 0.
                EXPECT_LE (band.getY(), juce::jmax (0, H - 1)) << "the band's top stays on the page";

                const auto s = sliderRow (trimmed (band, 0.035f, 0.22f), 0.77f);

                for (auto r : { s.label, s.slider, s.slots[0], s.slots[1] })
                    EXPECT_TRUE (hasNoNegativeSize (r)) << r.toString();

                EXPECT_EQ (s.slots[0].getWidth(), s.label.getHeight()) << "slots are squares as high as the label";
                EXPECT_EQ (s.slots[0].getY(), s.slots[1].getY());
                EXPECT_LE (s.label.getRight(), s.slider.getX());
            }
}
