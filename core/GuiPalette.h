#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The one colour table of the user interface. Readers take it through
// juce::SharedResourcePointer<GuiPalette>, so one instance exists per process
// while anybody holds it (the pointer's spin-locked use count creates it for
// the first holder and deletes it with the last).
class GuiPalette
{
public:
    static constexpr int numColours = 56;

    GuiPalette();

    // Out-of-range indices give transparent black rather than reading past
    // the table.
    juce::Colour getColour (int index) const noexcept;
    juce::Colour operator[] (int index) const noexcept { return getColour (index); }

    // The derivation rules of the derived entries: per channel in float,
    // truncated toward zero, alpha kept.
    static juce::Colour darkened (juce::Colour c, float amount) noexcept;
    static juce::Colour brightened (juce::Colour c, float amount) noexcept;

    std::array<juce::Colour, numColours> colours;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuiPalette)
};
