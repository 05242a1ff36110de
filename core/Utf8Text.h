#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** One rule for the characters a text may hold, kept the same wherever text
    enters or leaves the plug-in: Unicode scalar values only, so no surrogate
    and nothing above U+10FFFF, in their shortest UTF-8 form. The framework's
    own UTF-8 check lets surrogates and over-long forms through, and its
    writer turns such a character into a numeric reference that no reader
    (ours included) accepts. */
struct Utf8Text
{
    /** Whether `c` is a code point a text may hold (U+FFFE and the other
        non-characters are; surrogates are not). */
    static constexpr bool isScalarValue (juce::uint32 c) noexcept
    {
        return c <= 0x10ffff && (c < 0xd800 || c > 0xdfff);
    }

    /** Whether the bytes are well-formed UTF-8 by the rule above. A 0 byte is
        taken as a character like any other. */
    static bool isWellFormed (const char* bytes, size_t numBytes) noexcept;

    /** `text` with each ill-formed part of its bytes replaced by U+FFFD, one
        per maximal ill-formed subpart as decoders commonly do; `text` itself
        when it is already well-formed. A juce::String can hold any bytes (a
        file name, a host's text), which its writers would not write back. */
    static juce::String withReplacements (const juce::String& text);

    /** Appends the UTF-8 form of the scalar value `c`. */
    static void appendCodePoint (std::string& out, juce::uint32 c);

    /** UTF-16 code units (after their byte-order mark), in the given byte
        order, appended to `out` as UTF-8 up to the first 0 unit or the end
        (an odd last byte is ignored). False, with `out` unspecified, when a
        surrogate is not part of a pair or `out` would grow past `maxBytes`. */
    static bool appendUtf16 (std::string& out, const void* units, size_t numBytes, bool bigEndian, size_t maxBytes);
};
