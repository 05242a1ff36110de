#include "core/ProcessOrder.h"

#include <gtest/gtest.h>

namespace
{
    using Entries = std::array<int, ProcessOrder::numEntries>;

    struct OrderCase
    {
        const char* text;
        Entries pending;
    };
}

TEST (ProcessOrder, StartsInUnitOrder)
{
    ProcessOrder order;
    EXPECT_EQ (order.current, (Entries { 0, 1, 2, 3, 4, 5 }));
    EXPECT_EQ (order.pending, (Entries { 0, 1, 2, 3, 4, 5 }));
    EXPECT_EQ (order.text, "TB:1 2 3 4 5 6");
    EXPECT_FALSE (order.changed.load());
}

TEST (ProcessOrder, ParsesOrderStrings)
{
    const OrderCase cases[] = {
        { "TB:1 2 3 4 5 6", { 0, 1, 2, 3, 4, 5 } },
        { "TB:3 1 2 6 5 4", { 2, 0, 1, 5, 4, 3 } },
        { "TB:9 0 -4 1 1 1", { 5, 0, 0, 0, 0, 0 } },
        // The first three characters are dropped whatever they are.
        { "XY 6\t5\n4\r3  2 1", { 5, 4, 3, 2, 1, 0 } },
        // Non-numeric tokens give 0; a leading number counts.
        { "TB:a 2x 3.9 +4 - 6", { 0, 1, 2, 3, 0, 5 } },
        // Fewer than six numbers: the rest keep their own position.
        { "TB:6 5", { 5, 4, 2, 3, 4, 5 } },
        { "", { 0, 1, 2, 3, 4, 5 } },
        { "TB", { 0, 1, 2, 3, 4, 5 } },
        { "TB:", { 0, 1, 2, 3, 4, 5 } },
        // More than six numbers: only the first six count.
        { "TB:2 2 2 2 2 2 6 6 6 6 6 6 6 6", { 1, 1, 1, 1, 1, 1 } },
        // Numbers far outside int range saturate before the clamp.
        { "TB:99999999999999999999 -99999999999999999999 2147483647 -2147483648 4294967298 1",
          { 5, 0, 5, 0, 5, 0 } },
    };

    for (auto& c : cases)
    {
        ProcessOrder order;
        order.parseProcessOrder (juce::String::fromUTF8 (c.text));
        EXPECT_EQ (order.pending, c.pending) << c.text;
        EXPECT_EQ (order.current, (Entries { 0, 1, 2, 3, 4, 5 })) << c.text;
        EXPECT_EQ (order.text, juce::String::fromUTF8 (c.text));
        EXPECT_TRUE (order.changed.load());
    }
}

TEST (ProcessOrder, DropsThreeCodePointsNotBytes)
{
    ProcessOrder order;
    order.parseProcessOrder (juce::String::fromUTF8 ("\xc3\xa4\xc3\xb6\xc3\xbc" "4 3"));
    EXPECT_EQ (order.pending, (Entries { 3, 2, 2, 3, 4, 5 }));
}

TEST (ProcessOrder, AHugeStringGivesTheOrderOfItsFirstSixNumbers)
{
    // Ten megabytes, as a hostile state may carry.
    const auto tail = juce::String::repeatedString (" 9", 5 * 1024 * 1024);

    const struct { juce::String text; Entries pending; } cases[] = {
        { "TB:3 1 2 6 5 4" + tail, { 2, 0, 1, 5, 4, 3 } },
        // Fewer than six numbers after megabytes of white space.
        { "TB:" + juce::String::repeatedString (" \t\r\n", 2 * 1024 * 1024) + "2", { 1, 1, 2, 3, 4, 5 } },
        { "TB:" + juce::String::repeatedString ("7", 10 * 1024 * 1024) + " 1", { 5, 0, 2, 3, 4, 5 } },
    };

    for (auto& c : cases)
    {
        ProcessOrder order;
        order.parseProcessOrder (c.text);
        EXPECT_EQ (order.pending, c.pending);
        EXPECT_EQ (order.text, c.text);
        EXPECT_TRUE (order.changed.load());
    }
}
