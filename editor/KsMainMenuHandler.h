#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/KsEditorServices.h"
#include "editor/KsPresetArchive.h"

class ZentavoAudioProcessor;

// The web pages behind the main menu's three links, kept together here.
namespace KsWebLinks
{
    inline constexpr const char* site = "https://kestrune.example/";
    inline constexpr const char* manual = "https://kestrune.example/manual";
    inline constexpr const char* contact = "https://kestrune.example/contact";
}

// A base of the editor: builds the main menu and the preset menu, keeps the
// archive paths behind the preset menu's items, holds the three link buttons
// and the desktop services the menu commands use, and carries out the
// commands and preset-file operations. What only the editor itself can do
// (its load guard, About window, corner resizer, order panel) it supplies
// through the hooks below.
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

    // owner is the editor component that holds this handler: menus, alerts and
    // window sizes are about it. Neither is used during construction.
    KsMainMenuHandler (ZentavoAudioProcessor& processor, juce::Component& owner);
    virtual ~KsMainMenuHandler();

    // The command dispatcher for the menus, the menu bar and the call-out.
    virtual void handleMainMenuCommand (int commandId);

    //==========================================================================
    // Preset files.

    // Saves over the current preset, or asks for a file first (saveAs, no
    // current preset, or a dropped or pasted sound or a host's state under
    // another name since the last load or save).
    void savePreset (bool saveAs);

    // Loads an archive from outside the preset menu (a drop): the current
    // preset path stays, but the next Save asks for a name.
    void loadPresetFile (const juce::File& archive);

    // Loads preset item itemId of the last built preset menu and makes it the
    // current preset once its content proved to be a state.
    void loadPresetByIndex (int itemId);

    // The previous/next arrows.
    void stepPreset (bool next);

    // The preset menu under the preset-name button.
    void showPresetListMenu (juce::Component* button);

    static constexpr int baseWidth = 950;
    static constexpr int baseHeight = 390;

    // Adds the preset tree of folder to menu and appends each listed archive's
    // path to presetPaths (callers clear it first). An item is ticked when its
    // path equals currentPath ignoring case.
    void buildPresetMenu (juce::PopupMenu& menu, const juce::String& folder, const juce::String& currentPath);

    // The main menu; cornerResizerOn ticks "Use Corner Resizer".
    juce::PopupMenu buildMainMenu (bool cornerResizerOn) const;

    // The archive of a preset item: empty unless 1 <= itemId <= the number of
    // listed presets and the path names a regular file (never a pipe or device).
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
    // Built with their addresses: the framework's URL assignment trips the
    // undefined-behaviour checker on an empty post body, its copy does not.
    juce::HyperlinkButton linkButtons[3] { { "Visit Kestrune", juce::URL (KsWebLinks::site) },
                                           { "Go to Manual Page", juce::URL (KsWebLinks::manual) },
                                           { "Bug Report", juce::URL (KsWebLinks::contact) } };
    const juce::String presetFilter { "*.zip" };

protected:
    //==========================================================================
    // What the editor adds.

    // Under the editor's load guard: true (and the guard set) when a preset
    // load may start now. The default allows one when no state is pending.
    virtual bool beginGuardedPresetLoad();

    // A paste was handed over (or refused): the editor re-arms its guard timer.
    virtual void pasteHandled() {}

    virtual bool hasMainPanel() const { return true; }
    virtual void resetProcessOrder() {}
    virtual void showAbout() {}
    virtual void setCornerResizerEnabled (bool shouldBeEnabled) { juce::ignoreUnused (shouldBeEnabled); }

    KsEditorServices services;

private:
    // Parses an archive and queues it when it holds a state; false otherwise.
    bool queueArchive (const juce::File& archive);

    void saveToChosenFile (const juce::File& chosen);
    void writePreset (const KsPresetArchive::SaveTarget& target, bool isNewFile);
    void copyPreset();
    void pastePreset();
    void chooseFolder();
    void openPresetFolder();
    void resizeTo (float scale);
    void toggleCornerResizer();
    void initialise();

    juce::File getPresetFolder() const;

    ZentavoAudioProcessor& menuProcessor;
    juce::Component& menuOwner;

    JUCE_DECLARE_NON_COPYABLE (KsMainMenuHandler)
};
