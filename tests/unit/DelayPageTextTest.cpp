/*
 * Checks the DelayPageText formatters and the PmTimeTable lookup by feeding each one values and
 * comparing the exact string or number that comes back. The cases cover both ends of every range,
 * values between steps, and inputs outside the range, including NaN and infinity. The PM tests
 * read seconds from a shared PmTimeTable instance and combine them with pmMultiplier and an
 * adjustment factor before formatting.
 */
#include <gtest/gtest.h>

#include "editor/DelayPageText.h"
#include "editor/PmTimeTable.h"

#include <limits>

namespace
{
    // Pairs an input value with the exact text expected for it; each failing check streams the
    // value so the case can be identified.
    struct TextCase
    {
        float value;
        const char* text;
    };
}

TEST (DelayPageText, BeatNamesRunFromOneWholeDownToAThirtySecond)
{
    // 0.0625 still reads 1/32 while 0.0626 already reads 1/16T, so a step boundary lies between
    // them; 0.9999 already reaches the last name, 1/1.
    const TextCase cases[] = { { 0.0f, "1/32" }, { 0.5f, "1/4T" }, { 1.0f, "1/1" },
                               { 0.0625f, "1/32" }, { 0.0626f, "1/16T" }, { 0.9999f, "1/1" }, { 0.9f, "1/2D" } };

    for (const auto& c : cases)
        EXPECT_EQ (DelayPageText::beatNameFromNormalised (c.value), c.text) << c.value;

    // Values that select no name, including ones with no int at all.
    for (float v : { -0.1f, 1.1f, 1.0e30f, -1.0e30f, std::numeric_limits<float>::quiet_NaN(),
                     std::numeric_limits<float>::infinity() })
        EXPECT_EQ (DelayPageText::beatNameFromNormalised (v), "") << v;
}

TEST (DelayPageText, GrainTimeReadsMillisecondsOverThirtyToAThousandOrTheBeat)
{
    // Free times below a thousand keep one decimal ("30.1", "173.2") and 1000 has none.
    const TextCase free[] = { { 0.0f, "30.1" }, { 0.5f, "173.2" }, { 1.0f, "1000" } };

    for (const auto& c : free)
        EXPECT_EQ (DelayPageText::grainTimeText (c.value, false), c.text) << c.value;

    // With sync on, the same inputs give the same beat names that beatNameFromNormalised gives in
    // the first test.
    const TextCase synced[] = { { 0.0f, "1/32" }, { 0.5f, "1/4T" }, { 1.0f, "1/1" } };

    for (const auto& c : synced)
        EXPECT_EQ (DelayPageText::grainTimeText (c.value, true), c.text) << c.value;
}

TEST (DelayPageText, GrainPitchAndGrainLength)
{
    // Semitones are cut toward zero: -3.7 gives -3 and 0.5 gives +0, while -0.2 and 0 carry no
    // sign and read "0 st".
    const TextCase pitch[] = { { 0.0f, "0 st" }, { 0.5f, "+0 st" }, { 1.0f, "+1 st" }, { -3.7f, "-3 st" },
                               { 12.0f, "+12 st" }, { -0.2f, "0 st" } };

    for (const auto& c : pitch)
        EXPECT_EQ (DelayPageText::grainPitchText (c.value), c.text) << c.value;

    // 0.5 giving 52 ms is consistent with halfway from 5 to 100 (52.5) cut down to whole
    // milliseconds.
    const TextCase length[] = { { 0.0f, "5 ms" }, { 0.5f, "52 ms" }, { 1.0f, "100 ms" } };

    for (const auto& c : length)
        EXPECT_EQ (DelayPageText::grainLengthText (c.value), c.text) << c.value;

    // NaN falls back to "0 st" for pitch and to the 5 ms lower end for length.
    EXPECT_EQ (DelayPageText::grainPitchText (std::numeric_limits<float>::quiet_NaN()), "0 st");
    EXPECT_EQ (DelayPageText::grainLengthText (std::numeric_limits<float>::quiet_NaN()), "5 ms");
}

TEST (DelayPageText, GrooveShuffleInWholePercentCutTowardZero)
{
    // 0 maps to -100% and 1 to +100%, so 0.502 is +0.4, cut to "+0%" but still signed, while
    // exactly 0.5 reads an unsigned "0%".
    const TextCase cases[] = { { 0.0f, "-100%" }, { 0.5f, "0%" }, { 0.75f, "+50%" }, { 1.0f, "+100%" },
                               { 0.502f, "+0%" }, { 0.25f, "-50%" } };

    for (const auto& c : cases)
        EXPECT_EQ (DelayPageText::grooveShuffleText (c.value), c.text) << c.value;

    // Infinity reads as the centre, "0%", not as either end.
    EXPECT_EQ (DelayPageText::grooveShuffleText (std::numeric_limits<float>::infinity()), "0%");
}

TEST (DelayPageText, PmTimesFromTheTableTheMultiplierAndTheAdjustment)
{
    juce::SharedResourcePointer<PmTimeTable> table;

    // Time A at 256 ms, x12: ADJ 1 gives the full time, ADJ 0 half of it.
    EXPECT_EQ (DelayPageText::pmTimeText (table->getSeconds (59), DelayPageText::pmMultiplier (7), 1.0f), "3072ms");
    // Entry 59 is 0.256 s and multiplier 7 is 12, so 256 x 12 = 3072 ms; an adjustment of 0.5
    // halves that to 1536.
    EXPECT_EQ (DelayPageText::pmTimeText (table->getSeconds (59), DelayPageText::pmMultiplier (7), 0.5f), "1536ms");

    // 0.5 ms at half the time reads as whole milliseconds cut down.
    EXPECT_EQ (DelayPageText::pmTimeText (table->getSeconds (1), DelayPageText::pmMultiplier (0), 0.5f), "0ms");
    // Entry 0 is zero seconds, so the result stays "0ms" whatever the multiplier and adjustment.
    EXPECT_EQ (DelayPageText::pmTimeText (table->getSeconds (0), 1.0f, 1.0f), "0ms");
    // Multiplier 4 is 1.5, so reading 150 ms means entry 45 holds 100 ms.
    EXPECT_EQ (DelayPageText::pmTimeText (table->getSeconds (45), DelayPageText::pmMultiplier (4), 1.0f), "150ms");
}

TEST (DelayPageText, PmIndexesAreHeldToTheirTables)
{
    juce::SharedResourcePointer<PmTimeTable> table;

    // Indexes outside the table are clamped: 60 returns the last entry, 0.256 s, and -3 returns
    // the first, zero.
    EXPECT_FLOAT_EQ (table->getSeconds (0), 0.0f);
    EXPECT_FLOAT_EQ (table->getSeconds (1), 0.0005f);
    EXPECT_FLOAT_EQ (table->getSeconds (59), 0.256f);
    EXPECT_FLOAT_EQ (table->getSeconds (60), 0.256f);
    EXPECT_FLOAT_EQ (table->getSeconds (-3), 0.0f);

    // pmTimeIndex truncates (0.99 gives 0, 59.7 gives 59) and clamps 80 to 59. Negative, NaN and
    // infinite inputs all give 0, not the top index.
    const std::pair<float, int> indexes[] = { { 0.0f, 0 }, { 0.99f, 0 }, { 1.0f, 1 }, { 59.7f, 59 }, { 80.0f, 59 },
                                              { -5.0f, 0 }, { std::numeric_limits<float>::quiet_NaN(), 0 },
                                              { std::numeric_limits<float>::infinity(), 0 } };

    for (const auto& [value, index] : indexes)
        EXPECT_EQ (DelayPageText::pmTimeIndex (value), index) << value;

    const float multipliers[] = { 1.0f, 2.0f, 4.0f, 8.0f, 1.5f, 3.0f, 6.0f, 12.0f };

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (DelayPageText::pmMultiplier (i), multipliers[i]);

    // Multiplier indexes outside 0 to 7 are clamped to the first or last of the eight entries.
    EXPECT_EQ (DelayPageText::pmMultiplier (-1), 1.0f);
    EXPECT_EQ (DelayPageText::pmMultiplier (8), 12.0f);
    EXPECT_EQ (DelayPageText::pmMultiplier (1000), 12.0f);
}
