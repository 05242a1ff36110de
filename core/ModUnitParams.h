#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>
#include <atomic>

// Parameter blocks of the four modulation units and the macros (minimal form).
struct ModUnitBlockBase
{
    juce::StringArray ids;
    bool setParameterIfOwned (const juce::String& id, float) { return ids.contains (id); }
};

struct LfoParams : ModUnitBlockBase { void init (int) { ids.clear(); } };
struct EnvParams : ModUnitBlockBase { void init (int) { ids.clear(); } };
struct StepLfoParams : ModUnitBlockBase
{
    std::atomic<int> auxIntValue { 0 };
    std::atomic<double> auxRealValue { 0.0 };
    void init (int) { ids.clear(); }
};
struct MpeParams : ModUnitBlockBase
{
    std::atomic<int> auxIntValue { 0 };
    juce::ValueTree unitTree;
    void init (int) { ids.clear(); }
    juce::String tableToString() const { return {}; }
    void tableFromString (const juce::String&) {}
};
struct SahParams : ModUnitBlockBase { void init (int) { ids.clear(); } };
struct MacroParams
{
    juce::StringArray ids;
    std::atomic<float> values[4] {};
    void init() { ids = { "macro1", "macro2", "macro3", "macro4" }; }
};
