#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <atomic>

// Parameter block of one modulation unit's LFO. The listener writes the values
// on any thread; the unit's LFO engine reads them once per block.
class LfoParams
{
public:
    LfoParams() = default;

    // Builds the ID list for unit unitIndex + 1 ("mod<N>_lfo_...").
    void init (int unitIndex);

    // Stores x when id belongs to this block; false (and nothing changed) otherwise.
    bool setParameterIfOwned (const juce::String& id, float x);

    const juce::StringArray& getIdList() const noexcept          { return ids; }
    bool containsId (const juce::String& id) const               { return ids.contains (id); }

    std::atomic<int>   wave      { 0 };
    std::atomic<float> rate      { 0.5f };
    std::atomic<bool>  sync      { false };
    std::atomic<float> phase     { 0.0f };
    std::atomic<bool>  invert    { false };
    std::atomic<float> offset    { 0.0f };   // stored as -1 .. 1
    std::atomic<float> jitter    { 0.0f };
    std::atomic<bool>  square    { false };
    std::atomic<bool>  saturate  { false };
    std::atomic<float> width     { 0.0f };
    std::atomic<float> smooth    { 0.0f };

    // Raised by a rate or sync change; the engine lowers it once it has the new rate.
    std::atomic<bool>  changed   { true };

    // The engine shows its phase here for an editor.
    juce::Value displayValue;

    juce::StringArray ids;

    static constexpr int numIds = 11;

private:
    JUCE_DECLARE_NON_COPYABLE (LfoParams)
};
