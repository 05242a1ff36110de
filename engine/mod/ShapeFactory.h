#pragma once

#include <functional>

// y of the cubic Bezier curve from (0, 0) to (1, 1) with control points
// (x1, y1) and (x2, y2), at x (solved for the curve parameter by Newton steps).
float evaluateCubicBezier (float x, float x1, float y1, float x2, float y2);

// The waveform shapes that the modulation engines tabulate. One instance is
// shared by every engine of the process (held through SharedResourcePointer).
class ShapeFactory
{
public:
    static constexpr int numShapeTypes = 21;

    // A function of x in [0, 1] for shape `type`; unknown types give shape 0.
    std::function<float (float)> makeShapeFunction (int type) const;
};
