/*
 * Each waveform shape is a function of x in 0..1, chosen by type number. The step LFO's tables are
 * filled from these shapes, and the function is evaluated once per table entry. Most shapes stay
 * within 0..1. The Bezier helper backs shape 8, whose control points overshoot. Shape 0, with 18
 * and any unknown type, falls back to the clamped bell.
 */
#include "engine/mod/ShapeFactory.h"

#include <juce_core/juce_core.h>
#include <cmath>

float evaluateCubicBezier (float x, float x1, float y1, float x2, float y2)
{
    // These are the coefficients of x(t) = a t³ + b t² + c t, the x polynomial of a Bezier curve
    // that starts at (0, 0) and ends at (1, 1).
    const float a = 1.0f - 3.0f * x2 + 3.0f * x1;
    const float b = 3.0f * x2 - 6.0f * x1;
    const float c = 3.0f * x1;

    // x itself is the first guess for t. Five Newton steps then refine it.
    float t = x;

    for (int i = 0; i < 5; ++i)
    {
        const float curveX = ((a * t + b) * t + c) * t;
        const float slope  = (3.0f * a * t + 2.0f * b) * t + c;

        // A flat spot would divide by zero; stop refining there.
        if (slope == 0.0f)
            break;

        // t is clamped so an overshooting step cannot leave the curve's 0..1 span.
        t = juce::jlimit (0.0f, 1.0f, t - (curveX - x) / slope);
    }

    const float ay = 1.0f - 3.0f * y2 + 3.0f * y1;
    const float by = 3.0f * y2 - 6.0f * y1;
    const float cy = 3.0f * y1;
    return ((ay * t + by) * t + cy) * t;
}

namespace
{
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    float bell (float x)
    {
        // bell(0) = 0.46 - 0.5 + 0.04 = 0 and bell(0.5) = 0.46 + 0.5 + 0.04 = 1, so the bell peaks
        // mid-cycle.
        return 0.46f - 0.5f * std::cos (twoPi * x) + 0.04f * std::cos (2.0f * twoPi * x);
    }

    double powerCurve (double x)
    {
        // The factor k = 0.5^-1.8 makes both halves meet at 0.5: at x = 0.5, 0.5^2.8 * 0.5^-1.8 =
        // 0.5.
        const double k = std::pow (0.5, 1.0 - 2.8);
        return x < 0.5 ? std::pow (x, 2.8) * k
                       : 1.0 - std::pow (1.0 - x, 2.8) * k;
    }

    float softSquare (float x)
    {
        // The steep arctangent flattens the sine into a near-square wave. At x = 0 and x = 0.5 the
        // sine is 0, so the value there is exactly 0.5.
        const float v = std::atan (100.0f * std::sin (twoPi * (x + 0.5f))) * 2.0f * 0.31831f * 0.5f + 0.5f;
        return juce::jlimit (0.0f, 1.0f, v);
    }
}

std::function<float (float)> ShapeFactory::makeShapeFunction (int type) const
{
    switch (type)
    {
        // Shape 1 is the bell shifted by half a cycle, so it peaks at the ends and is 0 at the
        // middle.
        case 1:  return [] (float x) { return bell (x + 0.5f); };
        case 2:  return [] (float x) { return 2.0f * x <= 1.0f ? 2.0f * x : 2.0f - 2.0f * x; };
        case 3:  return [] (float x)
                 {
                     // Shape 3 is the triangle shifted by half a cycle, so it is 1 at both ends
                     // and 0 at 0.5.
                     float y = x + 0.5f;
                     if (y >= 1.0f) y -= 1.0f;
                     return 2.0f * y <= 1.0f ? 2.0f * y : 2.0f - 2.0f * y;
                 };
        case 4:  return [] (float x) { return std::pow (1.0f - 2.0f * std::abs (x - 0.5f), 2.3f); };
        case 5:  return [] (float x)
                 {
                     const float base = 1.0f - 2.0f * std::abs (x - 0.5f);
                     // The rising half uses exponent 2.8 and the falling half uses 0.3, so the
                     // shape climbs slowly and then drops fast.
                     return std::pow (base, x <= 0.5f ? 2.8f : 0.3f);
                 };
        case 6:  return [] (float x) { return x; };
        case 7:  return [] (float x) { return (float) powerCurve ((double) x); };
        case 8:  return [] (float x) { return evaluateCubicBezier (x, 0.1f, 1.5f, 0.9f, -0.5f); };
        case 9:  return [] (float x) { return 1.0f - x; };
        case 10: return [] (float x) { return 1.0f - (float) powerCurve ((double) x); };
        case 11: return [] (float x) { return 1.0f - x * x * x * x; };
        case 12: return [] (float x)
                 {
                     const double d = x;
                     // The three segments join: at 0.35, 1.85714 * 0.35 ≈ 0.65 = 1 - 0.35, and at
                     // 0.65 both sides give about 0.35.
                     if (d < 0.35) return (float) (1.85714 * d);
                     if (d < 0.65) return (float) (1.0 - d);
                     return (float) (1.85714 * d - 0.85714);
                 };
        case 13: return [] (float x)
                 {
                     const double d = x;
                     if (d < 0.35) return (float) (1.0 - 1.85714 * d);
                     if (d < 0.65) return (float) d;
                     return (float) (1.85714 - 1.85714 * d);
                 };
        case 14: return [] (float x) { return x <= 0.5f ? 1.0f : 0.0f; };
        case 15:
        case 16: return [] (float x) { return softSquare (x); };
        case 17: return [] (float) { return 1.0f; };
        // This gives three flat steps at 0, 0.5 and 1; the next case gives four steps, at 0, 1/3,
        // 2/3 and 1.
        case 19: return [] (float x) { return x <= 0.333333f ? 0.0f : (x <= 0.666666f ? 0.5f : 1.0f); };
        case 20: return [] (float x)
                 {
                     if (x <= 0.25f) return 0.0f;
                     if (x <= 0.5f)  return 0.333333f;
                     if (x <= 0.75f) return 0.666666f;
                     return 1.0f;
                 };
        case 0:
        case 18:
        // The bell is clamped because its cosine sum can dip slightly below 0 near the ends.
        default: return [] (float x) { return juce::jlimit (0.0f, 1.0f, bell (x)); };
    }
}
