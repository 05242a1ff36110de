#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "lookandfeel/Zentavo_GuiBase.h"

// An overlay that blacks out the whole editor and shows a short text in a
// coloured box; a click anywhere hides it.
class KsMessageWindow : public Zentavo_GuiBase
{
public:
    struct Layout
    {
        juce::Rectangle<int> box, textArea;
    };

    static Layout computeLayout (int width, int height) noexcept;

    // The text's point height for a text area of the given height.
    static float textPointHeight (int textAreaHeight) noexcept { return 0.16f * (float) textAreaHeight; }

    // The About text, one line per entry.
    static juce::String aboutText();

    KsMessageWindow (const juce::String& message, juce::Colour boxColour, juce::Colour textColour);
    ~KsMessageWindow() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    const Layout& getLayout() const noexcept { return layout; }
    const juce::String& getMessage() const noexcept { return message; }

private:
    Layout layout;
    juce::String message;
    juce::Colour boxColour, textColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsMessageWindow)
};
