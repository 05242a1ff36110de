#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The shapes every knob look builds once and scales onto its knob, all in a
// 100 x 100 design box:
//   0: four open corner brackets with arms 10 long (the hover frame)
//   1: the same brackets with arms 20 long
//   2: empty
//   3: brackets with vertical arms 10 and horizontal arms 15
//   4: the closed downward triangle (0, 0), (120, 0), (60, 100) (the centre marker)
using KsKnobShapePaths = std::array<juce::Path, 5>;

// Empties each path, sets it to non-zero winding and draws its shape.
void buildKnobShapePaths (KsKnobShapePaths& paths);
