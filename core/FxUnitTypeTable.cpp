/*
 * Turns knob values from 0 to 1 into display text and fills the per-type table of captions,
 * defaults, flags and text rules. The constructor calls buildFxUnitTypeTable, which copies each
 * typeRows row into the table's arrays. It also resolves each row's rule numbers into function
 * pointers through getKnobRule, so an unknown number falls back to rule 0. The getters check type
 * and slot before reading, and the two shared rules sit apart in sharedText.
 */
#include "core/FxUnitTypeTable.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <locale>
#include <sstream>

namespace FxUnitText
{
    juce::String formatNumber (double value)
    {
        // Pinned to the classic locale: a host that installs its own global
        // locale must not turn "0.5" into "0,5".
        std::ostringstream out;
        out.imbue (std::locale::classic());
        // Precision 6 in the default float format acts like %g: 2.0 prints as "2", 0.25 as "0.25"
        // and 1234567.0 as "1.23457e+06".
        out.precision (6);
        out << value;
        return juce::String (out.str());
    }

    float expCurve (float x) noexcept
    {
        const float ln20 = std::log (20.0f);
        // Worked value: x = 0.5 gives E(1.498), about 4.472, and (4.472 - 1) / 19 is about 0.1827,
        // so the middle of the knob sits well below half.
        return (juce::dsp::FastMathApproximations::exp (ln20 * x) - 1.0f) / 19.0f;
    }

    namespace
    {
        juce::String number (float v, const char* unit)
        {
            return formatNumber ((double) v) + unit;
        }

        juce::String signedNumber (float x, float n, const char* unit)
        {
            // A plus sign is added only above the knob centre; below it n is already negative. For
            // rule1, x = 0.75 gives floor(50) and "+50%", x = 0.25 gives "-50%", and x = 0.5 gives
            // "0%".
            return (x > 0.5f ? juce::String ("+") : juce::String()) + number (n, unit);
        }

        // Index of a floored value limited to 0..maxIndex; NaN counts as 0.
        int limitedIndex (float floored, int maxIndex) noexcept
        {
            // Written as a negated comparison because every comparison with NaN is false, so NaN
            // takes this branch together with negatives.
            if (! (floored >= 0.0f))
                return 0;

            if (floored > (float) maxIndex)
                return maxIndex;

            return (int) floored;
        }

        juce::String rule0 (float)    { return "----"; }
        juce::String rule1 (float x)  { return signedNumber (x, std::floor (200.0f * x - 100.0f), "%"); }
        juce::String rule2 (float x)  { return signedNumber (x, std::floor (60.0f * x - 30.0f), "%"); }
        juce::String rule3 (float x)  { return signedNumber (x, std::floor (2000.0f * x - 1000.0f), "Hz"); }
        juce::String rule4 (float x)  { return signedNumber (x, std::floor (240.0f * x - 120.0f) * 0.1f, " st"); }

        juce::String rule5 (float x)
        {
            static const char* const vowels[] = { "A", "a", "ae", "E", "e", "i", "I", "o", "U", "u" };
            // The factor just under 10 keeps x = 1 on index 9 instead of 10; x = 0.5 gives
            // floor(4.9999995) = 4, "e".
            return vowels[limitedIndex (std::floor (9.999999f * x), 9)];
        }

        juce::String rule6 (float x)  { return number (std::floor (100.0f * x), ""); }
        juce::String rule7 (float x)  { return number (std::floor (400.0f * x) * 0.1f, "ms"); }
        juce::String rule8 (float x)  { return "+" + number (std::floor (120.0f * x) * 0.1f, "dB"); }
        juce::String rule9 (float x)  { return number (std::floor (100.0f * x), "%"); }

        juce::String rule10 (float x)
        {
            static const char* const voices[] = { "Men", "Women", "Children" };
            // Same trick with three entries: x = 1 gives 2, "Children", and x = 0.5 gives
            // floor(1.49995) = 1, "Women".
            return voices[limitedIndex (std::floor (2.9999f * x), 2)];
        }

        // The float steps * 0.1f and * 0.01f are not exact, but formatNumber's six significant
        // digits round the error away: x = 0 gives floor(100) * 0.1 and prints "10ms", x = 1
        // prints "25ms".
        juce::String rule11 (float x) { return number (std::floor (150.0f * x + 100.0f) * 0.1f, "ms"); }
        // The expCurve rules spread the knob exponentially from the offset at x = 0 towards offset
        // plus scale at the top. Here x = 0 gives floor(10) * 0.01 = "0.1Hz", and x = 0.5 gives
        // floor(195.6 * 0.1827 + 10) = 45, so "0.45Hz".
        juce::String rule12 (float x) { return number (std::floor (195.6f * expCurve (x) + 10.0f) * 0.01f, "Hz"); }
        juce::String rule13 (float x) { return number (std::floor (994.0f * expCurve (x) + 7.0f) * 0.01f, "Hz"); }
        juce::String rule14 (float x) { return number (std::floor (996.9f * expCurve (x) + 5.0f) * 0.01f, "Hz"); }
        juce::String rule15 (float x) { return number (std::floor (2000.9f * expCurve (x) + 1.0f) * 0.01f, "Hz"); }
        juce::String rule16 (float x) { return number (std::floor (14.0f * x * x + 2.0f), "bit"); }
        // x = 1 gives floor(60) * 0.1 = "6dB", x = 0 gives "-60dB", and x = 0.5 gives 0.5^0.7,
        // about 0.6156, so floor(-193.7) = -194 and "-19.4dB".
        juce::String rule17 (float x) { return number (std::floor (660.0f * std::pow (x, 0.7f) - 600.0f) * 0.1f, "dB"); }
        juce::String rule18 (float x) { return number (std::floor (995.0f * expCurve (x) + 5.0f) * 0.1f, "ms"); }
        juce::String rule19 (float x) { return number (std::floor (9920.0f * expCurve (x) + 80.0f) * 0.1f, "ms"); }
        juce::String rule20 (float x) { return number (std::floor (5003.0f * expCurve (x) + 5.0f) * 0.1f, "ms"); }
        juce::String rule21 (float x) { return number (std::floor (14868.0f * expCurve (x) + 150.0f) * 0.1f, "ms"); }
        juce::String rule22 (float x) { return number (std::floor (5006.0f * expCurve (x)) * 0.1f, "ms"); }

        // Position in this array is the rule number that typeRows stores; inserting a rule shifts
        // every later number, which then has to change in the rows and in numKnobRules.
        const Function knobRules[numKnobRules] = {
            rule0,  rule1,  rule2,  rule3,  rule4,  rule5,  rule6,  rule7,
            rule8,  rule9,  rule10, rule11, rule12, rule13, rule14, rule15,
            rule16, rule17, rule18, rule19, rule20, rule21, rule22
        };
    }

    Function getKnobRule (int rule) noexcept
    {
        // Negative numbers and numbers of 23 or more take rule 0, which shows "----".
        return juce::isPositiveAndBelow (rule, numKnobRules) ? knobRules[rule] : knobRules[0];
    }

    juce::String knobText (int rule, float x)
    {
        return getKnobRule (rule) (x);
    }

    juce::String milliseconds (float x)
    {
        // x = 0 gives floor(300) * 0.1 = "30ms"; x = 0.5 gives floor(9711 * 0.1827 + 300) = 2074,
        // so "207.4ms".
        return number (std::floor (9711.0f * expCurve (x) + 300.0f) * 0.1f, "ms");
    }

    juce::String noteLength (float x)
    {
        static const char* const notes[] = {
            "1/1",  "1/2D",  "1/1T",  "1/2",  "1/4D",   "1/2T",  "1/4",   "1/8D",
            "1/4T", "1/8",   "1/16D", "1/8T", "1/16",   "1/32D", "1/16T", "1/32",
            "1/64D", "1/32T", "1/64", "1/128D", "1/64T", "1/128"
        };

        // The factor just under 22 keeps x = 1 on 21, and 21 - floored reverses the list: x = 1
        // gives "1/1", x = 0 gives "1/128", and x = 0.5 gives floor(10.99995) = 10, so notes[11],
        // "1/8T".
        const float floored = std::floor (21.9999f * x);

        // Checked as a float first: converting NaN or a huge value to int
        // is undefined.
        if (! (floored >= 0.0f && floored <= 21.0f))
            return {};

        return notes[21 - (int) floored];
    }
}

//==============================================================================
namespace
{
    // Source row of one type: captions, button captions, knob defaults, slider default, the index
    // of the one flagged knob and, per knob, a rule number for getKnobRule.
    struct TypeRow
    {
        const char* knobs[4];
        const char* buttons[4];
        float defaults[4];
        float slider;
        int flaggedKnob;   // -1: none
        int rules[4];
    };

    // Caption of an unused slot; the same text as rule 0 and the getters' fallback.
    constexpr const char* none = "----";

    // Row index is the type number, and row 0 is the empty type. Row 1's rules {0, 2, 6, 6} give
    // knob 0 the "----" rule, knob 1 the plus or minus 30 percent rule, and knobs 2 and 3 the
    // plain 0 to 100 count.
    const TypeRow typeRows[FxUnitTypeTable::numTypes] = {
        { { none, none, none, none },                       { none, none, none, none },             { 0, 0, 0, 0 },          0.5f, -1, { 0, 0, 0, 0 } },
        { { "Time", "L-R Offst", "FBK", "Tone" },           { "Sync", none, "XFB", none },          { 0.5f, 0.5f, 0.5f, 0.5f }, 1, 0, { 0, 2, 6, 6 } },
        { { "Time", "Interval", "FBK", "Tone" },            { "Sync", none, none, none },           { 0.5f, 1, 0.5f, 0.5f },   1, 0, { 0, 0, 6, 6 } },
        { { "Time", "L-R Offst", "FBK", "Tone" },           { "Sync", none, "XFB", none },          { 0.5f, 0.5f, 0.5f, 0.5f }, 1, 0, { 0, 2, 6, 6 } },
        { { "Time", "Spread", "FBK", "Tone" },              { "Sync", "Width", none, none },        { 0.5f, 0.5f, 0.5f, 0.5f }, 1, 0, { 0, 1, 6, 6 } },
        { { "L-Delay", "R-Delay", "Gain", none },           { none, none, none, none },             { 0, 0, 0, 0 },          1, -1, { 7, 7, 8, 0 } },
        { { "Type", "Cutoff", "Reso", "Smooth" },           { none, none, none, none },             { 0, 1, 0, 0.5f },       1, -1, { 0, 6, 6, 0 } },
        { { "HP", "LP", "Gain", none },                     { none, none, none, none },             { 0, 1, 0, 0 },          1, -1, { 6, 6, 8, 0 } },
        { { "Vowel", "Smooth", "Char", "Gain" },            { none, none, none, none },             { 0, 0.5f, 0, 0 },       1, 0, { 5, 9, 10, 8 } },
        { { "Delay1", "Delay2", "FB", "CTone" },            { "Long1", "Long2", "XFB", none },      { 0.5f, 0.5f, 0.5f, 0.5f }, 0.5f, -1, { 11, 11, 6, 6 } },
        { { "Rate", "Depth", "HP", "LP" },                  { none, none, none, none },             { 0.5f, 0.5f, 0, 1 },    0.5f, -1, { 12, 9, 6, 6 } },
        { { "Rate", "Depth", "FBK", "Delay" },              { none, "Width", "+/-", none },         { 0.5f, 0.5f, 0.5f, 0 }, 0.5f, -1, { 13, 9, 6, 0 } },
        { { "Rate", "Q", "FBK", "Tone" },                   { none, "Width", none, none },          { 0.5f, 0.5f, 0.5f, 0.5f }, 0.5f, -1, { 14, 9, 6, 6 } },
        { { "Rate", "Width", "HP", "LP" },                  { "Sync", "Sin/Tri", none, none },      { 0.5f, 0, 0, 1 },       1, -1, { 15, 9, 6, 6 } },
        { { "L-Shift", "R-Shift", "Gain", none },           { "Detune", "Detune", none, none },     { 0.5f, 0.5f, 0, 0 },    1, -1, { 4, 4, 8, 0 } },
        { { "F-Shift", "NSB", "Gain", none },               { none, none, none, none },             { 0.5f, 0, 0, 0 },       1, -1, { 3, 6, 8, 0 } },
        { { "BitDep", "SampRare", "HP", "LP" },             { "1/2", none, none, none },            { 1, 1, 0, 1 },          1, -1, { 16, 6, 6, 6 } },
        { { "Drive", "HP", "LP", "Level" },                 { none, none, none, none },             { 0, 0, 1, 1 },          1, -1, { 6, 6, 6, 6 } },
        { { "Gain", "HP", "LP", "Level" },                  { none, none, none, none },             { 0, 0, 1, 1 },          1, -1, { 6, 6, 6, 6 } },
        { { "Thresh", "Attack", "Release", "Gain" },        { "4/1/8/1", none, none, none },        { 1, 0.5f, 0.5f, 0 },    1, -1, { 17, 18, 19, 8 } },
        { { "Thresh", "Attack", "Release", "Gain" },        { none, none, none, none },             { 0, 0.5f, 0.5f, 0 },    1, -1, { 17, 20, 21, 8 } },
        { { "Attack ", "Sustain ", "Gain", none },          { none, none, none, none },             { 0.5f, 0.5f, 0, 0 },    1, -1, { 1, 1, 8, 0 } },
        { { "Pre", "Decay", "HiDamp", "Gain" },             { "HiCut", "LoCut", none, none },       { 0, 0.5f, 0.5f, 0 },    0.5f, -1, { 22, 6, 6, 8 } },
    };

    bool validType (int type) noexcept  { return juce::isPositiveAndBelow (type, FxUnitTypeTable::numTypes); }
    bool validSlot (int index) noexcept { return juce::isPositiveAndBelow (index, FxUnitTypeTable::numKnobs); }
}

void buildFxUnitTypeTable (FxUnitTypeTable& table)
{
    for (int t = 0; t < FxUnitTypeTable::numTypes; ++t)
    {
        const auto& row = typeRows[t];

        for (int k = 0; k < FxUnitTypeTable::numKnobs; ++k)
        {
            table.knobLabels[t][k] = row.knobs[k];
            table.buttonLabels[t][k] = row.buttons[k];
            table.knobDefaults[t][k] = row.defaults[k];
            // Only the slot equal to flaggedKnob is raised; -1 matches no slot, so such a type has
            // no flag.
            table.knobFlags[t][k] = (row.flaggedKnob == k);
            table.knobText[t][k] = FxUnitText::getKnobRule (row.rules[k]);
        }

        // The flag array has one column past the four knobs; no row feeds it and it is kept false.
        table.knobFlags[t][FxUnitTypeTable::numKnobs] = false;
        table.sliderDefault[t] = row.slider;
    }

    table.sharedText[0] = FxUnitText::milliseconds;
    table.sharedText[1] = FxUnitText::noteLength;
}

FxUnitTypeTable::FxUnitTypeTable()
{
    buildFxUnitTypeTable (*this);
}

juce::String FxUnitTypeTable::getKnobLabel (int type, int knob) const
{
    return validType (type) && validSlot (knob) ? knobLabels[type][knob] : juce::String ("----");
}

juce::String FxUnitTypeTable::getButtonLabel (int type, int button) const
{
    return validType (type) && validSlot (button) ? buttonLabels[type][button] : juce::String ("----");
}

float FxUnitTypeTable::getKnobDefault (int type, int knob) const noexcept
{
    return validType (type) && validSlot (knob) ? knobDefaults[type][knob] : 0.0f;
}

float FxUnitTypeTable::getSliderDefault (int type) const noexcept
{
    return validType (type) ? sliderDefault[type] : 0.0f;
}

bool FxUnitTypeTable::getKnobFlag (int type, int knob) const noexcept
{
    return validType (type) && validSlot (knob) && knobFlags[type][knob];
}

juce::String FxUnitTypeTable::getKnobText (int type, int knob, float value) const
{
    // knobText starts zero-initialised, so a slot the build left unset holds nullptr and reads as
    // "----" instead of being called.
    if (! (validType (type) && validSlot (knob)) || knobText[type][knob] == nullptr)
        return "----";

    return knobText[type][knob] (value);
}
