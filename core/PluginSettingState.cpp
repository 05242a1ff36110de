/*
 * Keeps the plug-in's user settings: preset folders, window size, scale factor and two switches,
 * held in a per-user XML properties file with a machine-wide file as read-only fallback.
 * loadSettings must run first: it reads both files, waiting briefly on the settings lock, and
 * records the texts it saw, and saveSettings does nothing until it has run. Setters mark their
 * key, and saveSettings merges only keys changed here into the file's current contents under the
 * lock, so instances sharing the file keep each other's edits. The preset name, its '*' modified
 * mark and whether it still matches the last preset path are also kept here.
 */
#include "core/PluginSettingState.h"
#include "core/StateChunk.h"
#include "core/Utf8Text.h"
#include "core/SettingsFileLock.h"
#include "core/SettingsFileWriter.h"

#include <cmath>
#include <optional>

namespace
{
    const char* const keyPresetLocation = "presetLocation";
    const char* const keyFxUnit = "presetLocation_fxunit";
    const char* const keyWaveshaper = "presetLocation_ws";
    const char* const keyStepLfo = "presetLocation_steplfo";
    const char* const keyMpe = "presetLocation_mpe";
    const char* const keyOpenGl = "openglonoff";
    const char* const keyWidth = "window_width";
    const char* const keyHeight = "window_height";
    const char* const keyScale = "window_scalefactor";
    const char* const keyResizeCorner = "resize_rightcorner";

    // In write order, matching the key indices of the class.
    const char* const keyNames[] = { keyPresetLocation, keyFxUnit, keyWaveshaper, keyStepLfo, keyMpe,
                                     keyOpenGl, keyWidth, keyHeight, keyScale, keyResizeCorner };

    const char* const applicationName = "Dizerid azaz";
    const char* const folderName = "Kestrune";

    // Gives an empty File unless the trimmed value is an absolute path, so a blank or relative
    // setting falls back to the caller's default.
    juce::File absoluteFolderFromEnvironment (const char* variable)
    {
        const auto value = juce::SystemStats::getEnvironmentVariable (variable, {}).trim();

        if (value.isNotEmpty() && juce::File::isAbsolutePath (value))
            return juce::File (value);

        return {};
    }

    // The per-user and common files use the same options except commonToAllUsers.
    juce::PropertiesFile::Options makeStorageOptions (bool commonToAllUsers)
    {
        juce::PropertiesFile::Options options;
        options.applicationName = applicationName;
        options.filenameSuffix = "ini";
        options.folderName = folderName;
        options.osxLibrarySubFolder = "Application Support";
        options.commonToAllUsers = commonToAllUsers;
        options.ignoreCaseOfKeyNames = false;
        options.doNotSave = false;
        options.millisecondsBeforeSaving = 3000;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return options;
    }

    /** The options for reading a settings file. The file is only ever
        written by saveSettings, never by the framework's own (delayed or
        closing) save, which would replace a linked file with a plain one and
        write without the settings lock. */
    juce::PropertiesFile::Options readOnlyOptions (juce::PropertiesFile::Options options)
    {
        options.doNotSave = true;
        // Without the process lock, reading never takes the framework's lock; loadSettings waits
        // on SettingsFileLock instead.
        options.processLock = nullptr;
        return options;
    }
}

//==============================================================================
SettingsLocations SettingsLocations::fromEnvironment()
{
    SettingsLocations l;

   #if JUCE_LINUX || JUCE_BSD
    // JUCE's own Linux default would be a visible ~/Kestrune folder; settings
    // belong in the XDG configuration folder.
    auto configFolder = absoluteFolderFromEnvironment ("XDG_CONFIG_HOME");

    // An unset, blank or relative XDG_CONFIG_HOME falls back to ~/.config.
    if (configFolder == juce::File())
        configFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");

    l.userFile = configFolder.getChildFile (folderName).getChildFile (juce::String (applicationName) + ".ini");
   #else
    l.userFile = makeStorageOptions (false).getDefaultFile();
   #endif

    l.commonFile = makeStorageOptions (true).getDefaultFile();

    l.documentsFolder = absoluteFolderFromEnvironment ("XDG_DOCUMENTS_DIR");

    // The same fallback applies to the documents folder, which becomes the platform's documents
    // directory.
    if (l.documentsFolder == juce::File())
        l.documentsFolder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

    return l;
}

SettingsLocations SettingsLocations::underFolder (const juce::File& root)
{
    SettingsLocations l;
    // Every location lies under root, in separate config, common and Documents folders.
    l.userFile = root.getChildFile ("config").getChildFile (folderName).getChildFile (juce::String (applicationName) + ".ini");
    l.commonFile = root.getChildFile ("common").getChildFile (folderName).getChildFile (juce::String (applicationName) + ".ini");
    l.documentsFolder = root.getChildFile ("Documents");
    return l;
}

//==============================================================================
PluginSettingState::PluginSettingState()
    : PluginSettingState (SettingsLocations::fromEnvironment())
{
}

PluginSettingState::PluginSettingState (SettingsLocations l)
    : locations (std::move (l))
{
    // Defaults under the documents folder; loadSettings replaces them with any values the files
    // hold.
    fxUnitFolder = documentsChild ("Kestrune/Zentavo_FxUnit");
    waveshaperFolder = documentsChild ("Audio/Presets/Kestrune/Korvid");
    stepLfoFolder = documentsChild ("Kestrune/Pramble");
    mpeFolder = documentsChild ("Kestrune/Tessaly");

    presetNameValue.setValue ("Preset");
    presetFolderValue.setValue (juce::String());
}

PluginSettingState::~PluginSettingState()
{
    // The chooser goes first; its callback holds only a weak reference, so a choice still pending
    // does nothing once this object is gone.
    folderChooser.reset();

    // A change whose save failed gets one more try; it is not dropped silently.
    if (saveOutstanding)
        saveSettings();
}

juce::String PluginSettingState::documentsChild (const char* relativePath) const
{
    return locations.documentsFolder.getChildFile (relativePath).getFullPathName();
}

// NaN and the infinities give 1; anything else is clamped to minScaleFactor..maxScaleFactor.
float PluginSettingState::sanitiseScaleFactor (double factor) noexcept
{
    if (! std::isfinite (factor))
        return 1.0f;

    return (float) juce::jlimit ((double) minScaleFactor, (double) maxScaleFactor, factor);
}

//==============================================================================
void PluginSettingState::loadSettings()
{
    storageOptions = makeStorageOptions (false);
    // Set before any read, so saving is allowed even when both files are missing or unreadable.
    settingsLoaded = true;

    std::unique_ptr<juce::PropertiesFile> commonSettings, userSettings;

    {
        // Another instance may be saving: wait for it, but only briefly. The
        // file is always replaced whole, so reading without the lock still
        // sees one complete version.
        std::optional<SettingsFileLock> lock;

        // The lock is taken only when a user file exists, and it is released at the end of this
        // block, before any value is used.
        if (locations.userFile.existsAsFile())
            lock.emplace (SettingsFileLock::lockFileFor (locations.userFile));

        commonSettings = std::make_unique<juce::PropertiesFile> (locations.commonFile, readOnlyOptions (makeStorageOptions (true)));
        userSettings = std::make_unique<juce::PropertiesFile> (locations.userFile, readOnlyOptions (storageOptions));
    }

    // Keys missing from the user file are looked up in the common file, then fall back to the
    // defaults passed below.
    userSettings->setFallbackPropertySet (commonSettings.get());
    auto& file = *userSettings;

    presetFolderValue.setValue (file.getValue (keyPresetLocation, documentsChild ("Kestrune/Zentavo_free")));
    fxUnitFolder = file.getValue (keyFxUnit, fxUnitFolder);
    waveshaperFolder = file.getValue (keyWaveshaper, waveshaperFolder);
    stepLfoFolder = file.getValue (keyStepLfo, stepLfoFolder);
    mpeFolder = file.getValue (keyMpe, mpeFolder);
    openGlOn = file.getBoolValue (keyOpenGl, false);

    const auto width = file.getIntValue (keyWidth, defaultWindowSize.width);
    const auto height = file.getIntValue (keyHeight, defaultWindowSize.height);

    // The file is outside input: its number is read without the framework's
    // reader, whose exponent overflows on a long digit run.
    scaleFactor = sanitiseScaleFactor (StateChunk::readNumber (file.getValue (keyScale, "1.0")));
    resizeRightCorner = file.getBoolValue (keyResizeCorner, true);

    // Any marks this sets are cleared just below, so the loaded size is not counted as a change.
    setWindowSize (width, height);

    // With the marks cleared and the loaded texts recorded, nothing just read counts as a change
    // on the next save.
    changedHere.fill (false);
    saveOutstanding = false;
    syncedTexts = currentKeyTexts();
}

std::array<juce::String, PluginSettingState::numKeys> PluginSettingState::currentKeyTexts() const
{
    // getWindowSize gives the default size while no width has been set, so that is what gets
    // written.
    const auto size = getWindowSize();

    // The scale factor is written sanitised, so a NaN kept by setScaleFactor is saved as 1.
    return {
        presetFolderValue.toString(),
        fxUnitFolder,
        waveshaperFolder,
        stepLfoFolder,
        mpeFolder,
        juce::var (openGlOn).toString(),
        juce::var (size.width).toString(),
        juce::var (size.height).toString(),
        juce::var ((double) sanitiseScaleFactor (scaleFactor)).toString(),
        juce::var (resizeRightCorner).toString(),
    };
}

void PluginSettingState::saveSettings()
{
    // Before loadSettings nothing is known about the file, so no save is attempted.
    if (! settingsLoaded)
        return;

    const auto texts = currentKeyTexts();

    // Until this save succeeds, the marks stay and a later save retries.
    saveOutstanding = true;

    const SettingsFileLock lock (SettingsFileLock::lockFileFor (locations.userFile));

    // Without the lock, saveOutstanding stays true, and a later save or the destructor tries
    // again.
    if (! lock.isLocked())
        return;

    // Merge into what the file holds now: another instance may have written
    // since this one read it.
    juce::PropertiesFile onDisk (locations.userFile, readOnlyOptions (storageOptions));
    auto merged = onDisk.getAllProperties();
    bool differs = false;

    for (size_t i = 0; i < numKeys; ++i)
    {
        const juce::String key (keyNames[i]);
        // A key is written when this instance marked it, when its text moved from what was last
        // synced, or when the file lacks it; e.g. another instance's new width stays on disk if
        // this one's width is unchanged since it loaded.
        const bool changed = changedHere[i] || texts[i] != syncedTexts[i] || ! merged.containsKey (key);

        // A key is set only if the file's value really differs, so an unchanged file is not
        // rewritten.
        if (changed && (! merged.containsKey (key) || merged[key] != texts[i]))
        {
            merged.set (key, texts[i]);
            differs = true;
        }
    }

    if (differs)
    {
        const auto text = SettingsFileWriter::propertiesToXmlText (merged);
        const juce::MemoryBlock contents (text.toRawUTF8(), text.getNumBytesAsUTF8());

        // A failed write keeps the marks and saveOutstanding for a later retry.
        if (! SettingsFileWriter::replaceContents (locations.userFile, contents))
            return;
    }

    changedHere.fill (false);
    syncedTexts = texts;
    saveOutstanding = false;
}

//==============================================================================
void PluginSettingState::choosePresetFolder()
{
    // The chooser opens at the parent of the current preset folder.
    const auto start = juce::File (presetFolderValue.toString()).getParentDirectory();

    folderChooser = std::make_unique<juce::FileChooser> ("Select Preset Folder of Dizerid azaz", start, juce::String(), true);

    // The callback can run after this object is destroyed; the weak reference then turns it into a
    // no-op.
    juce::WeakReference<PluginSettingState> self (this);

    folderChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                [self] (const juce::FileChooser& chooser)
                                {
                                    if (auto* state = self.get())
                                        state->handleChosenPresetFolder (chooser.getResult());
                                });
}

void PluginSettingState::handleChosenPresetFolder (const juce::File& folder)
{
    // A cancelled chooser gives an empty File, leaving the folder unchanged.
    if (folder == juce::File())
        return;

    presetFolderValue.setValue (folder.getFullPathName());
    markChanged (presetLocationKey);
    saveSettings();
}

void PluginSettingState::markPresetModified()
{
    auto name = presetNameValue.toString();

    // A name that already holds '*' is left alone, so repeated edits add only one star; an empty
    // name becomes "Preset*".
    if (name.containsChar ('*'))
        return;

    if (name.isEmpty())
        name = "Preset";

    presetNameValue.setValue (name + "*");
    presetInfoChanged();
}

juce::String PluginSettingState::boundedPresetName (const juce::String& name)
{
    // With a limit of 3, "Abcd*" is cut to "Abc" and gets its star back as "Abc*", so a marked
    // name can end one character over the limit.
    if (name.length() <= maxPresetNameLength)
        return name;

    auto cut = name.substring (0, maxPresetNameLength);

    if (name.endsWithChar ('*') && ! cut.containsChar ('*'))
        cut << '*';

    return cut;
}

bool PluginSettingState::presetNameMatchesPath (const juce::String& presetName, const juce::String& presetPath)
{
    // An empty or relative path cannot be checked, so any name counts as matching.
    if (presetPath.isEmpty() || ! juce::File::isAbsolutePath (presetPath))
        return true;

    // As setPresetName would have stored it.
    const auto fileName = Utf8Text::withReplacements (juce::File (presetPath).getFileNameWithoutExtension());

    // "A*" is preset A with changes made since it was loaded or saved.
    return presetName == fileName || (presetName.endsWithChar ('*') && presetName.dropLastCharacters (1) == fileName);
}

void PluginSettingState::hostStateApplied (const juce::String& appliedName)
{
    // A restored state whose name does not fit the last preset path sets saveNeedsNewName; nothing
    // here clears it.
    if (! presetNameMatchesPath (appliedName, lastPresetPath))
        saveNeedsNewName = true;
}

void PluginSettingState::setLastPresetPath (const juce::String& path)
{
    // Only notifies; the name is not checked against the new path here.
    lastPresetPath = path;
    presetInfoChanged();
}

void PluginSettingState::setPresetName (const juce::String& name)
{
    // A chosen file's or a host's name can hold bytes that are not text; the
    // state written with the name must read back, so they are replaced here.
    presetNameValue.setValue (Utf8Text::withReplacements (name));
    presetInfoChanged();
}

PluginSettingState::WindowSize PluginSettingState::getWindowSize() const noexcept
{
    // A width below 1 means no size has been set yet, and the default is given instead.
    return windowSize.width >= 1 ? windowSize : defaultWindowSize;
}

void PluginSettingState::setWindowSize (int width, int height) noexcept
{
    if (width != windowSize.width)
    {
        // Width and height are stored and marked together.
        windowSize = { width, height };
        markChanged (widthKey);
        markChanged (heightKey);
    }
}

void PluginSettingState::setScaleFactor (float factor)
{
    // NaN compares unequal to everything, so it always counts as a change.
    if (factor == scaleFactor)
        return;

    // Stored as given; currentKeyTexts limits it when writing, and the change is saved at once.
    scaleFactor = factor;
    markChanged (scaleKey);
    saveSettings();
}

void PluginSettingState::setResizeRightCorner (bool on)
{
    if (on == resizeRightCorner)
        return;

    // Like the scale factor, the switch is saved as soon as it changes.
    resizeRightCorner = on;
    markChanged (resizeCornerKey);
    saveSettings();
}
