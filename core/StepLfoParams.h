#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <atomic>

// Parameter block of one modulation unit's 16-step LFO.
class StepLfoParams
{
public:
    static constexpr int numSteps = 16;
    static constexpr int numGlobalIds = 5;
    static constexpr int numIds = numGlobalIds + 5 * numSteps;   // 85

    StepLfoParams() = default;

    void init (int unitIndex);
    bool setParameterIfOwned (const juce::String& id, float x);

    const juce::StringArray& getIdList() const noexcept          { return ids; }
    bool containsId (const juce::String& id) const               { return ids.contains (id); }

    int unitIndex = 0;

    std::atomic<int>   shapes[numSteps]     {};
    std::atomic<float> levels[numSteps]     {};
    std::atomic<int>   modifier1[numSteps]  {};
    std::atomic<float> modifier2[numSteps]  { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                              1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    std::atomic<float> stepOn[numSteps]     { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                              1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };

    // Per-step rates in Hz from modifier 1; written by the step-LFO engine, not by the setter.
    std::atomic<float> modifierRates[numSteps] {};

    std::atomic<int>   rateMode  { 0 };
    std::atomic<int>   speed     { 9 };
    std::atomic<int>   start     { 0 };
    std::atomic<int>   size      { 15 };
    std::atomic<float> swing     { 0.5f };

    std::atomic<bool>  speedChanged    { true };
    std::atomic<bool>  modifierChanged { true };

    // The engine shows the step it plays here for an editor.
    juce::Value displayValue;

    juce::StringArray ids;

    juce::Value auxIntValue;
    juce::Value auxRealValue;

private:
    JUCE_DECLARE_NON_COPYABLE (StepLfoParams)
};
