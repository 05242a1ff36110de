#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// Parameter block of one FX unit. The unit has no processing stage; the block
// holds its start values and its ID list.
class FxUnitParams
{
public:
    FxUnitParams() = default;

    // Builds the ID list of unit index + 1 and zeroes the knobs and buttons.
    void init (int index);

    const juce::StringArray& getIdList() const noexcept     { return ids; }
    bool containsId (const juce::String& id) const          { return ids.contains (id); }

    std::array<std::atomic<float>, 4> knobs { 0.0f, 0.0f, 0.0f, 0.0f };
    std::array<std::atomic<bool>, 4> buttons { false, false, false, false };
    std::atomic<float> slider { 0.5f };
    std::atomic<int> onOff { 1 };
    std::atomic<int> fxType { 0 };

private:
    juce::StringArray ids;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxUnitParams)
};
