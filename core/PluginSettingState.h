#pragma once

#include "core/KsMidiLearnHandler.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <array>
#include <memory>

/** Where the per-user settings file and the documents folder are. The
    defaults follow the XDG rules; tests point them at a temporary folder. */
struct SettingsLocations
{
    juce::File userFile;        // "<config>/Kestrune/Dizerid azaz.ini"
    juce::File commonFile;      // all-users fallback read for keys the user file lacks
    juce::File documentsFolder; // base of the default preset folders

    /** $XDG_CONFIG_HOME (or ~/.config) and $XDG_DOCUMENTS_DIR (or the
        user-dirs entry, or ~/Documents). Read anew on every call. */
    static SettingsLocations fromEnvironment();

    /** Everything under one root folder: root/config/..., root/common/..., root/Documents. */
    static SettingsLocations underFolder (const juce::File& root);
};

/** Per-user settings (preset folders, window size and scale, two switches)
    persisted in the settings file, plus the per-instance preset name, the
    last preset path, the state tag and the restore-window flags. */
class PluginSettingState : public KsMidiLearnHandler
{
public:
    struct WindowSize
    {
        int width = 0;
        int height = 0;

        bool operator== (const WindowSize& o) const noexcept { return width == o.width && height == o.height; }
    };

    static constexpr float minScaleFactor = 0.4f;
    static constexpr float maxScaleFactor = 8.0f;

    PluginSettingState();
    explicit PluginSettingState (SettingsLocations locations);
    ~PluginSettingState() override;

    /** Opens the settings file and reads every key. */
    void loadSettings();

    /** Writes the keys this instance changed since its last load or good save
        (and any the file lacks) on top of what the file holds now, so a save
        never undoes another instance's. When the file cannot be locked within
        a short wait or cannot be written, the changes stay marked and go out
        with a later save (at the latest when the instance goes). */
    void saveSettings();

    /** True while a change waits for a save that failed. */
    bool hasUnsavedChanges() const noexcept { return saveOutstanding; }

    /** Asks for a preset folder with an asynchronous folder chooser. */
    void choosePresetFolder();

    /** The chooser's result: a folder stores it and saves; an empty file
        (cancelled) changes nothing. */
    void handleChosenPresetFolder (const juce::File& folder);

    /** Appends "*" to the preset name unless it already has one. */
    void markPresetModified();

    /** Longest preset name kept from a state; the editor draws the name on
        every paint. */
    static constexpr int maxPresetNameLength = 256;

    /** A name from a state cut to maxPresetNameLength characters; a
        modified mark at the end of a longer name is kept after the cut. */
    static juce::String boundedPresetName (const juce::String& name);

    void setLastPresetPath (const juce::String& path);
    void setPresetName (const juce::String& name);

    /** Whether a preset shown under `presetName` is the archive at
        `presetPath`: its file name without extension, with or without the
        modified marker. True when there is no archive path to protect. */
    static bool presetNameMatchesPath (const juce::String& presetName, const juce::String& presetPath);

    /** A state from the host was applied under `appliedName`: when that is
        not the current preset's archive (a project's undo, the host's own
        preset recall), the next Save asks for a name. */
    void hostStateApplied (const juce::String& appliedName);

    WindowSize getWindowSize() const noexcept;
    void setWindowSize (int width, int height) noexcept;

    double getScaleFactor() const noexcept            { return (double) scaleFactor; }
    void setScaleFactor (float factor);

    bool getResizeRightCorner() const noexcept        { return resizeRightCorner; }
    void setResizeRightCorner (bool on);

    const SettingsLocations& getSettingsLocations() const noexcept { return locations; }

    /** A scale factor as written to or read from the file: not finite gives
        1.0, others are clamped to 0.4 .. 8.0. */
    static float sanitiseScaleFactor (double factor) noexcept;

    bool openGlOn = false;
    juce::String lastPresetPath;
    // Set after a drop, a paste or a host state brought in a sound from
    // elsewhere: the next Save asks for a name rather than overwrite
    // lastPresetPath's archive.
    bool saveNeedsNewName = false;
    juce::String presetFilePath;
    juce::Value presetNameValue;
    juce::Value presetFolderValue;
    juce::String fxUnitFolder;
    juce::String waveshaperFolder;
    juce::String stepLfoFolder;
    juce::String mpeFolder;
    WindowSize windowSize { 1100, 670 };
    const WindowSize defaultWindowSize { 1100, 670 };
    float scaleFactor = 1.0f;
    bool resizeRightCorner = true;
    const juce::String stateTag { "DIZERIDAZAZ" };

    /** Read by the parameter listener on any thread, hence atomic. */
    std::atomic<bool> restoreWindowOpen { true };
    std::atomic<bool> applyingState { false };

protected:
    /** Called on the message thread after the preset name or the last preset
        path was changed through this class. */
    virtual void presetInfoChanged() {}

private:
    enum KeyIndex { presetLocationKey, fxUnitKey, waveshaperKey, stepLfoKey, mpeKey,
                    openGlKey, widthKey, heightKey, scaleKey, resizeCornerKey, numKeys };

    void markChanged (KeyIndex key) noexcept { changedHere[(size_t) key] = true; }

    juce::String documentsChild (const char* relativePath) const;

    /** The text every key would be written with now, in key order. */
    std::array<juce::String, numKeys> currentKeyTexts() const;

    SettingsLocations locations;
    juce::PropertiesFile::Options storageOptions;
    bool settingsLoaded = false;
    bool saveOutstanding = false;

    /** Keys this instance set since its last load or good save, even to the
        value they had: choosing the same folder again is still a choice. */
    std::array<bool, numKeys> changedHere {};

    /** Key texts as this instance last read or wrote them, which catches a
        member changed without a setter. */
    std::array<juce::String, numKeys> syncedTexts;

    std::unique_ptr<juce::FileChooser> folderChooser;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PluginSettingState)
    JUCE_DECLARE_NON_COPYABLE (PluginSettingState)
};
