/*
 * Tests the text rules that turn a normalised knob value into display text, and the per-type table
 * that binds captions, defaults, flags and rules. One loop runs the rule cases through applyRule,
 * which sends the negative rule numbers to the two shared formatters. Other tests cover non-finite
 * input, independence from the global locale and number formatting, then read the table directly
 * and through its bounds-checked getters.
 */
#include "core/FxUnitTypeTable.h"

#include <gtest/gtest.h>

#include <locale>

namespace
{
struct RuleCase
{
    int rule;
    float x;
    const char* expected;
};

// Rule -1 is S1 (milliseconds), -2 is S2 (note length).
juce::String applyRule (int rule, float x)
{
    if (rule == -1) return FxUnitText::milliseconds (x);
    if (rule == -2) return FxUnitText::noteLength (x);
    return FxUnitText::knobText (rule, x);
}

// Some cases pin edges: rule 1 at 0.5001 keeps its plus sign although it shows 0, rule 5 clamps 7
// and -1 to its last and first texts, rule 16 at 0.5 gives 5bit rather than the linear midpoint 9,
// and note lengths outside 0..1 give an empty string.
const RuleCase ruleCases[] = {
    { 0, 0.3f, "----" },
    { 1, 0.0f, "-100%" }, { 1, 0.5f, "0%" }, { 1, 1.0f, "+100%" }, { 1, 0.5001f, "+0%" },
    { 2, 1.0f, "+30%" }, { 2, 0.0f, "-30%" },
    { 3, 0.0f, "-1000Hz" }, { 3, 1.0f, "+1000Hz" },
    { 4, 1.0f, "+12 st" }, { 4, 0.0f, "-12 st" }, { 4, 0.5f, "0 st" }, { 4, 0.75f, "+6 st" },
    { 5, 0.0f, "A" }, { 5, 0.25f, "ae" }, { 5, 1.0f, "u" }, { 5, 7.0f, "u" }, { 5, -1.0f, "A" },
    { 6, 0.0f, "0" }, { 6, 0.555f, "55" }, { 6, 1.0f, "100" },
    { 7, 0.0f, "0ms" }, { 7, 0.5f, "20ms" }, { 7, 1.0f, "40ms" },
    { 8, 0.0f, "+0dB" }, { 8, 1.0f, "+12dB" }, { 8, 0.5f, "+6dB" },
    { 9, 0.43f, "43%" },
    { 10, 0.0f, "Men" }, { 10, 0.5f, "Women" }, { 10, 1.0f, "Children" },
    { 11, 0.0f, "10ms" }, { 11, 1.0f, "25ms" },
    { 12, 0.0f, "0.1Hz" }, { 12, 1.0f, "2.05Hz" },
    { 13, 0.0f, "0.07Hz" },
    { 15, 0.0f, "0.01Hz" },
    { 16, 0.0f, "2bit" }, { 16, 1.0f, "16bit" }, { 16, 0.5f, "5bit" },
    { 17, 0.0f, "-60dB" }, { 17, 1.0f, "6dB" },
    { 18, 0.0f, "0.5ms" },
    { 19, 0.0f, "8ms" },
    { 21, 0.0f, "15ms" },
    { 22, 0.0f, "0ms" },
    { -1, 0.0f, "30ms" }, { -1, 1.0f, "1000ms" },
    { -2, 1.0f, "1/1" }, { -2, 0.0f, "1/128" }, { -2, 0.5f, "1/8T" },
    { -2, -0.5f, "" }, { -2, 1.5f, "" },
};
}

TEST (FxUnitText, RulesWriteTheirTexts)
{
    for (const auto& c : ruleCases)
        EXPECT_EQ (applyRule (c.rule, c.x), juce::String (c.expected)) << "rule " << c.rule << " at " << c.x;
}

TEST (FxUnitText, ExpCurveRunsFromZeroToJustUnderOne)
{
    EXPECT_FLOAT_EQ (FxUnitText::expCurve (0.0f), 0.0f);
    EXPECT_LT (FxUnitText::expCurve (1.0f), 1.0f);
    EXPECT_GT (FxUnitText::expCurve (1.0f), 0.99f);
    EXPECT_LT (FxUnitText::expCurve (0.4f), FxUnitText::expCurve (0.6f));
}

// Non-finite input must still give a fixed text: note lengths give an empty string, rule 5 treats
// NaN as its first text, rule 10 maps NaN to its first text and +inf to its last, and an unknown
// rule gives the placeholder.
TEST (FxUnitText, NonFiniteValuesGiveSafeTexts)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    EXPECT_EQ (FxUnitText::noteLength (nan), juce::String());
    EXPECT_EQ (FxUnitText::noteLength (inf), juce::String());
    EXPECT_EQ (FxUnitText::noteLength (-inf), juce::String());
    EXPECT_EQ (FxUnitText::knobText (5, nan), juce::String ("A"));
    EXPECT_EQ (FxUnitText::knobText (10, nan), juce::String ("Men"));
    EXPECT_EQ (FxUnitText::knobText (10, inf), juce::String ("Children"));
    EXPECT_EQ (FxUnitText::knobText (99, 0.5f), juce::String ("----"));
}

namespace
{
// Comma decimal point with dot grouping every three digits, so any text that picked up the global
// C++ locale would differ from the expected strings.
struct CommaDecimal : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// std::locale::global returns the locale it replaces; the destructor puts that one back so later
// tests run under it.
struct GlobalLocaleGuard
{
    explicit GlobalLocaleGuard (const std::locale& l) : previous (std::locale::global (l)) {}
    ~GlobalLocaleGuard() { std::locale::global (previous); }
    std::locale previous;
};
}

TEST (FxUnitText, IgnoresTheGlobalLocale)
{
    const GlobalLocaleGuard guard (std::locale (std::locale::classic(), new CommaDecimal));

    EXPECT_EQ (FxUnitText::knobText (12, 0.0f), juce::String ("0.1Hz"));
    EXPECT_EQ (FxUnitText::knobText (3, 1.0f), juce::String ("+1000Hz"));
    EXPECT_EQ (FxUnitText::knobText (18, 0.0f), juce::String ("0.5ms"));
    EXPECT_EQ (FxUnitText::milliseconds (1.0f), juce::String ("1000ms"));
    EXPECT_EQ (FxUnitText::formatNumber (12345.5), juce::String ("12345.5"));
}

TEST (FxUnitText, NumbersUseGeneralFormatWithSixDigits)
{
    // The expected strings follow %g rules: at most six significant digits, no trailing zeros and
    // no decimal point for whole values.
    EXPECT_EQ (FxUnitText::formatNumber (0.0), juce::String ("0"));
    EXPECT_EQ (FxUnitText::formatNumber (-12.0), juce::String ("-12"));
    EXPECT_EQ (FxUnitText::formatNumber (2.05), juce::String ("2.05"));
    EXPECT_EQ (FxUnitText::formatNumber (1.0 / 3.0), juce::String ("0.333333"));
    EXPECT_EQ (FxUnitText::formatNumber ((double) (1450.0f * 0.1f)), juce::String ("145"));
    // Same text as the framework's own double conversion.
    for (double v : { 0.1, 123.456789, 1.0e7, -0.00012345 })
        EXPECT_EQ (FxUnitText::formatNumber (v), juce::String (v));
}

// Row 0 is the empty type: placeholder captions and a 0.5 slider default. Captions are compared
// exactly, trailing spaces included.
TEST (FxUnitTypeTable, RowsHoldCaptionsDefaultsFlagsAndRules)
{
    FxUnitTypeTable table;

    EXPECT_EQ (table.knobLabels[0][2], juce::String ("----"));
    EXPECT_EQ (table.buttonLabels[0][3], juce::String ("----"));
    EXPECT_FLOAT_EQ (table.sliderDefault[0], 0.5f);

    EXPECT_EQ (table.knobLabels[1][1], juce::String ("L-R Offst"));
    EXPECT_EQ (table.buttonLabels[1][2], juce::String ("XFB"));
    EXPECT_EQ (table.knobLabels[21][0], juce::String ("Attack "));
    EXPECT_EQ (table.knobLabels[21][1], juce::String ("Sustain "));
    EXPECT_EQ (table.buttonLabels[19][0], juce::String ("4/1/8/1"));
    EXPECT_EQ (table.knobLabels[16][1], juce::String ("SampRare"));
    EXPECT_EQ (table.buttonLabels[22][1], juce::String ("LoCut"));

    EXPECT_FLOAT_EQ (table.knobDefaults[2][1], 1.0f);
    EXPECT_FLOAT_EQ (table.knobDefaults[6][3], 0.5f);
    EXPECT_FLOAT_EQ (table.knobDefaults[19][0], 1.0f);
    EXPECT_FLOAT_EQ (table.sliderDefault[9], 0.5f);
    EXPECT_FLOAT_EQ (table.sliderDefault[22], 0.5f);
    EXPECT_FLOAT_EQ (table.sliderDefault[13], 1.0f);

    for (int t = 0; t < FxUnitTypeTable::numTypes; ++t)
    {
        // Only types 1 to 4 and 8 set the flag on knob 0; the other knobs' flags stay false for
        // every type.
        const bool firstFlagged = (t >= 1 && t <= 4) || t == 8;
        EXPECT_EQ (table.knobFlags[t][0], firstFlagged) << "type " << t;

        for (int k = 1; k <= FxUnitTypeTable::numKnobs; ++k)
            EXPECT_FALSE (table.knobFlags[t][k]) << "type " << t << " knob " << k;

        // Every slot holds a callable rule, placeholder knobs included.
        for (int k = 0; k < FxUnitTypeTable::numKnobs; ++k)
            EXPECT_NE (table.knobText[t][k], nullptr);
    }

    // The stored rules give the same texts as rules 2, 5 and 17 in the cases above; sharedText
    // holds the milliseconds rule first and the note-length rule second.
    EXPECT_EQ (table.knobText[1][1] (1.0f), juce::String ("+30%"));
    EXPECT_EQ (table.knobText[8][0] (1.0f), juce::String ("u"));
    EXPECT_EQ (table.knobText[19][0] (0.0f), juce::String ("-60dB"));
    EXPECT_EQ (table.knobText[22][0] (0.0f), juce::String ("0ms"));
    EXPECT_EQ (table.getKnobText (10, 0, 1.0f), juce::String ("2.05Hz"));
    EXPECT_EQ (table.sharedText[0] (0.0f), juce::String ("30ms"));
    EXPECT_EQ (table.sharedText[1] (1.0f), juce::String ("1/1"));
}

// The getters check both indices: a bad type or knob gives the placeholder caption, a default of 0
// or a false flag.
TEST (FxUnitTypeTable, ReadersRejectIndicesOutsideTheTable)
{
    FxUnitTypeTable table;
    EXPECT_EQ (table.getKnobLabel (23, 0), juce::String ("----"));
    EXPECT_EQ (table.getButtonLabel (1, 4), juce::String ("----"));
    EXPECT_EQ (table.getKnobText (-1, 0, 0.5f), juce::String ("----"));
    EXPECT_FLOAT_EQ (table.getKnobDefault (2, -1), 0.0f);
    EXPECT_FLOAT_EQ (table.getSliderDefault (99), 0.0f);
    EXPECT_FALSE (table.getKnobFlag (1, 4));
    EXPECT_TRUE (table.getKnobFlag (1, 0));
}
