// Seeded random-mutation fuzzing of everything that reads untrusted state:
// the host chunk (through setStateInformation and the deferred apply), the
// drawn-curve table text reader and the process-order parser. Run under the
// sanitizer build, a crash, leak, overflow or framework assertion fails it.
#include "core/ZentavoAudioProcessor.h"
#include "core/StateChunk.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr juce::int64 seed = 0x5eedf00d;

    const char* const hostileTokens[] = {
        "nan", "inf", "-inf", "1e999", "-1e999", "2000000000", "-1", "4096.", "-1.AAAA", "2000000000.",
        "&#99999999999;", "&#x110000;", "&amp;", "<a>", "</a>", "<![CDATA[x]]>", "<!--", "-->", "<?xml ?>",
        "\"", "'", "=", "/>", ">", "<", "\xc3", "\xf4\x90\x80\x80", "base64:", "mpe1", "wsshape",
        "mpetblstr1", "TB:", " ", "\t", "\0", "9999999999999999999999",
    };

    /** One random edit of `data`. */
    void mutate (juce::MemoryBlock& data, juce::Random& random)
    {
        const auto size = (int) data.getSize();
        auto* bytes = static_cast<char*> (data.getData());

        switch (random.nextInt (8))
        {
            case 0: // flip a bit (mostly one that keeps the text ASCII)
                if (size > 0)
                    bytes[random.nextInt (size)] ^= (char) (1 << random.nextInt (random.nextInt (4) == 0 ? 8 : 7));
                break;

            case 1: // random byte (mostly printable)
                if (size > 0)
                    bytes[random.nextInt (size)] = (char) (random.nextInt (4) == 0 ? random.nextInt (256) : 32 + random.nextInt (95));
                break;

            case 2: // cut the end off
                data.setSize ((size_t) random.nextInt (size + 1));
                break;

            case 3: // remove a run
                if (size > 0)
                {
                    const auto start = random.nextInt (size);
                    data.removeSection ((size_t) start, (size_t) random.nextInt (juce::jmin (64, size - start) + 1));
                }
                break;

            case 4: // insert a hostile token
            {
                const auto* token = hostileTokens[random.nextInt ((int) std::size (hostileTokens))];
                const auto length = juce::jmax ((size_t) 1, std::strlen (token));
                data.insert (token, length, (size_t) random.nextInt (size + 1));
                break;
            }

            case 5: // damage the length field
                if (size >= 8)
                {
                    const juce::uint32 lengths[] = { 0, 1, (juce::uint32) size, (juce::uint32) size * 2,
                                                     0x7fffffff, 0x80000000, 0xffffffff, (juce::uint32) random.nextInt() };
                    const auto length = juce::ByteOrder::swapIfBigEndian (lengths[random.nextInt (8)]);
                    std::memcpy (bytes + 4, &length, 4);
                }
                break;

            case 6: // duplicate a run
                if (size > 0)
                {
                    const auto start = random.nextInt (size);
                    const auto length = random.nextInt (juce::jmin (256, size - start) + 1);
                    juce::MemoryBlock copy (bytes + start, (size_t) length);
                    data.insert (copy.getData(), copy.getSize(), (size_t) random.nextInt (size + 1));
                }
                break;

            default: // swap two bytes
                if (size > 1)
                    std::swap (bytes[random.nextInt (size)], bytes[random.nextInt (size)]);
                break;
        }
    }

    juce::MemoryBlock seedChunk (ZentavoAudioProcessor& p)
    {
        auto xml = p.createPresetXml();

        // Give the seed a unit tree and some binary so mutations reach those readers.
        auto* unit = xml.createNewChildElement ("mpe1");
        unit->setAttribute ("base64:data", juce::MemoryBlock ("abcdef", 6).toBase64Encoding());
        unit->createNewChildElement ("point")->setAttribute ("x", 0.5);

        juce::MemoryBlock chunk;
        StateChunk::write (xml, chunk);
        return chunk;
    }

    void expectSaneRows (const ZentavoAudioProcessor& p)
    {
        for (int row = 0; row < ParameterTable::numRows; ++row)
        {
            const auto v = p.getParameterByIndex (row);
            const auto& range = p.table.ranges[(size_t) row];
            ASSERT_TRUE (std::isfinite (v) && v >= range.start && v <= range.end) << p.rowIds[row] << " = " << v;
        }
    }
}

TEST (StateFuzz, MutatedChunksNeverCrashAndOnlyApplySaneValues)
{
    juce::Random random (seed);
    ZentavoAudioProcessor p;
    const auto original = seedChunk (p);
    int queued = 0;
    constexpr int iterations = 1500;

    for (int iteration = 0; iteration < iterations; ++iteration)
    {
        auto chunk = original;
        const auto edits = 1 + random.nextInt (3);

        for (int e = 0; e < edits; ++e)
            mutate (chunk, random);

        p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        queued += p.statePending.load() ? 1 : 0;

        juce::MemoryBlock echoed;
        p.getStateInformation (echoed);
        ASSERT_NE (StateChunk::read (echoed.getData(), (int) echoed.getSize()), nullptr) << iteration;

        p.timerCallback (6);
        p.timerCallback (7);
        p.timerCallback (8);
        expectSaneRows (p);

        if (iteration % 100 == 0)
            p.restoreWindowOpen = true; // reach the lock and option paths both ways
    }

    // The mutations must reach the apply, not only the chunk checks.
    EXPECT_GT (queued, iterations / 10) << queued;
}

TEST (StateFuzz, RandomBytesNeverCrash)
{
    juce::Random random (seed + 1);
    ZentavoAudioProcessor p;

    for (int iteration = 0; iteration < 2000; ++iteration)
    {
        juce::MemoryBlock chunk ((size_t) random.nextInt (64));
        random.fillBitsRandomly (chunk.getData(), chunk.getSize());

        // Half of them carry the magic so the length and text paths are reached.
        if (chunk.getSize() >= 4 && random.nextBool())
            chunk.copyFrom ("VC2!", 0, 4);

        p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        p.timerCallback (6);
        expectSaneRows (p);
    }
}

TEST (StateFuzz, TableTextReaderTakesMutatedTexts)
{
    juce::Random random (seed + 2);
    MpeParams block;
    block.init (0);

    const auto valid = block.tableToString();
    const juce::String samples[] = {
        valid, "", ".", "4096.", "-1.", "-1.AAAA", "2000000000.", "2000000000.AAAA", "4096", "4095." + valid.fromFirstOccurrenceOf (".", false, false),
        "4097." + valid.fromFirstOccurrenceOf (".", false, false), "4096." + juce::String::repeatedString (".", 5462),
    };

    auto check = [&block] (const juce::String& text)
    {
        block.tableFromString (text);
        const auto written = block.tableToString();
        juce::MemoryBlock decoded;

        // Whatever was read, the written text is a well-formed block whose floats are finite.
        if (written.isNotEmpty())
        {
            ASSERT_TRUE (StateChunk::decodeBase64Exactly (written, decoded)) << written.substring (0, 32);

            for (size_t i = 0; i + 4 <= decoded.getSize(); i += 4)
            {
                float v;
                std::memcpy (&v, static_cast<const char*> (decoded.getData()) + i, 4);
                ASSERT_TRUE (std::isfinite (v));
            }
        }
    };

    for (auto& s : samples)
        check (s);

    for (int iteration = 0; iteration < 500; ++iteration)
    {
        juce::MemoryBlock text (valid.toRawUTF8(), valid.getNumBytesAsUTF8());

        for (int e = 1 + random.nextInt (4); --e >= 0;)
            mutate (text, random);

        // Only text reaches the reader, as an attribute value would carry it.
        if (text.isEmpty())
            continue;

        auto* chars = static_cast<const char*> (text.getData());
        const auto length = (int) strnlen (chars, text.getSize());

        if (length > 0 && juce::CharPointer_UTF8::isValidString (chars, length))
            check (juce::String::fromUTF8 (chars, length));
    }
}

TEST (StateFuzz, OrderParserKeepsEntriesInRange)
{
    juce::Random random (seed + 3);
    const char alphabet[] = "TB:0123456789 -+\t\nxX.";

    for (int iteration = 0; iteration < 3000; ++iteration)
    {
        juce::String text;

        for (int n = random.nextInt (40); --n >= 0;)
            text << juce::String::charToString ((juce::juce_wchar) (juce::uint8) alphabet[random.nextInt ((int) sizeof (alphabet) - 1)]);

        ProcessOrder order;
        order.parseProcessOrder (text);

        for (auto entry : order.pending)
            ASSERT_TRUE (entry >= 0 && entry <= 5) << text;
    }
}
