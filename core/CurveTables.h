#pragma once

#include <juce_dsp/juce_dsp.h>
#include <optional>

// The three depth curves 3·x^a − 2·x^b, tabulated once per process. They bend
// small modulation depths towards 0 and keep 0 and 1 where they are.
class SharedCurveTables
{
public:
    SharedCurveTables();

    static constexpr int numTables = 3;
    static constexpr int numPoints = 512;

    // The exact curve a table holds, on 0..1.
    static float curve (int table, float x) noexcept;

    // Interpolated read of table t; x is limited to 0..1 (NaN reads as 0).
    float lookup (int table, float x) const noexcept;

private:
    juce::dsp::LookupTableTransform<float> tables[numTables];

    JUCE_DECLARE_NON_COPYABLE (SharedCurveTables)
};

// One holder's counted use of the process-wide tables. The first use in the
// process builds them, the last release deletes them.
class CurveTablesHandle
{
public:
    CurveTablesHandle() { acquireSharedCurveTables(); }
    ~CurveTablesHandle() = default;

    void acquireSharedCurveTables();
    void releaseSharedCurveTables();

    bool isHeld() const noexcept { return pointer.has_value(); }
    const SharedCurveTables& get() const noexcept { return pointer->get(); }
    const SharedCurveTables& operator*() const noexcept { return get(); }

private:
    std::optional<juce::SharedResourcePointer<SharedCurveTables>> pointer;

    JUCE_DECLARE_NON_COPYABLE (CurveTablesHandle)
};

// Signed conversions of a modulation depth: 0 stays 0, negative depths mirror.
float signedCurve0 (const SharedCurveTables& tables, float x) noexcept;
float signedCurve1 (const SharedCurveTables& tables, float x) noexcept;
float signedCurve2 (const SharedCurveTables& tables, float x) noexcept;
float signedCurve (const SharedCurveTables& tables, int table, float x) noexcept;
