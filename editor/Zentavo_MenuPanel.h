#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "lookandfeel/KsCLAF_LogoLabel.h"
#include "lookandfeel/KsCLAF_PresetButton.h"
#include "lookandfeel/Zentavo_GuiBase.h"

#include <array>

// The strip across the top of the editor: logo, version, main menu, preset name
// and arrows, Save, Save as, Undo, Redo and the maker's name. Every button
// forwards to the editor; the preset name shown is the processor's.
class Zentavo_MenuPanel : public Zentavo_GuiBase
{
public:
    static constexpr int numCells = 10;

    struct Layout
    {
        juce::Rectangle<int> logo, maker;
        std::array<juce::Rectangle<int>, numCells> cells;
    };

    // The bar's rectangles for a bar of the given size. Cell 1 holds nothing.
    static Layout computeLayout (int width, int height) noexcept;

    // How the main menu opens under the Menu button of an editor.
    static juce::PopupMenu::Options mainMenuOptions (juce::Component& editor, juce::Component& menuButton);

    Zentavo_MenuPanel();
    ~Zentavo_MenuPanel() override;

    // Shows the processor's preset name from now on.
    void setPresetNameValue (const juce::Value& value);

    // The overwrite question under the Save button.
    void showOverwriteCallOut();

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;
    void valueChanged (juce::Value&) override;

    const Layout& getLayout() const noexcept { return layout; }

    juce::TextButton& getVersionButton() noexcept     { return versionButton; }
    juce::TextButton& getMenuButton() noexcept        { return menuButton; }
    juce::TextButton& getPresetNameButton() noexcept  { return presetNameButton; }
    juce::TextButton& getPreviousButton() noexcept    { return previousButton; }
    juce::TextButton& getNextButton() noexcept        { return nextButton; }
    juce::TextButton& getSaveButton() noexcept        { return saveButton; }
    juce::TextButton& getSaveAsButton() noexcept      { return saveAsButton; }
    juce::TextButton& getUndoButton() noexcept        { return undoButton; }
    juce::TextButton& getRedoButton() noexcept        { return redoButton; }
    juce::Label& getLogoLabel() noexcept              { return logoLabel; }
    juce::Label& getMakerLabel() noexcept             { return makerLabel; }

    // The version the bar shows.
    static constexpr const char* versionString = "1.0.2";

private:
    void showMainMenu();
    void undoOrRedo (bool redo);
    void setUpButton (juce::TextButton& button, const juce::String& text, const juce::String& id,
                      const juce::String& tooltip);
    void setUpLabel (juce::Label& label, const juce::String& text);

    juce::SharedResourcePointer<KsCLAF_PresetButton> presetButtonLook;
    juce::SharedResourcePointer<KsCLAF_LogoLabel> logoLabelLook;

    Layout layout;
    juce::Path separator;
    juce::Value presetName;

    juce::TextButton versionButton, menuButton, presetNameButton, previousButton, nextButton, saveButton,
        saveAsButton, undoButton, redoButton;
    juce::Label logoLabel, makerLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_MenuPanel)
};
