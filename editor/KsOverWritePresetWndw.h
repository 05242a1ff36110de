#pragma once

#include "lookandfeel/Zentavo_GuiBase.h"
#include "lookandfeel/KsCLAF_FlatButton.h"
#include "lookandfeel/KsCLAF_PresetButton.h"

// The content of the call-out that the menu bar's Save button opens: the
// question "Overwrite existing file?" with "Overwrite" and "Save as new".
// Either button sends its save command to the editor and closes the box.
class KsOverWritePresetWndw : public Zentavo_GuiBase
{
public:
    KsOverWritePresetWndw (juce::Component* owner, const juce::String& question, juce::Colour background,
                           juce::Colour text);
    ~KsOverWritePresetWndw() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    // Sends the button's command (0 "Overwrite", 1 "Save as new") to the first
    // editor above the owner, then dismisses the call-out box around this window.
    void choose (juce::Button* clicked);

    // The window's size for a menu bar of the given width.
    static juce::Rectangle<int> sizeForBarWidth (int barWidth) noexcept;

    // Opens the question under the Save button (whose bounds are given in the
    // bar's own coordinates) inside the bar's parent. Returns the box, or
    // null when the bar has no parent or is not on screen.
    static juce::CallOutBox* launch (juce::Component& menuBar, juce::Rectangle<int> saveButtonBounds);

    // Gives a call-out box holding this window its look and colours.
    void styleBox (juce::CallOutBox& box);

    // The look the call-out box is drawn with. The window keeps its own use of
    // it: the box can outlive the editor (and the menu bar's use) by a turn of
    // the message loop, and the window goes only after the box.
    KsCLAF_PresetButton& getBoxLook() noexcept { return *boxLook; }

    juce::TextButton& getOverwriteButton() noexcept   { return buttons[0]; }
    juce::TextButton& getSaveAsNewButton() noexcept   { return buttons[1]; }
    juce::Rectangle<int> getQuestionArea() const noexcept { return questionArea; }

private:
    juce::SharedResourcePointer<KsCLAF_FlatButton> flatLook;
    juce::SharedResourcePointer<KsCLAF_PresetButton> boxLook;
    juce::Rectangle<int> questionArea;
    juce::Array<juce::Rectangle<int>> buttonAreas;
    juce::String questionText;
    juce::Colour backgroundColour, textColour;
    juce::TextButton buttons[2];
    juce::Component::SafePointer<juce::Component> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsOverWritePresetWndw)
};
