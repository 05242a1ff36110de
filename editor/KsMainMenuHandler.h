#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/KsEditorServices.h"

// The web pages behind the main menu's three links, kept together here.
namespace KsWebLinks
{
    inline constexpr const char* site = "https://kestrune.example/";
    inline constexpr const char* manual = "https://kestrune.example/manual";
    inline constexpr const char* contact = "https://kestrune.example/contact";
}

// A base of the editor: builds the main menu and the preset menu, keeps the
// archive paths behind the preset menu's items, holds the three link buttons
// and the desktop services the menu commands use.
class KsMainMenuHandler
{
public:
    // Fixed command ids; preset items are 1 upward.
    enum CommandId
    {
        cmdOverwritePreset = 100000001,
        cmdSavePresetAs = 100000002,
        cmdInitialise = 100000003,
        cmdSetPresetFolder = 100000006,
        cmdOpenPresetFolder = 100000007,
        cmdVisitSite = 100000008,
        cmdManual = 100000009,
        cmdBugReport = 100000010,
        cmdAbout = 100000013,
        cmdResetWindowSize = 100000014,
        cmdCopyPreset = 100000015,
        cmdPastePreset = 100000016,
        cmdCornerResizer = 100000018,
        cmdResizeFirst = 100000019,   // "50%"
        cmdResizeLast = 100000034,    // "200%"
        firstFixedCommand = 100000001,
        lastFixedCommand = 100000034
    };

    KsMainMenuHandler();
    virtual ~KsMainMenuHandler();

    // The command dispatcher: the editor carries out every command here. The
    // call-out and the menu bar reach it through this base, whatever editor
    // class holds it.
    virtual void handleMainMenuCommand (int commandId) { juce::ignoreUnused (commandId); }

    // Adds the preset tree of folder to menu and appends each listed archive's
    // path to presetPaths (callers clear it first). An item is ticked when its
    // path equals currentPath ignoring case.
    void buildPresetMenu (juce::PopupMenu& menu, const juce::String& folder, const juce::String& currentPath);

    // The main menu; cornerResizerOn ticks "Use Corner Resizer".
    juce::PopupMenu buildMainMenu (bool cornerResizerOn) const;

    // The archive of a preset item: empty unless 1 <= itemId <= the number of
    // listed presets and the path names an existing file.
    juce::File getPresetFileForIndex (int itemId) const;

    // The window scale of a "Resize" item, in single precision as stored.
    static float scaleForResizeCommand (int commandId) noexcept;

    static bool isFixedCommand (int commandId) noexcept
    {
        return commandId >= firstFixedCommand && commandId <= lastFixedCommand;
    }

    // The link button of cmdVisitSite, cmdManual or cmdBugReport; null for others.
    juce::HyperlinkButton* getLinkButtonFor (int commandId) noexcept;

    // The desktop services of the commands; tests put stand-ins here.
    void setServices (KsEditorServices replacement);
    KsEditorServices& getServices() noexcept { return services; }

    juce::StringArray presetPaths;
    int menuResult = 0;
    juce::HyperlinkButton linkButtons[3];
    const juce::String presetFilter { "*.zip" };

protected:
    KsEditorServices services;

private:
    JUCE_DECLARE_NON_COPYABLE (KsMainMenuHandler)
};
