#include "core/StateChunk.h"

#include <cstring>
#include <limits>

namespace
{
    using Ptr = juce::String::CharPointerType;

    bool isAsciiSpace (juce::juce_wchar c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    bool isNameStart (juce::juce_wchar c) noexcept
    {
        return c == ':' || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }

    bool isNameBody (juce::juce_wchar c) noexcept
    {
        return isNameStart (c) || c == '-' || c == '.' || (c >= '0' && c <= '9');
    }

    /** A character the framework's parser takes into a name token. */
    bool isParserTokenChar (juce::juce_wchar c) noexcept
    {
        if (c < 160)
            return isNameBody (c);

        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
    }

    bool startsWith (Ptr p, const char* literal) noexcept
    {
        for (; *literal != 0; ++literal, ++p)
            if (*p != (juce::juce_wchar) (unsigned char) *literal)
                return false;

        return true;
    }

    /** Moves past `literal`'s next occurrence; false when there is none. */
    bool skipPast (Ptr& p, const char* literal) noexcept
    {
        const auto length = (int) std::strlen (literal);

        for (; ! p.isEmpty(); ++p)
        {
            if (startsWith (p, literal))
            {
                p += length;
                return true;
            }
        }

        return false;
    }

    void skipSpace (Ptr& p) noexcept
    {
        while (isAsciiSpace (*p))
            ++p;
    }

    /** A name as the parser would cut it: only ASCII name characters with a
        valid first one are accepted. */
    bool skipName (Ptr& p) noexcept
    {
        if (! isNameStart (*p))
            return false;

        while (isParserTokenChar (*p))
        {
            if (! isNameBody (*p))
                return false;

            ++p;
        }

        return true;
    }

    /** One entity after its '&'. */
    bool skipEntity (Ptr& p) noexcept
    {
        for (auto* named : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        {
            if (startsWith (p, named))
            {
                p += (int) std::strlen (named);
                return true;
            }
        }

        if (*p != '#')
            return false;

        ++p;
        const bool hex = (*p == 'x' || *p == 'X');

        if (hex)
            ++p;

        juce::int64 code = 0;
        int digits = 0;

        for (;; ++p)
        {
            const auto c = *p;
            const int value = hex ? juce::CharacterFunctions::getHexDigitValue (c)
                                  : ((c >= '0' && c <= '9') ? (int) (c - '0') : -1);

            if (value < 0)
                break;

            if (++digits > (hex ? 6 : 7))
                return false;

            code = code * (hex ? 16 : 10) + value;
        }

        if (digits == 0 || *p != ';' || code == 0 || code > 0x10ffff)
            return false;

        ++p;
        return true;
    }

    /** Character data up to the next '<' (or the end). */
    bool skipCharacterData (Ptr& p) noexcept
    {
        while (! p.isEmpty() && *p != '<')
        {
            if (p.getAndAdvance() == '&' && ! skipEntity (p))
                return false;
        }

        return true;
    }

    bool skipQuotedValue (Ptr& p) noexcept
    {
        const auto quote = *p;

        if (quote != '"' && quote != '\'')
            return false;

        ++p;

        for (;;)
        {
            const auto c = p.getAndAdvance();

            if (c == 0 || c == '<')
                return false;

            if (c == quote)
                return true;

            if (c == '&' && ! skipEntity (p))
                return false;
        }
    }

    /** The XML declaration, if there is one, naming no encoding or a UTF one. */
    bool skipDeclaration (Ptr& p)
    {
        if (! startsWith (p, "<?"))
            return true;

        const auto start = p;

        if (! skipPast (p, "?>"))
            return false;

        const auto encoding = juce::String (start, p)
                                  .fromFirstOccurrenceOf ("encoding", false, true)
                                  .fromFirstOccurrenceOf ("=", false, false)
                                  .fromFirstOccurrenceOf ("\"", false, false)
                                  .upToFirstOccurrenceOf ("\"", false, false)
                                  .trim();

        return startsWith (start, "<?xml") && (encoding.isEmpty() || encoding.startsWithIgnoreCase ("utf-"));
    }
}

//==============================================================================
void StateChunk::write (const juce::XmlElement& xml, juce::MemoryBlock& dest)
{
    dest.reset();

    {
        juce::MemoryOutputStream out (dest, false);
        out.writeInt ((int) magic);
        out.writeInt (0);
        xml.writeTo (out, juce::XmlElement::TextFormat().singleLine().withoutHeader());
        out.writeByte (0);
    }

    const auto length = (juce::uint32) (dest.getSize() - (size_t) headerSize - 1);
    auto* bytes = static_cast<juce::uint8*> (dest.getData());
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

    const auto length = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (length <= 0)
        return {};

    auto* text = bytes + headerSize;
    auto numBytes = (size_t) juce::jmin (length, sizeInBytes - headerSize);

    // The text ends at its first 0 byte, as a C string would.
    if (auto* nul = static_cast<const char*> (std::memchr (text, 0, numBytes)))
        numBytes = (size_t) (nul - text);

    if (numBytes == 0 || ! juce::CharPointer_UTF8::isValidString (text, (int) numBytes))
        return {};

    return parseText (juce::String (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + numBytes)));
}

std::unique_ptr<juce::XmlElement> StateChunk::parseText (const juce::String& text)
{
    if (! isSafeXmlText (text))
        return {};

    return juce::parseXML (text);
}

bool StateChunk::isSafeXmlText (const juce::String& text)
{
    auto p = text.getCharPointer();

    skipSpace (p);

    if (! skipDeclaration (p))
        return false;

    int depth = 0;

    for (;;)
    {
        if (depth == 0)
            skipSpace (p);

        if (p.isEmpty())
            return false; // no root element, or one left open

        if (*p != '<')
        {
            if (depth == 0 || ! skipCharacterData (p))
                return false;

            continue;
        }

        ++p;

        if (*p == '!')
        {
            if (! startsWith (p, "!--") || ! skipPast (p, "-->"))
                return false;

            continue;
        }

        if (*p == '/')
        {
            ++p;

            if (! skipName (p))
                return false;

            skipSpace (p);

            if (*p != '>')
                return false;

            ++p;

            if (--depth == 0)
                return true;

            if (depth < 0)
                return false;

            continue;
        }

        if (! skipName (p))
            return false;

        for (;;)
        {
            const bool spaced = isAsciiSpace (*p);
            skipSpace (p);

            if (startsWith (p, "/>"))
            {
                p += 2;

                if (depth == 0)
                    return true;

                break;
            }

            if (*p == '>')
            {
                ++p;

                if (++depth > maxNestingDepth)
                    return false;

                break;
            }

            if (! spaced || ! skipName (p))
                return false;

            skipSpace (p);

            if (*p != '=')
                return false;

            ++p;
            skipSpace (p);

            if (! skipQuotedValue (p))
                return false;
        }
    }
}

//==============================================================================
bool StateChunk::decodeBase64Exactly (const juce::String& text, juce::MemoryBlock& dest, size_t maxBytes)
{
    const auto dot = text.indexOfChar ('.');

    if (dot <= 0 || dot > 10)
        return false;

    const auto count = text.substring (0, dot);

    if (! count.containsOnly ("0123456789"))
        return false;

    const auto numBytes = (juce::uint64) count.getLargeIntValue();

    if (numBytes > maxBytes)
        return false;

    const auto numChars = (juce::uint64) text.length() - (juce::uint64) dot - 1;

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

    while (*p == '0')
        ++p;

    int digits = 0;

    for (; p.isDigit(); ++p)
        ++digits;

    if (digits <= 4)
        return text.getDoubleValue();

    // Past every double's range either way.
    if (negativeExponent)
        return mantissa < 0.0 ? -0.0 : 0.0;

    return mantissa < 0.0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

juce::ValueTree StateChunk::treeFromXml (const juce::XmlElement& xml)
{
    juce::ValueTree tree (xml.getTagName());

    for (int i = 0; i < xml.getNumAttributes(); ++i)
    {
        const auto name = xml.getAttributeName (i);
        const auto value = xml.getAttributeValue (i);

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

    for (auto* child : xml.getChildIterator())
        if (! child->isTextElement())
            tree.appendChild (treeFromXml (*child), nullptr);

    return tree;
}
