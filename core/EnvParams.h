#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <atomic>

// Parameter block of one modulation unit's envelope follower.
class EnvParams
{
public:
    EnvParams() = default;

    void init (int unitIndex);
    bool setParameterIfOwned (const juce::String& id, float x);

    const juce::StringArray& getIdList() const noexcept          { return ids; }
    bool containsId (const juce::String& id) const               { return ids.contains (id); }

    std::atomic<float> highPass  { 0.0f };
    std::atomic<float> lowPass   { 1.0f };
    std::atomic<float> attack    { 0.5f };
    std::atomic<float> release   { 0.5f };
    std::atomic<float> gain      { 0.0f };
    std::atomic<bool>  invert    { false };
    std::atomic<bool>  sidechain { false };
    std::atomic<float> amount    { 1.0f };
    std::atomic<float> delay     { 0.0f };
    std::atomic<float> smooth    { 0.0f };

    // Raised by every accepted change; the engine lowers it when it reads the block.
    std::atomic<bool>  changed   { true };

    // The engine shows its block peak here for an editor.
    juce::Value displayValue;

    juce::StringArray ids;

    static constexpr int numIds = 10;

private:
    JUCE_DECLARE_NON_COPYABLE (EnvParams)
};
