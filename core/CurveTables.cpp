/*
 * Builds three interpolated tables of the depth curves and hands them out through counted holders.
 * SharedCurveTables fills each table from curve() when it is constructed. lookup() and the
 * signedCurve functions read those tables, and CurveTablesHandle decides when the shared instance
 * exists.
 */
#include "core/CurveTables.h"

#include <cmath>

namespace
{
    struct CurveExponents { float a, b; };
    // Entry t holds table t's exponents. Both ends stay fixed for any exponents, because the curve
    // gives 0 at x = 0 and 3 − 2 = 1 at x = 1.
    constexpr CurveExponents exponents[SharedCurveTables::numTables] { { 2.3f, 3.3f }, { 3.1f, 4.5f }, { 3.8f, 5.2f } };
}

float SharedCurveTables::curve (int table, float x) noexcept
{
    const auto& e = exponents[juce::jlimit (0, numTables - 1, table)];
    // For example, table 0 at x = 0.5 gives 3·0.203 − 2·0.102 ≈ 0.406.
    return 3.0f * std::pow (x, e.a) - 2.0f * std::pow (x, e.b);
}

SharedCurveTables::SharedCurveTables()
{
    for (int t = 0; t < numTables; ++t)
        tables[t].initialise ([t] (float x) { return curve (t, x); }, 0.0f, 1.0f, (size_t) numPoints);
}

float SharedCurveTables::lookup (int table, float x) const noexcept
{
    if (! (x > 0.0f))
        x = 0.0f;   // also maps NaN, which the framework's clamp would pass through

    return tables[juce::jlimit (0, numTables - 1, table)].processSample (x);
}

//==============================================================================
void CurveTablesHandle::acquireSharedCurveTables()
{
    // A handle holds at most one use, so a second acquire on the same handle adds nothing.
    if (! pointer.has_value())
        pointer.emplace();
}

void CurveTablesHandle::releaseSharedCurveTables()
{
    pointer.reset();
}

//==============================================================================
float signedCurve (const SharedCurveTables& tables, int table, float x) noexcept
{
    if (x == 0.0f || std::isnan (x))
        return 0.0f;

    // A negative depth reads the table at its magnitude, so −0.5 on table 0 gives about −0.406.
    // Magnitudes above 1 read as 1.
    return x > 0.0f ? tables.lookup (table, x) : -tables.lookup (table, -x);
}

float signedCurve0 (const SharedCurveTables& tables, float x) noexcept { return signedCurve (tables, 0, x); }
float signedCurve1 (const SharedCurveTables& tables, float x) noexcept { return signedCurve (tables, 1, x); }
float signedCurve2 (const SharedCurveTables& tables, float x) noexcept { return signedCurve (tables, 2, x); }
