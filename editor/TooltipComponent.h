#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A one-line label that shows the tooltip of whatever is under the mouse
// pointer, polled every 123 ms. It replaces floating tooltip windows.
class TooltipComponent : public juce::Label,
                         public juce::Timer
{
public:
    static constexpr int pollIntervalMs = 123;

    TooltipComponent();
    ~TooltipComponent() override;

    // The tooltip of exactly this component (never a parent's); empty when it
    // is none, no tooltip client, or blocked by another modal component.
    virtual juce::String getTipFor (juce::Component* component);

    void timerCallback() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipComponent)
};
