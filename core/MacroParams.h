#pragma once

#include <juce_core/juce_core.h>
#include <atomic>

// The four macro values, read by the macro engine.
class MacroParams
{
public:
    static constexpr int numMacros = 4;

    MacroParams() = default;

    // Builds the IDs "macro1" .. "macro4".
    void init();
    bool setParameterIfOwned (const juce::String& id, float x);

    const juce::StringArray& getIdList() const noexcept          { return ids; }
    bool containsId (const juce::String& id) const               { return ids.contains (id); }

    std::atomic<float> values[numMacros] {};

    juce::StringArray ids;

private:
    JUCE_DECLARE_NON_COPYABLE (MacroParams)
};
