// Seeded random-mutation fuzzing of everything that reads untrusted state:
// the host chunk (through setStateInformation and the deferred apply), the
// drawn-curve table text reader and the process-order parser. Run under the
// sanitizer build, a crash, leak, overflow or framework assertion fails it.
#include "core/ZentavoAudioProcessor.h"
#include "core/StateChunk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <optional>
#include <vector>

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

//==============================================================================
// Mutations of valid states: these reach the parser and the apply, so what the
// processor ends up holding can be checked, not only that it survives.
namespace
{
    constexpr int numRows = ParameterTable::numRows;

    struct Snapshot
    {
        std::vector<float> rows;
        juce::String presetName;
    };

    Snapshot snapshotOf (const ZentavoAudioProcessor& p)
    {
        Snapshot s;

        for (int row = 0; row < numRows; ++row)
            s.rows.push_back (p.getParameterByIndex (row));

        s.presetName = p.presetNameValue.toString();
        return s;
    }

    /** What a row holds once a state carrying `text` for it (or nothing, when
        `text` is absent) has been applied: missing or not a finite number
        gives the default, anything else is clamped into the range and then
        stored as the host parameter stores it. */
    float expectedRow (const ZentavoAudioProcessor& p, int row, const std::optional<juce::String>& text)
    {
        const auto& range = p.table.ranges[(size_t) row];
        double v = p.table.defaults[(size_t) row];

        if (text.has_value())
        {
            // A plain C reader, apart from the framework's: hexadecimal is not
            // a number in a state.
            const auto chars = text->trimStart().toStdString();
            const auto* digits = chars.c_str() + (chars[0] == '-' || chars[0] == '+' ? 1 : 0);
            const auto hex = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
            const auto parsed = hex ? 0.0 : std::strtod (chars.c_str(), nullptr);

            if (std::isfinite (parsed))
                v = juce::jlimit ((double) range.start, (double) range.end, parsed);
        }

        auto* param = p.getParameterForRow (row);
        const auto stored = param->convertFrom0to1 (param->convertTo0to1 ((float) v));
        return param->convertFrom0to1 (param->convertTo0to1 (stored));
    }

    Snapshot expectedFromXml (const ZentavoAudioProcessor& p, const juce::XmlElement& xml)
    {
        Snapshot s;

        for (int row = 0; row < numRows; ++row)
        {
            const auto& id = p.rowIds[row];
            s.rows.push_back (expectedRow (p, row, xml.hasAttribute (id) ? std::optional<juce::String> (xml.getStringAttribute (id))
                                                                         : std::nullopt));
        }

        s.presetName = xml.hasAttribute ("presetName") ? xml.getStringAttribute ("presetName") : juce::String ("Preset");
        return s;
    }

    /** Rows that differ (beyond rounding) between two snapshots; the first
        of them is described in `firstDifference`. */
    int differingRows (const ZentavoAudioProcessor& p, const Snapshot& a, const Snapshot& b,
                       juce::String* firstDifference = nullptr)
    {
        int n = 0;

        for (int row = 0; row < numRows; ++row)
        {
            const auto& range = p.table.ranges[(size_t) row];
            const auto tolerance = 1.0e-5f * (range.end - range.start);

            if (std::abs (a.rows[(size_t) row] - b.rows[(size_t) row]) > tolerance)
            {
                if (firstDifference != nullptr && n == 0)
                    *firstDifference = p.rowIds[row] + ": " + juce::String (a.rows[(size_t) row], 9)
                                     + " against " + juce::String (b.rows[(size_t) row], 9);
                ++n;
            }
        }

        return n + (a.presetName == b.presetName ? 0 : 1);
    }

    /** A processor whose restore window has closed and whose rows all sit
        away from the fuzz source's values, so a partial apply shows. */
    class StateMutation : public ::testing::Test
    {
    protected:
        StateMutation()
        {
            juce::Random random (seed + 10);

            // The source: every row at a random legal value, one unit tree.
            ZentavoAudioProcessor source;

            for (int row = 0; row < numRows; ++row)
                source.setParameterByIndex (row, source.table.ranges[(size_t) row].convertFrom0to1 (random.nextFloat()));

            sourceXml = std::make_unique<juce::XmlElement> (source.createPresetXml());
            sourceXml->setAttribute ("presetName", "Fuzz source");
            sourceXml->createNewChildElement ("mpe1")->setAttribute ("shape", 3);

            // Long table texts make cutting at every length slow without
            // reaching anything new: the table reader has its own fuzz above.
            for (int u = 1; u <= 4; ++u)
                sourceXml->removeAttribute ("mpetblstr" + juce::String (u));

            // The baseline the processor returns to before every case.
            for (int row = 0; row < numRows; ++row)
                p.setParameterByIndex (row, p.table.ranges[(size_t) row].convertFrom0to1 (random.nextFloat()));

            p.presetNameValue = "Baseline";
            p.timerCallback (9);
            baseline = snapshotOf (p);
        }

        void restoreBaseline()
        {
            for (int row = 0; row < numRows; ++row)
                p.setParameterByIndex (row, baseline.rows[(size_t) row]);

            p.presetNameValue = baseline.presetName;
        }

        /** Hands the chunk over as a host would and runs the apply. */
        Snapshot apply (const void* data, int size)
        {
            restoreBaseline();
            p.setStateInformation (data, size);
            p.timerCallback (6);
            p.timerCallback (9);
            return snapshotOf (p);
        }

        Snapshot apply (const juce::MemoryBlock& chunk) { return apply (chunk.getData(), (int) chunk.getSize()); }

        static juce::MemoryBlock chunkOf (const juce::XmlElement& xml)
        {
            juce::MemoryBlock chunk;
            StateChunk::write (xml, chunk);
            return chunk;
        }

        /** A chunk around `text` (and raw bytes after it) whose length field
            says `length`. */
        static juce::MemoryBlock chunkOfText (const juce::String& text, juce::uint32 length, bool terminate = true,
                                              const juce::MemoryBlock& after = {})
        {
            juce::MemoryOutputStream out;
            out.writeInt ((int) StateChunk::magic);
            out.writeInt ((int) length);
            out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
            out.write (after.getData(), after.getSize());

            if (terminate)
                out.writeByte (0);

            return out.getMemoryBlock();
        }

        juce::String sourceText() const
        {
            return sourceXml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
        }

        ZentavoAudioProcessor p;
        std::unique_ptr<juce::XmlElement> sourceXml;
        Snapshot baseline;
    };
}

TEST_F (StateMutation, EditedValidStatesApplyWhollyWithTheirOwnValues)
{
    juce::Random random (seed + 11);
    const char* const numbers[] = { "nan", "inf", "-inf", "1e999", "-1e999", "-0", "1e-30", "2000000000", "-2000000000",
                                    "0.5", "7", "-7", "20000", "1.0e1", "  3", "+2", "3abc", "", "abc",
                                    "1e7166039940", "-2e99999999999999", "3e-7166039940", "0.5e00000000001", "4e+0002" };

    for (int iteration = 0; iteration < 300; ++iteration)
    {
        // The edits are made on the element, so the text stays well formed:
        // the chunk must apply, and every row must follow the edited element.
        juce::XmlElement xml (*sourceXml);

        for (int e = 1 + random.nextInt (6); --e >= 0;)
        {
            const auto& id = p.rowIds[random.nextInt (numRows)];

            switch (random.nextInt (5))
            {
                case 0:  xml.removeAttribute (id); break;
                case 1:  xml.setAttribute (id, numbers[random.nextInt ((int) std::size (numbers))]); break;
                case 2:  xml.setAttribute (id, (random.nextDouble() - 0.5) * std::pow (10.0, random.nextInt (8))); break;
                case 3:  xml.setAttribute ("presetName", juce::String::repeatedString ("\xc3\xa9<&\"", random.nextInt (4))); break;
                default:
                {
                    // Children: drop, duplicate or add unknown ones.
                    if (auto* unit = xml.getChildByName ("mpe1"); unit != nullptr && random.nextBool())
                        xml.removeChildElement (unit, true);
                    else
                        xml.createNewChildElement (random.nextBool() ? "mpe1" : "unknown")->setAttribute ("x", random.nextInt (9));
                    break;
                }
            }
        }

        const auto after = apply (chunkOf (xml));
        const auto expected = expectedFromXml (p, xml);
        ASSERT_EQ (differingRows (p, after, expected), 0) << "iteration " << iteration;
    }
}

TEST_F (StateMutation, DamagedTextAppliesTheWholeStateItHoldsOrNothing)
{
    juce::Random random (seed + 12);
    const auto text = sourceText();
    const auto valid = chunkOfText (text, (juce::uint32) text.getNumBytesAsUTF8());
    const auto textStart = StateChunk::headerSize;
    const auto textEnd = (int) valid.getSize() - 1;
    int applied = 0, refused = 0;
    constexpr int iterations = 1500;

    for (int iteration = 0; iteration < iterations; ++iteration)
    {
        auto chunk = valid;
        auto* bytes = static_cast<char*> (chunk.getData());

        // Edits inside the text only: the header stays sound, so every case
        // reaches the parser.
        for (int e = 1 + random.nextInt (2); --e >= 0;)
        {
            const auto at = textStart + random.nextInt (textEnd - textStart);

            switch (random.nextInt (4))
            {
                case 0:  bytes[at] ^= (char) (1 << random.nextInt (7)); break;
                case 1:  bytes[at] = "0123456789.-e \"=<>/"[random.nextInt (19)]; break;
                case 2:  bytes[at] = (char) ('0' + random.nextInt (10)); break;
                default: std::swap (bytes[at], bytes[textStart + random.nextInt (textEnd - textStart)]); break;
            }
        }

        const auto parsed = StateChunk::read (chunk.getData(), (int) chunk.getSize());
        const auto after = apply (chunk);

        if (parsed != nullptr && parsed->getTagName().equalsIgnoreCase (sourceXml->getTagName()))
        {
            ++applied;
            juce::String difference;
            ASSERT_EQ (differingRows (p, after, expectedFromXml (p, *parsed), &difference), 0)
                << "iteration " << iteration << ", " << difference << " from \""
                << parsed->getStringAttribute (difference.upToFirstOccurrenceOf (":", false, false)) << "\"";
        }
        else
        {
            ++refused;
            ASSERT_EQ (differingRows (p, after, baseline), 0) << "iteration " << iteration;
        }
    }

    // Most single edits land in a value and leave a state that parses.
    EXPECT_GT (applied, iterations / 3);
    EXPECT_GT (refused, iterations / 20);
}

TEST_F (StateMutation, ATextCutAtAnyLengthAppliesNothing)
{
    const auto text = sourceText();
    const auto length = (int) text.getNumBytesAsUTF8();
    const auto full = chunkOfText (text, (juce::uint32) length);

    const auto whole = apply (full);
    ASSERT_EQ (differingRows (p, whole, expectedFromXml (p, *sourceXml)), 0);
    ASSERT_GT (differingRows (p, whole, baseline), numRows / 2);

    int appliedCuts = 0;

    for (int cut = 0; cut < length; ++cut)
    {
        // Cut by the length field (the bytes after it still there) and cut
        // by the chunk's own size (the length field still saying all of it).
        appliedCuts += differingRows (p, apply (chunkOfText (text, (juce::uint32) cut)), baseline) > 0 ? 1 : 0;
        appliedCuts += differingRows (p, apply (full.getData(), StateChunk::headerSize + cut), baseline) > 0 ? 1 : 0;
    }

    EXPECT_EQ (appliedCuts, 0);
}

TEST_F (StateMutation, TheLengthFieldBoundsWhatIsRead)
{
    const auto text = sourceText();
    const auto length = (juce::uint32) text.getNumBytesAsUTF8();

    // A second, different state right behind the first: only a reader that
    // stops where the length field says takes the first one.
    juce::XmlElement second (*sourceXml);
    second.setAttribute ("presetName", "Behind the length");
    const auto secondText = second.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());

    // Bytes past the field's end that would spoil the text if they were
    // read: another state, an open tag, bytes that are not UTF-8, a long run.
    const juce::MemoryBlock trailers[] = {
        { secondText.toRawUTF8(), secondText.getNumBytesAsUTF8() }, { "<", 1 }, { "garbage \xff\xfe\xc3", 11 },
        { "x&#0;", 5 }, { juce::String::repeatedString ("x", 5000).toRawUTF8(), 5000 },
    };

    for (size_t i = 0; i < std::size (trailers); ++i)
    {
        const auto after = apply (chunkOfText (text, length, true, trailers[i]));
        EXPECT_EQ (differingRows (p, after, expectedFromXml (p, *sourceXml)), 0) << "trailer " << i;
        EXPECT_EQ (after.presetName, "Fuzz source");
    }

    // A field longer than the chunk reads only what is there.
    const auto longField = apply (chunkOfText (text, length + 1000));
    EXPECT_EQ (differingRows (p, longField, expectedFromXml (p, *sourceXml)), 0);

    // Without the terminating 0 byte the chunk still holds the whole text.
    const auto unterminated = apply (chunkOfText (text, length, false));
    EXPECT_EQ (differingRows (p, unterminated, expectedFromXml (p, *sourceXml)), 0);
}

struct NumberCase { const char* text; double value; };

TEST (StateNumbers, HugeExponentsAndZeroMantissasReadAsTheirValues)
{
    const auto inf = std::numeric_limits<double>::infinity();
    const NumberCase cases[] = {
        { "1e7166039940", inf }, { "-2e99999999999999", -inf }, { "3e-7166039940", 0.0 }, { "0.e071660399436951", 0.0 },
        { "0e400", 0.0 }, { "-0.0e99999", 0.0 }, { "1e400", inf }, { "1e-5000", 0.0 }, { "2.5e2", 250.0 },
        { "  7", 7.0 }, { "+2", 2.0 }, { "3abc", 3.0 }, { "abc", 0.0 }, { "", 0.0 }, { "5e", 5.0 }, { "0.5e00000000001", 5.0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (StateChunk::readNumber (c.text), c.value) << c.text;

    EXPECT_TRUE (std::isnan (StateChunk::readNumber ("nan")));
}
