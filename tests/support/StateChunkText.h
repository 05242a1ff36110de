#pragma once

#include "core/StateChunk.h"

#include <string>

// A host chunk around any text, well-formed or not, laid out as StateChunk
// writes one: the tests and benchmarks feed texts the writer never makes.
inline juce::MemoryBlock chunkOfText (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt ((int) StateChunk::magic);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// The bytes as a string holds them, well-formed UTF-8 or not, as a clipboard,
// a file name or a host can bring them.
inline juce::String stringOfBytes (const std::string& bytes)
{
    return juce::String (juce::CharPointer_UTF8 (bytes.data()), juce::CharPointer_UTF8 (bytes.data() + bytes.size()));
}
