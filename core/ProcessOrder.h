#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

/** The stored processing order of the six units, parsed from the order
    string "TB:" + unit numbers 1..6. Nothing in the audio path reads it. */
struct ProcessOrder
{
    static constexpr int numEntries = 6;
    static constexpr const char* defaultText = "TB:1 2 3 4 5 6";

    ProcessOrder() noexcept;

    /** Parses an order string into the pending entries. Only the first six
        numbers count; entries without a number get their own position. */
    void parseProcessOrder (const juce::String& text);

    /** Longest order text kept; six unit numbers need a fraction of it. */
    static constexpr int maxTextLength = 64;

    /** An order text as it is kept from a state: cut after its sixth number
        and to maxTextLength characters, so nothing that shows the order
        meets more than six numbers. */
    static juce::String boundedText (const juce::String& text);

    /** The white space that separates an order text's tokens. */
    static bool isSeparator (juce::juce_wchar c) noexcept;

    /** The leading integer of an order token (0 when it has none),
        saturated to the int range. */
    static int leadingInteger (const juce::String& token) noexcept;

    /** The same for the token starting at `p`; reads no further than its digits. */
    static int leadingInteger (juce::String::CharPointerType p) noexcept;

    std::atomic<bool> changed { false };
    std::array<int, numEntries> current;
    std::array<int, numEntries> pending;
    juce::String text { defaultText };

private:
    JUCE_DECLARE_NON_COPYABLE (ProcessOrder)
};
