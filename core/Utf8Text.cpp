/*
 * Checks, repairs and builds UTF-8 by one rule. sequenceAt gives the length of a well-formed
 * sequence at a position, or the length of the ill-formed part there. isWellFormed walks the bytes
 * with it, and withReplacements uses it to swap each ill-formed part for U+FFFD. appendCodePoint
 * encodes a scalar value, and appendUtf16 decodes UTF-16 units into UTF-8 through it.
 */
#include "core/Utf8Text.h"

#include <cstring>

namespace
{
    /** The length of the well-formed sequence at `p`, or 0 when there is
        none; then `bad` is the length of the maximal ill-formed subpart, the
        lead byte and the continuation bytes that could still have begun a
        well-formed sequence. */
    int sequenceAt (const juce::uint8* p, const juce::uint8* end, int& bad) noexcept
    {
        const auto lead = p[0];

        if (lead < 0x80)
            return 1;

        // Leads outside the ranges below (C0, C1, F5 to FF and bare continuation bytes) fall to
        // the last branch with bad = 1.
        int following = 0;
        juce::uint8 low = 0x80, high = 0xbf;

        // The narrower second-byte ranges shut out over-long forms (E0, F0),
        // surrogates (ED) and code points above U+10FFFF (F4).
        if (lead >= 0xc2 && lead <= 0xdf)       { following = 1; }
        else if (lead == 0xe0)                  { following = 2; low = 0xa0; }
        else if (lead == 0xed)                  { following = 2; high = 0x9f; }
        else if (lead >= 0xe1 && lead <= 0xef)  { following = 2; }
        else if (lead == 0xf0)                  { following = 3; low = 0x90; }
        else if (lead >= 0xf1 && lead <= 0xf3)  { following = 3; }
        else if (lead == 0xf4)                  { following = 3; high = 0x8f; }
        else                                    { bad = 1; return 0; }

        for (int i = 1; i <= following; ++i)
        {
            // Running out of bytes counts as ill-formed; bad = i covers the lead and the i - 1
            // bytes that were valid. For E2 82 41, i = 2 fails on 41, bad = 2, so one U+FFFD
            // replaces E2 82 and 41 is read next.
            if (p + i >= end || p[i] < low || p[i] > high)
            {
                bad = i;
                return 0;
            }

            // Only the second byte has a narrowed range; later continuation bytes take the full 80
            // to BF.
            low = 0x80;
            high = 0xbf;
        }

        return following + 1;
    }
}

bool Utf8Text::isWellFormed (const char* bytes, size_t numBytes) noexcept
{
    // A null pointer counts as well-formed only when it claims no bytes.
    if (bytes == nullptr)
        return numBytes == 0;

    auto* p = reinterpret_cast<const juce::uint8*> (bytes);
    const auto* end = p + numBytes;

    while (p < end)
    {
        // ASCII is skipped here without calling sequenceAt.
        if (*p < 0x80)
        {
            ++p;
            continue;
        }

        int bad = 0;
        const auto length = sequenceAt (p, end, bad);

        if (length == 0)
            return false;

        p += length;
    }

    return true;
}

juce::String Utf8Text::withReplacements (const juce::String& text)
{
    const auto* raw = text.toRawUTF8();
    // strlen stops at the terminator, so only the bytes before the first 0 are checked.
    const auto numBytes = std::strlen (raw);

    if (isWellFormed (raw, numBytes))
        return text;

    auto* p = reinterpret_cast<const juce::uint8*> (raw);
    const auto* end = p + numBytes;
    std::string out;
    // Each replaced part can grow the output, so a little room is reserved beyond the input
    // length.
    out.reserve (numBytes + 8);

    while (p < end)
    {
        int bad = 0;
        const auto length = sequenceAt (p, end, bad);

        if (length > 0)
        {
            out.append (reinterpret_cast<const char*> (p), (size_t) length);
            p += length;
        }
        else
        {
            out.append ("\xef\xbf\xbd");
            // bad is at least 1 in every failing case, so the loop always advances.
            p += bad;
        }
    }

    return juce::String::fromUTF8 (out.data(), (int) out.size());
}

void Utf8Text::appendCodePoint (std::string& out, juce::uint32 c)
{
    // Each branch takes the shortest form; c = 0xE9 gives C3 A9 in the two-byte branch.
    if (c < 0x80)
    {
        out.push_back ((char) c);
    }
    else if (c < 0x800)
    {
        out.push_back ((char) (0xc0 | (c >> 6)));
        out.push_back ((char) (0x80 | (c & 0x3f)));
    }
    else if (c < 0x10000)
    {
        out.push_back ((char) (0xe0 | (c >> 12)));
        out.push_back ((char) (0x80 | ((c >> 6) & 0x3f)));
        out.push_back ((char) (0x80 | (c & 0x3f)));
    }
    else
    {
        // No range check is made: the caller must pass a scalar value, as appendUtf16 does after
        // pairing surrogates.
        out.push_back ((char) (0xf0 | (c >> 18)));
        out.push_back ((char) (0x80 | ((c >> 12) & 0x3f)));
        out.push_back ((char) (0x80 | ((c >> 6) & 0x3f)));
        out.push_back ((char) (0x80 | (c & 0x3f)));
    }
}

bool Utf8Text::appendUtf16 (std::string& out, const void* units, size_t numBytes, bool bigEndian, size_t maxBytes)
{
    auto* bytes = static_cast<const juce::uint8*> (units);
    // Integer division drops an odd last byte.
    const auto numUnits = numBytes / 2;

    const auto unitAt = [bytes, bigEndian] (size_t i) -> juce::uint32
    {
        const auto* b = bytes + 2 * i;
        // In little-endian order bytes 41 00 give the unit 0x0041.
        return bigEndian ? (juce::uint32) ((b[0] << 8) | b[1]) : (juce::uint32) ((b[1] << 8) | b[0]);
    };

    for (size_t i = 0; i < numUnits; ++i)
    {
        auto c = unitAt (i);

        // A 0 unit ends the text and still returns true.
        if (c == 0)
            break;

        // A low surrogate without a high one before it refuses the text.
        if (c >= 0xdc00 && c <= 0xdfff)
            return false;

        if (c >= 0xd800 && c <= 0xdbff)
        {
            // A high surrogate at the last unit pairs with 0, which fails the range check below.
            const auto low = i + 1 < numUnits ? unitAt (i + 1) : 0u;

            if (low < 0xdc00 || low > 0xdfff)
                return false;

            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and i skips the low unit.
            c = 0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00);
            ++i;
        }

        appendCodePoint (out, c);

        // The size is checked after each append, so out can pass maxBytes by up to four bytes
        // before false is returned.
        if (out.size() > maxBytes)
            return false;
    }

    return true;
}
