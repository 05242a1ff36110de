#pragma once

#include <juce_core/juce_core.h>

#include <array>

// Value-to-text rules of the FX-unit knobs. Each turns a knob value (0 to 1)
// into display text. They never consult the process locale: hosts are free
// to change it, and a decimal comma would corrupt the read-outs.
namespace FxUnitText
{
    using Function = juce::String (*) (float);

    static constexpr int numKnobRules = 23;   // rules 0 to 22

    // Knob rule by number (0 to 22); an unknown number gives rule 0.
    Function getKnobRule (int rule) noexcept;
    juce::String knobText (int rule, float x);

    juce::String milliseconds (float x);      // shared rule S1
    juce::String noteLength (float x);        // shared rule S2

    // (E(ln 20 * x) - 1) / 19 with the fast Pade exponential: 0 at 0,
    // just under 1 at 1.
    float expCurve (float x) noexcept;

    // A double in general format with at most six significant digits and no
    // trailing zeros, always with a '.' as decimal point.
    juce::String formatNumber (double value);
}

// Captions, defaults, flags and text rules of the 23 FX-unit types (type 0 is
// "none"). One instance per process, held through
// juce::SharedResourcePointer<FxUnitTypeTable>; read-only once built.
class FxUnitTypeTable
{
public:
    static constexpr int numTypes = 23;
    static constexpr int numKnobs = 4;
    static constexpr int numButtons = 4;

    FxUnitTypeTable();

    juce::String knobLabels[numTypes][numKnobs];
    juce::String buttonLabels[numTypes][numButtons];
    float knobDefaults[numTypes][numKnobs] {};
    float sliderDefault[numTypes] {};
    bool knobFlags[numTypes][numKnobs + 1] {};
    FxUnitText::Function knobText[numTypes][numKnobs] {};
    FxUnitText::Function sharedText[2] {};

    // Range-checked readers; an index outside the table gives "----", 0 or
    // false instead of reading past it.
    juce::String getKnobLabel (int type, int knob) const;
    juce::String getButtonLabel (int type, int button) const;
    float getKnobDefault (int type, int knob) const noexcept;
    float getSliderDefault (int type) const noexcept;
    bool getKnobFlag (int type, int knob) const noexcept;
    juce::String getKnobText (int type, int knob, float value) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxUnitTypeTable)
};

void buildFxUnitTypeTable (FxUnitTypeTable& table);
