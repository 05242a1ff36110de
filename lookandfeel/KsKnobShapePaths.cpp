/*
 * Fills the shared knob shape array. Paths 0, 1 and 3 are bracket sets made by one helper with
 * different arm lengths, path 4 is a triangle, and path 2 is cleared and left empty.
 */
#include "lookandfeel/KsKnobShapePaths.h"

namespace
{
    // Four corner brackets as open sub-paths, each drawn from its vertical
    // arm's end through the corner to its horizontal arm's end.
    void addCornerBrackets (juce::Path& p, float verticalArm, float horizontalArm)
    {
        constexpr float size = 100.0f;

        // Each bracket is its own open sub-path, so stroking draws four separate corners with no
        // lines between them.
        const auto bracket = [&p] (float x0, float y0, float cx, float cy, float x1, float y1)
        {
            p.startNewSubPath (x0, y0);
            p.lineTo (cx, cy);
            p.lineTo (x1, y1);
        };

        // For path 3, with arms 10 and 15, the top-left bracket runs from (0, 10) through (0, 0)
        // to (15, 0).
        bracket (0.0f, verticalArm, 0.0f, 0.0f, horizontalArm, 0.0f);
        bracket (0.0f, size - verticalArm, 0.0f, size, horizontalArm, size);
        bracket (size, verticalArm, size, 0.0f, size - horizontalArm, 0.0f);
        bracket (size, size - verticalArm, size, size, size - horizontalArm, size);
    }
}

void buildKnobShapePaths (KsKnobShapePaths& paths)
{
    for (auto& p : paths)
    {
        // Clearing first means that building the same array again replaces its shapes instead of
        // adding to them.
        p.clear();
        p.setUsingNonZeroWinding (true);
    }

    addCornerBrackets (paths[0], 10.0f, 10.0f);
    addCornerBrackets (paths[1], 20.0f, 20.0f);
    addCornerBrackets (paths[3], 10.0f, 15.0f);
    paths[4].addTriangle (0.0f, 0.0f, 120.0f, 0.0f, 60.0f, 100.0f);
}
