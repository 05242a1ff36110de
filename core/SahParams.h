#pragma once

#include <juce_core/juce_core.h>
#include <atomic>

// Parameter block of one modulation unit's sample and hold.
class SahParams
{
public:
    SahParams() = default;

    void init (int unitIndex);
    bool setParameterIfOwned (const juce::String& id, float x);

    const juce::StringArray& getIdList() const noexcept          { return ids; }
    bool containsId (const juce::String& id) const               { return ids.contains (id); }

    std::atomic<int>   sourceWave  { 0 };
    std::atomic<float> sourceRate  { 0.5f };
    std::atomic<bool>  sourceSync  { false };
    std::atomic<float> sourcePhase { 0.0f };
    std::atomic<float> clockRate   { 0.5f };
    std::atomic<bool>  clockSync   { false };
    std::atomic<float> smooth      { 0.0f };

    std::atomic<bool>  sourceChanged { true };
    std::atomic<bool>  clockChanged  { true };

    // Two samples of each rendered block, written by the engine for an editor.
    std::atomic<float> displayValue1 { 0.0f };
    std::atomic<float> displayValue2 { 0.0f };

    juce::StringArray ids;

    static constexpr int numIds = 7;

private:
    JUCE_DECLARE_NON_COPYABLE (SahParams)
};
