/*
 * Packs the plugin state as a little-endian magic number, a little-endian length, single-line XML
 * and a closing 0 byte. Reading goes through a checked path. The bytes become well-formed UTF-8 of
 * bounded size, a one-pass reader accepts only plain elements, attributes, entities and comments
 * within fixed counts, and the children the processor keeps are then measured as they would be
 * written again.
 */
#include "core/StateChunk.h"
#include "core/Utf8Text.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
    bool isAsciiSpace (char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    // Names are ASCII only: a byte above 127 is neither a start nor a body character, so a
    // non-ASCII tag name is refused.
    bool isNameStart (char c) noexcept
    {
        return c == ':' || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }

    bool isNameBody (char c) noexcept
    {
        return isNameStart (c) || c == '-' || c == '.' || (c >= '0' && c <= '9');
    }

    // strncmp stops at the text's 0 byte, so a literal longer than what remains never matches and
    // nothing past the end is read.
    bool startsWith (const char* p, const char* literal) noexcept
    {
        return std::strncmp (p, literal, std::strlen (literal)) == 0;
    }

    juce::String asciiText (const char* start, const char* end)
    {
        return juce::String (juce::CharPointer_UTF8 (start), juce::CharPointer_UTF8 (end));
    }

    // Longest tag or attribute name taken; the state's own are short. The
    // indented writer pads every wrapped attribute by its tag's length.
    constexpr int maxNameLength = 256;

    /** One pass over NUL-terminated UTF-8 text that builds the elements as it
        goes and gives up at the first thing outside the state's own plain
        XML. Every step moves forward, every element and attribute is added
        in constant time (apart from the bounded duplicate check), and no
        recursion follows the nesting. */
    class StateTextReader
    {
    public:
        explicit StateTextReader (const char* text) noexcept : p (text) {}

        // After an optional byte order mark and declaration, each turn looks at the next
        // character. It handles character data, a comment, an end tag or a start tag. open holds
        // the unclosed elements with their finished children, and the call returns as soon as the
        // root closes, so anything after the root is never read.
        std::unique_ptr<juce::XmlElement> read()
        {
            if (startsWith (p, "\xef\xbb\xbf"))
                p += 3;

            skipSpace();

            if (! skipDeclaration())
                return {};

            for (;;)
            {
                // Space is skipped here only outside the root; inside an element it is character
                // data and goes through skipCharacterData.
                if (open.empty())
                    skipSpace();

                if (*p == 0)
                    return {}; // no root element, or one left open

                if (*p != '<')
                {
                    // Any text before the root element refuses the chunk.
                    if (open.empty() || ! skipCharacterData())
                        return {};

                    continue;
                }

                ++p;

                if (*p == '!')
                {
                    // Comments only: no DOCTYPE, entity declarations or CDATA.
                    if (! startsWith (p, "!--"))
                        return {};

                    p += 3;

                    if (! skipPast ("-->"))
                        return {};

                    continue;
                }

                if (*p == '/')
                {
                    ++p;

                    if (open.empty() || ! endTagMatches())
                        return {};

                    // A closed element goes to its parent's pending list; the parent takes its
                    // children only when it closes itself.
                    auto done = close (open.back());
                    open.pop_back();

                    if (open.empty())
                        return done;

                    open.back().children.push_back (std::move (done));
                    continue;
                }

                const char* name = p;

                // numElements counts start tags over the whole text, so maxElements bounds the
                // whole chunk, not one level.
                if (! skipName() || ++numElements > StateChunk::maxElements)
                    return {};

                auto element = std::make_unique<juce::XmlElement> (asciiText (name, p));

                for (int attributesHere = 0;;)
                {
                    // White space must come before each attribute: in "<a x='1'y='2'>" the y right
                    // after the quote is refused.
                    const bool spaced = isAsciiSpace (*p);
                    skipSpace();

                    if (startsWith (p, "/>"))
                    {
                        p += 2;

                        if (open.empty())
                            return element;

                        open.back().children.push_back (std::move (element));
                        break;
                    }

                    if (*p == '>')
                    {
                        ++p;

                        // Only elements that stay open count against the depth, so open never
                        // grows past maxNestingDepth; a self-closing element adds no level.
                        if ((int) open.size() >= StateChunk::maxNestingDepth)
                            return {};

                        open.push_back ({ std::move (element), {} });
                        break;
                    }

                    // There is one count per element and one over the whole text; going over
                    // either refuses the chunk.
                    if (++attributesHere > StateChunk::maxAttributesPerElement
                        || ++numAttributes > StateChunk::maxAttributes)
                        return {};

                    const char* attributeName = p;

                    if (! spaced || ! skipName())
                        return {};

                    const auto attributeNameText = asciiText (attributeName, p);
                    skipSpace();

                    if (*p != '=')
                        return {};

                    ++p;
                    skipSpace();

                    juce::String attributeValue;

                    // A repeated attribute name refuses the chunk rather than letting either value
                    // win.
                    if (! readQuotedValue (attributeValue) || element->hasAttribute (attributeNameText))
                        return {};

                    element->setAttribute (juce::Identifier (attributeNameText), attributeValue);
                }
            }
        }

    private:
        struct OpenElement
        {
            std::unique_ptr<juce::XmlElement> element;
            std::vector<std::unique_ptr<juce::XmlElement>> children;
        };

        const char* p;
        std::vector<OpenElement> open;
        std::string value;
        int numElements = 0, numAttributes = 0;

        // Children are collected in document order and prepended from the last. For A, B, C it
        // prepends C, then B, then A, leaving A B C.
        static std::unique_ptr<juce::XmlElement> close (OpenElement& e)
        {
            // Adding at the end walks the list each time; at the front it does not.
            for (auto it = e.children.rbegin(); it != e.children.rend(); ++it)
                e.element->prependChildElement (it->release());

            return std::move (e.element);
        }

        void skipSpace() noexcept
        {
            while (isAsciiSpace (*p))
                ++p;
        }

        /** Moves past `literal`'s next occurrence; false when there is none. */
        bool skipPast (const char* literal) noexcept
        {
            // The search runs to the text's 0 byte, so an unclosed comment or declaration refuses
            // the chunk.
            const auto* found = std::strstr (p, literal);

            if (found == nullptr)
                return false;

            p = found + std::strlen (literal);
            return true;
        }

        bool skipName() noexcept
        {
            if (! isNameStart (*p))
                return false;

            const auto* start = p;

            while (isNameBody (*p))
                ++p;

            return p - start <= maxNameLength;
        }

        bool endTagMatches() noexcept
        {
            const auto* name = p;

            if (! skipName())
                return false;

            // The end tag must match the innermost open tag byte for byte: "</a >" closes "<a>",
            // but "</b>" does not.
            const auto& tag = open.back().element->getTagName();
            const auto length = (size_t) (p - name);

            if (tag.getNumBytesAsUTF8() != length || std::strncmp (tag.toRawUTF8(), name, length) != 0)
                return false;

            skipSpace();

            if (*p != '>')
                return false;

            ++p;
            return true;
        }

        /** One entity after its '&', appended to `out` when there is one. */
        bool readEntity (std::string* out)
        {
            // Only these five names are known, so "&nbsp;" fails. When out is null the entity is
            // only checked, as for dropped character data.
            static constexpr struct { const char* name; char c; } named[] = {
                { "amp;", '&' }, { "lt;", '<' }, { "gt;", '>' }, { "quot;", '"' }, { "apos;", '\'' }
            };

            for (const auto& entity : named)
            {
                if (startsWith (p, entity.name))
                {
                    p += std::strlen (entity.name);

                    if (out != nullptr)
                        out->push_back (entity.c);

                    return true;
                }
            }

            if (*p != '#')
                return false;

            ++p;
            const bool hex = (*p == 'x' || *p == 'X');

            if (hex)
                ++p;

            juce::uint32 code = 0;
            int digits = 0;

            for (;; ++p)
            {
                const auto c = *p;
                const int digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) c)
                                      : ((c >= '0' && c <= '9') ? (int) (c - '0') : -1);

                if (digit < 0)
                    break;

                // Leading zeros count too, so seven hex digits refuse even "&#x0000041;". The caps
                // keep code well below 32-bit overflow.
                if (++digits > (hex ? 6 : 7))
                    return false;

                // For "&#x41;", code goes 4, then 4 * 16 + 1 = 65, and an 'A' is appended.
                code = code * (hex ? 16u : 10u) + (juce::uint32) digit;
            }

            // A character the text could not hold as bytes is refused by
            // reference too.
            if (digits == 0 || *p != ';' || code == 0 || ! Utf8Text::isScalarValue (code))
                return false;

            ++p;

            if (out != nullptr)
                Utf8Text::appendCodePoint (*out, code);

            return true;
        }

        /** Character data up to the next '<'; checked, then dropped. */
        bool skipCharacterData()
        {
            while (*p != 0 && *p != '<')
            {
                // A '&' that starts no valid entity refuses the chunk, even though the text around
                // it is thrown away.
                if (*p++ == '&' && ! readEntity (nullptr))
                    return false;
            }

            return true;
        }

        bool readQuotedValue (juce::String& result)
        {
            // Either quote may enclose a value, and the other quote may appear inside it. A raw
            // '<' or the end of the text inside a value refuses the chunk.
            const auto quote = *p;

            if (quote != '"' && quote != '\'')
                return false;

            ++p;
            value.clear();

            for (;;)
            {
                const auto* run = p;

                while (*p != quote && *p != '&' && *p != '<' && *p != 0)
                    ++p;

                value.append (run, (size_t) (p - run));

                if (*p == quote)
                    break;

                if (*p != '&')
                    return false;

                ++p;

                if (! readEntity (&value))
                    return false;
            }

            ++p;
            result = juce::String::fromUTF8 (value.data(), (int) value.size());
            return true;
        }

        /** The XML declaration, if there is one, naming no encoding or a UTF one. */
        bool skipDeclaration()
        {
            // The declaration is optional, but one that does not start with "<?xml" refuses the
            // chunk.
            if (! startsWith (p, "<?"))
                return true;

            const auto* start = p;

            if (! startsWith (p, "<?xml") || ! skipPast ("?>"))
                return false;

            // The encoding is read from the first double-quoted text after "encoding=". "UTF-8"
            // and "utf-16" pass, while "ISO-8859-1" is refused.
            const auto encoding = juce::String (juce::CharPointer_UTF8 (start), juce::CharPointer_UTF8 (p))
                                      .fromFirstOccurrenceOf ("encoding", false, true)
                                      .fromFirstOccurrenceOf ("=", false, false)
                                      .fromFirstOccurrenceOf ("\"", false, false)
                                      .upToFirstOccurrenceOf ("\"", false, false)
                                      .trim();

            return encoding.isEmpty() || encoding.startsWithIgnoreCase ("utf-");
        }
    };

    /** Counts what the writer would produce without keeping it. */
    struct ByteCounter : juce::OutputStream
    {
        // Nothing is stored, only counted, so measuring a child's written form needs no buffer of
        // its size.
        void flush() override {}
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return count; }
        bool write (const void*, size_t numBytes) override { count += (juce::int64) numBytes; return true; }
        bool writeRepeatedByte (juce::uint8, size_t numTimes) override { count += (juce::int64) numTimes; return true; }

        juce::int64 count = 0;
    };

    // Depth is bounded by the reader, so this recursion is too.
    void countTree (const juce::ValueTree& tree, int& elements, int& attributes)
    {
        ++elements;
        attributes += tree.getNumProperties();

        for (const auto& child : tree)
            countTree (child, elements, attributes);
    }

    // A buffer shorter than the prefix never matches, so no byte past numBytes is read.
    bool startsWithBytes (const juce::uint8* bytes, size_t numBytes, std::initializer_list<int> prefix) noexcept
    {
        if (numBytes < prefix.size())
            return false;

        for (auto b : prefix)
            if (*bytes++ != (juce::uint8) b)
                return false;

        return true;
    }
}

//==============================================================================
void StateChunk::write (const juce::XmlElement& xml, juce::MemoryBlock& dest)
{
    dest.reset();

    {
        juce::MemoryOutputStream out (dest, false);
        out.writeInt ((int) magic);
        // The length field is written as 0 and filled in below, once the XML's size is known.
        out.writeInt (0);
        xml.writeTo (out, juce::XmlElement::TextFormat().singleLine().withoutHeader());
        // The closing 0 byte is not counted in the length, but it lets a reader treat the text as
        // a C string.
        out.writeByte (0);
    }

    // Text of 100 bytes gives a block holding the header, those 100 bytes and the 0, so length is
    // 100.
    const auto length = (juce::uint32) (dest.getSize() - (size_t) headerSize - 1);
    auto* bytes = static_cast<juce::uint8*> (dest.getData());
    // The length is stored byte by byte in little-endian order whatever the host's order, which
    // matches the littleEndianInt call in read.
    bytes[4] = (juce::uint8) (length & 0xff);
    bytes[5] = (juce::uint8) ((length >> 8) & 0xff);
    bytes[6] = (juce::uint8) ((length >> 16) & 0xff);
    bytes[7] = (juce::uint8) ((length >> 24) & 0xff);
}

std::unique_ptr<juce::XmlElement> StateChunk::read (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerSize)
        return {};

    auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return {};

    // Taken as signed, a length with the top bit set is negative and is refused below.
    const auto length = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (length <= 0)
        return {};

    // The length is cut to the bytes present. With 50 bytes of data and a length of 1000, only the
    // bytes after the header are parsed.
    return parseBytes (bytes + headerSize, (size_t) juce::jmin (length, sizeInBytes - headerSize));
}

std::unique_ptr<juce::XmlElement> StateChunk::parseBytes (const void* data, size_t numBytes)
{
    if (data == nullptr)
        return {};

    auto* bytes = static_cast<const juce::uint8*> (data);

    // A byte order mark of FE FF marks big-endian UTF-16 and FF FE little-endian; both go through
    // the same decoder.
    const bool bigEndian = startsWithBytes (bytes, numBytes, { 0xfe, 0xff });

    if (bigEndian || startsWithBytes (bytes, numBytes, { 0xff, 0xfe }))
    {
        if (numBytes > (size_t) maxTextBytes * 2)
            return {};

        // Decoded here rather than by the framework, which keeps each half of
        // a pair as a character of its own and lets a lone half through.
        std::string text;

        if (! Utf8Text::appendUtf16 (text, bytes + 2, numBytes - 2, bigEndian, (size_t) maxTextBytes) || text.empty())
            return {};

        return readCheckedText (text.c_str());
    }

    if (startsWithBytes (bytes, numBytes, { 0xef, 0xbb, 0xbf }))
    {
        // A UTF-8 byte order mark is dropped before the search for the 0 byte and before the size
        // check.
        bytes += 3;
        numBytes -= 3;
    }

    auto* text = reinterpret_cast<const char*> (bytes);

    // The text ends at its first 0 byte, as a C string would.
    if (auto* nul = static_cast<const char*> (std::memchr (text, 0, numBytes)))
        numBytes = (size_t) (nul - text);

    // The size limit and the well-formed check apply to the text before its first 0 byte, and
    // empty text is refused.
    if (numBytes == 0 || numBytes > (size_t) maxTextBytes || ! Utf8Text::isWellFormed (text, numBytes))
        return {};

    // The reader needs the 0 byte at the end that a string has.
    const juce::String copy (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + numBytes));
    return readCheckedText (copy.toRawUTF8());
}

std::unique_ptr<juce::XmlElement> StateChunk::parseText (const juce::String& text)
{
    const auto numBytes = text.getNumBytesAsUTF8();

    if (numBytes == 0 || numBytes > (size_t) maxTextBytes)
        return {};

    const auto* raw = text.toRawUTF8();

    if (! Utf8Text::isWellFormed (raw, numBytes))
        return {};

    return readCheckedText (raw);
}

std::unique_ptr<juce::XmlElement> StateChunk::readCheckedText (const char* text)
{
    auto xml = StateTextReader (text).read();

    // Text that reads well is still refused when a kept child would grow too large on its way back
    // out.
    if (xml == nullptr || ! keptChildrenFit (*xml))
        return {};

    return xml;
}

bool StateChunk::isSafeXmlText (const juce::String& text)
{
    return parseText (text) != nullptr;
}

bool StateChunk::keptChildrenFit (const juce::XmlElement& state)
{
    // Only these five children are measured; any other child passes this check whatever its size.
    for (const auto* name : { "wsshape", "mpe1", "mpe2", "mpe3", "mpe4" })
    {
        const auto* child = state.getChildByName (name);

        if (child == nullptr)
            continue;

        // As the processor will write it back: taken through a tree (text
        // dropped, binary encoded afresh), one level inside an indented root.
        const auto tree = treeFromXml (*child);
        int elements = 0, attributes = 0;
        countTree (tree, elements, attributes);

        if (elements > maxKeptChildElements || attributes > maxKeptChildAttributes)
            return false;

        juce::XmlElement root ("r");
        root.addChildElement (tree.createXml().release());

        ByteCounter counter;
        root.writeTo (counter, juce::XmlElement::TextFormat().withoutHeader());

        if (counter.count > maxKeptChildBytes)
            return false;
    }

    return true;
}

//==============================================================================
bool StateChunk::decodeBase64Exactly (const juce::String& text, juce::MemoryBlock& dest, size_t maxBytes)
{
    const auto dot = text.indexOfChar ('.');

    // The framework's base64 form is "<byte count>.<characters>". The dot must come after one to
    // ten characters, so the count fits in 64 bits.
    if (dot <= 0 || dot > 10)
        return false;

    const auto count = text.substring (0, dot);

    if (! count.containsOnly ("0123456789"))
        return false;

    const auto numBytes = (juce::uint64) count.getLargeIntValue();

    if (numBytes > maxBytes)
        return false;

    const auto numChars = (juce::uint64) text.length() - (juce::uint64) dot - 1;

    // There must be exactly enough characters for the count. 4 bytes are 32 bits, and (32 + 5) / 6
    // = 6, so "4." needs six characters after the dot.
    if (numChars != ((numBytes * 8) + 5) / 6)
        return false;

    return dest.fromBase64Encoding (text);
}

double StateChunk::readNumber (const juce::String& text)
{
    auto p = text.getCharPointer();
    p.incrementToEndOfWhitespace();

    if (*p == '-' || *p == '+')
        ++p;

    // Walks the mantissa over digits with at most one point, so "1.5.2" stops at the second point.
    for (bool point = false; p.isDigit() || (! point && *p == '.'); ++p)
        point = point || *p == '.';

    if (*p != 'e' && *p != 'E')
        return text.getDoubleValue();

    // Zero times any power of ten is zero (the framework reads "0e400" as
    // infinite).
    const auto mantissa = juce::String (text.getCharPointer(), p).getDoubleValue();

    if (mantissa == 0.0)
        return mantissa;

    ++p;
    const bool negativeExponent = *p == '-';

    if (*p == '-' || *p == '+')
        ++p;

    // Leading zeros of the exponent are skipped, so "1e0005" counts as one digit.
    while (*p == '0')
        ++p;

    int digits = 0;

    for (; p.isDigit(); ++p)
        ++digits;

    // Exponents of up to four digits (9999 at most) are left to the framework. Five or more digits
    // lie past every double in either direction.
    if (digits <= 4)
        return text.getDoubleValue();

    // Past every double's range either way.
    if (negativeExponent)
        return mantissa < 0.0 ? -0.0 : 0.0;

    // "1e12345" gives infinity and "-1e12345" minus infinity. A negative exponent instead gave a
    // zero with the mantissa's sign.
    return mantissa < 0.0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

juce::ValueTree StateChunk::treeFromXml (const juce::XmlElement& xml)
{
    juce::ValueTree tree (xml.getTagName());

    for (int i = 0; i < xml.getNumAttributes(); ++i)
    {
        const auto name = xml.getAttributeName (i);
        const auto value = xml.getAttributeValue (i);

        // Only a name longer than "base64:" is decoded. "base64:" alone, or a value that fails the
        // exact decode, stays a text property under its full name.
        if (name.startsWith ("base64:") && name.length() > 7)
        {
            juce::MemoryBlock block;

            if (decodeBase64Exactly (value, block))
            {
                tree.setProperty (name.substring (7), juce::var (block), nullptr);
                continue;
            }
        }

        tree.setProperty (name, value, nullptr);
    }

    // Text elements are dropped, so only elements and attributes survive the conversion.
    for (auto* child : xml.getChildIterator())
        if (! child->isTextElement())
            tree.appendChild (treeFromXml (*child), nullptr);

    return tree;
}
