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
        three levels deep. */
    static constexpr int maxNestingDepth = 32;

    /** Largest state text taken from any source (host chunk, preset entry,
        clipboard), in UTF-8 bytes. A real state is a few tens of KiB. */
    static constexpr int maxTextBytes = 4 * 1024 * 1024;

    /** Counts no state comes near. Attribute names and tags become pooled
        identifiers and attributes are looked up by walking a list, so these
        keep what an accepted text costs to take in and apply proportional
        to its length. */
    static constexpr int maxElements = 8192;
    static constexpr int maxAttributes = 8192;
    static constexpr int maxAttributesPerElement = 512;

    /** The most a child that the processor keeps ("wsshape", "mpe1" to
        "mpe4") may take once written back as an indented preset entry. Five
        such children and the root's own attributes stay below maxTextBytes,
        so whatever is applied can be saved and read back. */
    static constexpr int maxKeptChildBytes = 768 * 1024;

    /** Likewise for the counts: a state may hold children kept from five
        different loads, and together with the root's own attributes they
        must stay within maxElements and maxAttributes. */
    static constexpr int maxKeptChildElements = 1536;
    static constexpr int maxKeptChildAttributes = 1536;

    /** Replaces `dest` with the chunk of `xml`. */
    static void write (const juce::XmlElement& xml, juce::MemoryBlock& dest);

    /** The XML a chunk holds, or nullptr when it is shorter than 9 bytes, has
        another magic number, a length of 0 or less, or text that parseBytes
        refuses. At most size - 8 bytes are read. */
    static std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes);

    /** Untrusted state text as bytes (a chunk's text, a preset entry): UTF-8,
        with or without a byte-order mark, or UTF-16 with one; the text ends
        at its first 0 byte (0 unit). Either must be well-formed by
        Utf8Text's rule: a surrogate (paired halves of UTF-16 aside) or a
        code point above U+10FFFF refuses the text. Then as parseText. */
    static std::unique_ptr<juce::XmlElement> parseBytes (const void* data, size_t numBytes);

    /** The one way in for untrusted state text: nullptr unless the text is
        at most maxTextBytes long, well-formed by Utf8Text's rule, and keeps
        to the plain XML the state is written in (elements with matching end tags, quoted attributes named
        once each, character text, comments, the five named entities and
        numeric references of valid code points, an optional UTF XML
        declaration), with ASCII names, at most maxNestingDepth levels and
        the counts above, and unless every child the processor keeps stays
        within the kept-child bounds when written back. The text is read in
        one pass without the framework's parser; character text is skipped,
        as a state holds none. */
    static std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);

    /** Whether parseText accepts the text. */
    static bool isSafeXmlText (const juce::String& text);

    /** Whether every child of `state` that the processor keeps stays within
        the kept-child bounds when written the way a preset entry is. */
    static bool keptChildrenFit (const juce::XmlElement& state);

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

private:
    /** parseText after its size and UTF-8 checks, on NUL-terminated text. */
    static std::unique_ptr<juce::XmlElement> readCheckedText (const char* text);
};
