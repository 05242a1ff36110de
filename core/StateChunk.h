#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

/** The host state chunk and the guards every untrusted state text passes
    (host chunk, preset file, clipboard) before the framework parses it.

    Chunk layout: "VC2!" (little-endian 0x21324356), the little-endian 32-bit
    length of the text, the state XML as UTF-8 on one line without an XML
    declaration, one 0 byte; length = chunk size - 9. */
struct StateChunk
{
    static constexpr juce::uint32 magic = 0x21324356;
    static constexpr int headerSize = 8;

    /** Deepest element nesting accepted from outside; the state itself is
        three levels deep. Bounds the framework's recursive parser. */
    static constexpr int maxNestingDepth = 32;

    /** Replaces `dest` with the chunk of `xml`. */
    static void write (const juce::XmlElement& xml, juce::MemoryBlock& dest);

    /** The XML a chunk holds, or nullptr when it is shorter than 9 bytes, has
        another magic number, a length of 0 or less, text that is not valid
        UTF-8 or not acceptable XML (see parseText). At most size - 8 bytes
        are read. */
    static std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes);

    /** Parses untrusted XML text: nullptr unless isSafeXmlText accepts it and
        it parses. */
    static std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);

    /** Whether the text keeps to the plain XML the state is written in
        (elements, quoted attributes, character text, comments, the five
        named entities and numeric character references of valid code points,
        an optional UTF XML declaration), with ASCII names and at most
        maxNestingDepth levels. Anything else would make the framework's
        parser assert, recurse without bound or overflow an integer. */
    static bool isSafeXmlText (const juce::String& text);

    /** A value tree of an untrusted element. Like the framework's
        ValueTree::fromXml, except that text elements are skipped and a
        "base64:" attribute is decoded only when its declared byte count
        matches its text (a hostile count would allocate gigabytes); other
        such attributes are kept as plain text. */
    static juce::ValueTree treeFromXml (const juce::XmlElement& xml);

    /** Decodes JUCE's memory-block base-64 text ("<count>.<chars>") only when
        the count is a plain decimal number that the characters exactly
        encode; false (and `dest` untouched) otherwise. */
    static bool decodeBase64Exactly (const juce::String& text, juce::MemoryBlock& dest, size_t maxBytes = 1 << 24);

    /** The number an untrusted attribute text starts with, read as the
        framework reads it, except that a zero mantissa is zero whatever its
        exponent, and an exponent of more than four significant digits makes
        the value infinite (or zero when negative) without reaching the
        framework's reader, which gathers the exponent in an int that a long
        digit run would overflow. */
    static double readNumber (const juce::String& text);
};
