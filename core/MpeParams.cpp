/*
 * Converts the drawn-curve table between 1024 floats and a base-64 text with a byte-count prefix,
 * and registers and applies the unit's three rate and sync parameters. A table read from text is
 * decoded, clamped to 0..1 and then handed to the audio thread through engineTable under the
 * tableBusy flag. storedTable keeps the copy that tableToString writes back. tableReady marks a
 * table not yet taken; takeEngineTable lowers it only after copying, while holding the flag.
 */
#include "core/MpeParams.h"

#include <cmath>
#include <cstring>

namespace
{

    // Gives the 6-bit value of one character in the order '.', A-Z, a-z, 0-9, '+', so '.' is 0 and
    // '+' is 63; any other character gives -1, which makes decode fail.
    int base64Value (juce::juce_wchar c) noexcept
    {
        if (c == '.')              return 0;
        if (c >= 'A' && c <= 'Z')  return 1 + (int) (c - 'A');
        if (c >= 'a' && c <= 'z')  return 27 + (int) (c - 'a');
        if (c >= '0' && c <= '9')  return 53 + (int) (c - '0');
        if (c == '+')              return 63;
        return -1;
    }

    float finiteOrZero (float v) noexcept
    {
        return std::isfinite (v) ? v : 0.0f;
    }

    // Limits stored values to 0..1, with NaN, the infinities and negatives all becoming 0, so
    // normalise and tableFromString keep exactly the same values.
    float clampTableValue (float v) noexcept
    {
        if (! std::isfinite (v) || v < 0.0f)
            return 0.0f;

        return v > 1.0f ? 1.0f : v;
    }
}

juce::String MpeTableText::encode (const float* values, int numValues)
{
    juce::MemoryBlock data ((size_t) MpeParams::tableBytes, true);
    auto* bytes = static_cast<juce::uint8*> (data.getData());

    // Values past numValues, or past tableSize, stay as the zeros the block was created with.
    for (int i = 0; i < juce::jmin (numValues, MpeParams::tableSize); ++i)
    {
        const float v = finiteOrZero (values[i]);
        juce::uint32 bits;
        std::memcpy (&bits, &v, sizeof (bits));
        // The float's raw bits are stored little-endian, so the text is the same on either host
        // byte order.
        const auto le = juce::ByteOrder::swapIfBigEndian (bits);
        std::memcpy (bytes + i * 4, &le, sizeof (le));
    }

    return data.toBase64Encoding();
}

bool MpeTableText::decode (const juce::String& text, float* dest)
{
    // 4096 bytes are 32768 bits, and 32768 / 6 rounded up is 5462 characters, carrying 32772 bits;
    // the last 4 bits fall past the table and are dropped below.
    constexpr int numChars = (MpeParams::tableBytes * 8 + 5) / 6;   // 5462

    // Only the exact byte count is accepted, so a hostile count ("-1", "2000000000")
    // is rejected before anything is sized from it.
    const int dot = text.indexOfChar ('.');

    // The text before the first '.' must read exactly "4096"; a missing dot or any other text,
    // such as "04096", fails.
    if (dot < 0 || text.substring (0, dot) != juce::String (MpeParams::tableBytes))
        return false;

    auto chars = text.getCharPointer() + (dot + 1);

    std::array<juce::uint8, MpeParams::tableBytes> bytes {};
    int count = 0;

    for (;;)
    {
        const auto c = chars.getAndAdvance();

        if (c == 0)
            break;

        const int v = base64Value (c);

        // An unknown character, or a 5463rd one, rejects the whole text before dest is touched.
        if (v < 0 || count >= numChars)
            return false;

        const int firstBit = count * 6;

        // Each character's six bits go lowest first from bit count * 6, and each byte fills from
        // its lowest bit; e.g. character 2 fills bits 12..17, which are bits 4..7 of byte 1 and
        // bits 0..1 of byte 2.
        for (int b = 0; b < 6; ++b)
        {
            const int bit = firstBit + b;

            if (bit < MpeParams::tableBytes * 8 && ((v >> b) & 1) != 0)
                bytes[(size_t) (bit >> 3)] |= (juce::uint8) (1u << (bit & 7));
        }

        ++count;
    }

    // A truncated text is rejected here, so dest is written only for a complete table.
    if (count != numChars)
        return false;

    for (int i = 0; i < MpeParams::tableSize; ++i)
    {
        juce::uint32 le;
        std::memcpy (&le, bytes.data() + i * 4, sizeof (le));
        const auto bits = juce::ByteOrder::swapIfBigEndian (le);
        // Bits are copied unchanged, so NaN or out-of-range values are left for the caller's
        // clamp.
        std::memcpy (dest + i, &bits, sizeof (float));
    }

    return true;
}

//==============================================================================
void MpeParams::init (int unitIndex)
{
    // For unitIndex 0 the ids are mod1_mpenv_frate, mod1_mpenv_srate and mod1_mpenv_sync, in the
    // order setParameterIfOwned switches on.
    ids.clearQuick();
    const auto prefix = "mod" + juce::String (unitIndex + 1);

    for (auto* suffix : { "_mpenv_frate", "_mpenv_srate", "_mpenv_sync" })
        ids.add (prefix + suffix);
}

bool MpeParams::setParameterIfOwned (const juce::String& id, float x)
{
    switch (ids.indexOf (id))
    {
        case 0:  freeRate.exchange (x); return true;
        case 1:  syncRate.exchange (x); return true;
        // The switch is on only above the midpoint, so 0.5 itself is off.
        case 2:  sync.exchange (x > 0.5f); return true;
        default: return false;
    }
}

juce::String MpeTableText::normalise (const juce::String& text)
{
    std::array<float, MpeParams::tableSize> values;

    // The same decode and clamp as tableFromString, then encoded again, so the result matches what
    // the unit's tableToString would then give.
    if (text.isEmpty() || ! decode (text, values.data()))
        return {};

    for (auto& v : values)
        v = clampTableValue (v);

    return encode (values.data(), (int) values.size());
}

bool MpeParams::tableFromString (const juce::String& text)
{
    if (text.isEmpty())
        return false;

    std::array<float, tableSize> values;

    if (! MpeTableText::decode (text, values.data()))
        return false;

    for (auto& v : values)
        v = clampTableValue (v);

    // Take engineTable from the audio thread. Its side never waits, and holds the
    // flag only for one bounded copy, so this spin is short.
    for (;;)
    {
        bool expected = false;

        // The weak exchange may fail spuriously, so expected is reset and the exchange retried;
        // yielding gives the audio thread time to finish its copy.
        if (tableBusy.compare_exchange_weak (expected, true, std::memory_order_acquire))
            break;

        juce::Thread::yield();
    }

    // Both tableReady stores happen while tableBusy is held, and the release store of tableBusy
    // publishes them, with engineTable, to the reader's acquire.
    tableReady.store (false, std::memory_order_relaxed);
    engineTable = values;
    tableReady.store (true, std::memory_order_relaxed);
    tableBusy.store (false, std::memory_order_release);

    // storedTable changes only when a table was accepted; being a vector it may allocate, which
    // stays on the message thread.
    storedTable.assign (values.begin(), values.end());
    return true;
}

juce::String MpeParams::tableToString() const
{
    // Before any table is taken storedTable is empty, and encode then writes 4096 zero bytes.
    return MpeTableText::encode (storedTable.data(), (int) storedTable.size());
}

bool MpeParams::takeEngineTable (float* dest) noexcept
{
    // A cheap first check: with no new table the busy flag is not touched at all.
    if (! tableReady.load (std::memory_order_relaxed))
        return false;

    bool expected = false;

    // A single strong try: if the writer holds the flag the call returns false at once, leaving
    // tableReady set for a later call.
    if (! tableBusy.compare_exchange_strong (expected, true, std::memory_order_acquire))
        return false;

    // tableReady is lowered while the table is still held, so a new table that the
    // writer stores right after the copy is not lost.
    const bool ready = tableReady.load (std::memory_order_relaxed);

    if (ready)
    {
        std::copy (engineTable.begin(), engineTable.end(), dest);
        tableReady.store (false, std::memory_order_relaxed);
    }

    tableBusy.store (false, std::memory_order_release);
    return ready;
}
