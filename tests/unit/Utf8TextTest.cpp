// The character rule every text in and out of the plug-in keeps: scalar
// values in their shortest UTF-8 form.
#include <gtest/gtest.h>

#include "core/Utf8Text.h"
#include "support/StateChunkText.h"

#include <string>
#include <vector>

namespace
{
    // Copies the String's UTF-8 bytes into a std::string, so the EXPECT_EQ checks below compare
    // raw bytes, and a failure prints them as bytes.
    std::string bytesOf (const juce::String& s)
    {
        return s.toRawUTF8();
    }

    // The replacement character in its three-byte UTF-8 form. Each ill-formed part of the input
    // should become one copy of it.
    const std::string fffd = "\xef\xbf\xbd";

    // One input byte string and what withReplacements should turn it into.
    struct ByteCase
    {
        const char* name;
        std::string bytes;
        std::string replaced; // empty: well-formed, kept as it is
    };

    // The ill-formed rows show how parts are counted. A prefix of a valid sequence that is cut
    // short is one part: "cut short before a character" keeps its z and yields a single
    // replacement. A byte that can never start or continue the sequence it sits in counts alone.
    // So each three-byte surrogate row gives three replacements, and "over-long NUL" gives two.
    const ByteCase byteCases[] = {
        { "ASCII", "Pad 1 & <2>", {} },
        { "two to four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", {} },
        { "edges of the scalar values", "\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbe\xef\xbf\xbf\xf4\x8f\xbf\xbf", {} },
        { "high surrogate", "a\xed\xa0\x80z", "a" + fffd + fffd + fffd + "z" },
        { "low surrogate", "\xed\xbf\xbf", fffd + fffd + fffd },
        { "surrogate pair in three-byte halves", "\xed\xa0\xbd\xed\xb8\x80", fffd + fffd + fffd + fffd + fffd + fffd },
        { "above U+10FFFF", "\xf4\x90\x80\x80", fffd + fffd + fffd + fffd },
        { "five-byte form", "\xf8\x88\x80\x80\x80", fffd + fffd + fffd + fffd + fffd },
        { "over-long NUL", "\xc0\x80", fffd + fffd },
        { "over-long three bytes", "\xe0\x80\xaf", fffd + fffd + fffd },
        { "over-long four bytes", "\xf0\x80\x80\xaf", fffd + fffd + fffd + fffd },
        { "lone continuation", "x\x80y", "x" + fffd + "y" },
        { "cut short before a character", "\xe2\x82z", fffd + "z" },
        { "cut short at the end", "ok\xf0\x9f\x98", "ok" + fffd },
        { "byte never in UTF-8", "\xff\xfe", fffd + fffd },
    };
}

// Three checks per row. isWellFormed agrees with the row's expectation. withReplacements returns
// well-formed text unchanged and ill-formed text as the expected bytes. Its output always passes
// isWellFormed.
TEST (Utf8Text, WellFormedTextIsKeptAndEachIllFormedPartBecomesOneReplacement)
{
    for (const auto& c : byteCases)
    {
        SCOPED_TRACE (c.name);
        const auto wellFormed = c.replaced.empty();
        EXPECT_EQ (Utf8Text::isWellFormed (c.bytes.data(), c.bytes.size()), wellFormed);

        const auto replaced = Utf8Text::withReplacements (stringOfBytes (c.bytes));
        EXPECT_EQ (bytesOf (replaced), wellFormed ? c.bytes : c.replaced);
        // The replaced text must itself pass the check, so no ill-formed byte can survive a
        // replacement.
        EXPECT_TRUE (Utf8Text::isWellFormed (replaced.toRawUTF8(), replaced.getNumBytesAsUTF8()));
    }
}

// The surrogate range and everything above 0x10FFFF are refused. The non-characters 0xFFFE and
// 0xFFFF still count as scalar values.
TEST (Utf8Text, ScalarValuesAreTheCodePointsATextMayHold)
{
    // The values just outside the surrogate gap, the non-characters, and the highest value.
    for (juce::uint32 c : { 0x1u, 0xd7ffu, 0xe000u, 0xfffeu, 0xffffu, 0x10000u, 0x10ffffu })
        EXPECT_TRUE (Utf8Text::isScalarValue (c)) << c;

    for (juce::uint32 c : { 0xd800u, 0xdbffu, 0xdc00u, 0xdfffu, 0x110000u, 0xffffffffu })
        EXPECT_FALSE (Utf8Text::isScalarValue (c)) << c;

    // Every scalar value written out is well-formed and reads as itself.
    for (juce::uint32 c = 1; c <= 0x10ffff; c += (c < 0x11000 ? 1 : 97))
    {
        // Below 0x11000 the loop visits every value, covering every one-, two- and three-byte form
        // and the first four-byte ones. Above that it samples every 97th value. Surrogates fall
        // inside the dense part and are skipped here.
        if (! Utf8Text::isScalarValue (c))
            continue;

        std::string bytes;
        Utf8Text::appendCodePoint (bytes, c);
        ASSERT_TRUE (Utf8Text::isWellFormed (bytes.data(), bytes.size())) << c;
        // Decoding with JUCE's own UTF-8 reader must give back the same code point.
        ASSERT_EQ ((juce::uint32) juce::CharPointer_UTF8 (bytes.c_str()).getAndAdvance(), c);
    }
}

TEST (Utf8Text, Utf16PairsBecomeOneCharacterAndLoneHalvesAreRefused)
{
    // The UTF-16 units to convert, whether appendUtf16 should accept them, and the UTF-8 it should
    // then append.
    struct Utf16Case
    {
        const char* name;
        std::vector<juce::uint16> units;
        bool taken;
        std::string utf8;
    };

    // A 0 unit ends the input, so the lone high half after it in "ends at a 0 unit" is never read.
    // For refused rows the output is not checked.
    const Utf16Case cases[] = {
        { "plain", { 'P', 0xe9 }, true, "P\xc3\xa9" },
        { "pair", { 0xd83d, 0xde00 }, true, "\xf0\x9f\x98\x80" },
        { "highest pair", { 0xdbff, 0xdfff }, true, "\xf4\x8f\xbf\xbf" },
        { "non-character", { 0xfffe }, true, "\xef\xbf\xbe" },
        { "ends at a 0 unit", { 'a', 0, 0xd800 }, true, "a" },
        { "lone high", { 0xd800, 'a' }, false, {} },
        { "high at the end", { 'a', 0xdbff }, false, {} },
        { "lone low", { 'a', 0xdc00 }, false, {} },
        { "two highs", { 0xd800, 0xd800, 0xdc00 }, false, {} },
    };

    for (const auto& c : cases)
    {
        for (const bool bigEndian : { false, true })
        {
            SCOPED_TRACE (juce::String (c.name) + (bigEndian ? " (big-endian)" : " (little-endian)"));
            std::string bytes;

            for (auto u : c.units)
            {
                // Each unit is split into two bytes in the chosen order. For example, 0xd83d
                // becomes 0x3d, 0xd8 little-endian and 0xd8, 0x3d big-endian.
                const char high = (char) (u >> 8), low = (char) (u & 0xff);
                bytes += bigEndian ? std::string { high, low } : std::string { low, high };
            }

            std::string out;
            // The length is passed in bytes, and 100 is above every row's unit count.
            ASSERT_EQ (Utf8Text::appendUtf16 (out, bytes.data(), bytes.size(), bigEndian, 100), c.taken);

            if (c.taken)
                EXPECT_EQ (out, c.utf8);
        }
    }

    std::string out;
    const juce::uint16 many[] = { 'a', 'b', 'c', 'd' };
    // Four units against a limit of 3 are refused.
    EXPECT_FALSE (Utf8Text::appendUtf16 (out, many, sizeof (many), false, 3));
}
