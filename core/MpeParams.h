#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <array>
#include <atomic>
#include <vector>

// Parameter block of one modulation unit's drawn-curve envelope, with the
// drawn table and its text form for the state XML.
class MpeParams
{
public:
    static constexpr int tableSize = 1024;
    static constexpr int tableBytes = tableSize * 4;

    MpeParams() = default;

    void init (int unitIndex);
    bool setParameterIfOwned (const juce::String& id, float x);

    const juce::StringArray& getIdList() const noexcept          { return ids; }
    bool containsId (const juce::String& id) const               { return ids.contains (id); }

    // Reads a table text (message thread). An empty text, or one that is not exactly
    // a 4096-byte table, leaves both tables as they were; returns whether it was taken.
    bool tableFromString (const juce::String& text);

    // The text of storedTable (message thread).
    juce::String tableToString() const;

    // Audio-thread side of the hand-over: when a new table is flagged and the writer
    // is not busy with it, copies it into dest (tableSize values), lowers tableReady
    // and returns true. Never waits and never allocates; when the writer holds the
    // table the new one is simply taken on a later call.
    bool takeEngineTable (float* dest) noexcept;

    std::atomic<float> freeRate { 0.5f };
    std::atomic<float> syncRate { 12.0f };
    std::atomic<bool>  sync     { false };

    std::atomic<bool>  tableReady { false };
    // Whoever holds tableBusy owns engineTable: the reader only ever tries to take
    // it, the writer waits for the reader's (short, bounded) copy to finish.
    std::atomic<bool>  tableBusy  { false };

    // The engine shows its playing position here for an editor.
    juce::Value displayValue;

    juce::StringArray ids;

    // Fixed storage so that the audio thread never copies from memory being freed.
    std::array<float, tableSize> engineTable {};
    std::vector<float> storedTable;

    juce::ValueTree unitTree;
    juce::Value auxIntValue;

private:
    JUCE_DECLARE_NON_COPYABLE (MpeParams)
};

// The text rules of the drawn-curve table, kept as pure functions for tests.
namespace MpeTableText
{
    // The framework's base-64 memory-block text of the 4096 little-endian bytes of
    // `values` (numValues of them, the rest written as 0; non-finite values as 0).
    juce::String encode (const float* values, int numValues);

    // Decodes a text written by encode into tableSize raw values (not yet clamped).
    // False, with `dest` untouched, unless the text declares exactly 4096 bytes
    // and carries exactly the characters for them.
    bool decode (const juce::String& text, float* dest);

    // The text a unit writes after reading `text` (values limited as the unit
    // keeps them), or an empty text when the unit would refuse it.
    juce::String normalise (const juce::String& text);
}
