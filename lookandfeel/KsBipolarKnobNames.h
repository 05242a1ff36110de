#pragma once

#include <juce_core/juce_core.h>

// Component names of the knobs whose parameter is centred at 0.5: those knobs
// draw a centre marker and snap to the centre. One list exists per process,
// held through juce::SharedResourcePointer<KsBipolarKnobNames>.
class KsBipolarKnobNames
{
public:
    KsBipolarKnobNames();

    static constexpr int numNames = 23;

    // Exact, case-sensitive comparison (two names end in a blank).
    bool contains (const juce::String& componentName) const noexcept;

    const juce::StringArray& getNames() const noexcept { return names; }

private:
    const juce::StringArray names;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsBipolarKnobNames)
};
