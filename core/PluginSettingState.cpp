#include "core/PluginSettingState.h"

#include <cmath>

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

    const char* const applicationName = "Dizerid azaz";
    const char* const folderName = "Kestrune";

    juce::File absoluteFolderFromEnvironment (const char* variable)
    {
        const auto value = juce::SystemStats::getEnvironmentVariable (variable, {}).trim();

        if (value.isNotEmpty() && juce::File::isAbsolutePath (value))
            return juce::File (value);

        return {};
    }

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

    /** Serialises the read-modify-write of the settings file across the
        instances of this process and across processes. */
    juce::InterProcessLock& settingsFileLock()
    {
        static juce::InterProcessLock lock ("Kestrune_Dizerid_azaz_settings");
        return lock;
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

    if (configFolder == juce::File())
        configFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");

    l.userFile = configFolder.getChildFile (folderName).getChildFile (juce::String (applicationName) + ".ini");
   #else
    l.userFile = makeStorageOptions (false).getDefaultFile();
   #endif

    l.commonFile = makeStorageOptions (true).getDefaultFile();

    l.documentsFolder = absoluteFolderFromEnvironment ("XDG_DOCUMENTS_DIR");

    if (l.documentsFolder == juce::File())
        l.documentsFolder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

    return l;
}

SettingsLocations SettingsLocations::underFolder (const juce::File& root)
{
    SettingsLocations l;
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
    fxUnitFolder = documentsChild ("Kestrune/Zentavo_FxUnit");
    waveshaperFolder = documentsChild ("Audio/Presets/Kestrune/Korvid");
    stepLfoFolder = documentsChild ("Kestrune/Pramble");
    mpeFolder = documentsChild ("Kestrune/Tessaly");

    presetNameValue.setValue ("Preset");
    presetFolderValue.setValue (juce::String());
}

PluginSettingState::~PluginSettingState()
{
    folderChooser.reset();

    // The file's own delayed save would write the whole key set from memory
    // and could undo another instance's change; every change was already
    // written by saveSettings.
    if (userSettings != nullptr)
        userSettings->setNeedsToBeSaved (false);
}

juce::String PluginSettingState::documentsChild (const char* relativePath) const
{
    return locations.documentsFolder.getChildFile (relativePath).getFullPathName();
}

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
    storageOptions.processLock = &settingsFileLock();

    if (userSettings == nullptr)
    {
        auto commonOptions = makeStorageOptions (true);
        commonOptions.processLock = &settingsFileLock();
        commonSettings = std::make_unique<juce::PropertiesFile> (locations.commonFile, commonOptions);
        userSettings = std::make_unique<juce::PropertiesFile> (locations.userFile, storageOptions);
        userSettings->setFallbackPropertySet (commonSettings.get());
    }

    auto& file = *userSettings;

    presetFolderValue.setValue (file.getValue (keyPresetLocation, documentsChild ("Kestrune/Zentavo_free")));
    fxUnitFolder = file.getValue (keyFxUnit, fxUnitFolder);
    waveshaperFolder = file.getValue (keyWaveshaper, waveshaperFolder);
    stepLfoFolder = file.getValue (keyStepLfo, stepLfoFolder);
    mpeFolder = file.getValue (keyMpe, mpeFolder);
    openGlOn = file.getBoolValue (keyOpenGl, false);

    const auto width = file.getIntValue (keyWidth, defaultWindowSize.width);
    const auto height = file.getIntValue (keyHeight, defaultWindowSize.height);

    scaleFactor = sanitiseScaleFactor (file.getDoubleValue (keyScale, 1.0));
    resizeRightCorner = file.getBoolValue (keyResizeCorner, true);

    setWindowSize (width, height);

    syncedTexts.clear();

    for (auto& [key, text] : currentKeyTexts())
        syncedTexts[key] = text;
}

std::vector<std::pair<juce::String, juce::String>> PluginSettingState::currentKeyTexts() const
{
    const auto size = getWindowSize();

    return {
        { keyPresetLocation, presetFolderValue.toString() },
        { keyFxUnit, fxUnitFolder },
        { keyWaveshaper, waveshaperFolder },
        { keyStepLfo, stepLfoFolder },
        { keyMpe, mpeFolder },
        { keyOpenGl, juce::var (openGlOn).toString() },
        { keyWidth, juce::var (size.width).toString() },
        { keyHeight, juce::var (size.height).toString() },
        { keyScale, juce::var ((double) sanitiseScaleFactor (scaleFactor)).toString() },
        { keyResizeCorner, juce::var (resizeRightCorner).toString() },
    };
}

void PluginSettingState::saveSettings()
{
    if (userSettings == nullptr)
        return;

    const juce::InterProcessLock::ScopedLockType processLock (settingsFileLock());

    // Another instance may have written since this one read the file.
    if (locations.userFile.existsAsFile())
        userSettings->reload();

    for (auto& [key, text] : currentKeyTexts())
    {
        const auto synced = syncedTexts.find (key);
        const bool changedHere = synced == syncedTexts.end() || synced->second != text;

        if (changedHere || ! userSettings->containsKey (key))
            userSettings->setValue (key, text);

        syncedTexts[key] = text;
    }

    userSettings->saveIfNeeded();
}

//==============================================================================
void PluginSettingState::choosePresetFolder()
{
    const auto start = juce::File (presetFolderValue.toString()).getParentDirectory();

    folderChooser = std::make_unique<juce::FileChooser> ("Select Preset Folder of Dizerid azaz", start, juce::String(), true);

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
    if (folder == juce::File())
        return;

    presetFolderValue.setValue (folder.getFullPathName());
    saveSettings();
}

void PluginSettingState::markPresetModified()
{
    auto name = presetNameValue.toString();

    if (name.containsChar ('*'))
        return;

    if (name.isEmpty())
        name = "Preset";

    presetNameValue.setValue (name + "*");
}

PluginSettingState::WindowSize PluginSettingState::getWindowSize() const noexcept
{
    return windowSize.width >= 1 ? windowSize : defaultWindowSize;
}

void PluginSettingState::setWindowSize (int width, int height) noexcept
{
    if (width != windowSize.width)
        windowSize = { width, height };
}

void PluginSettingState::setScaleFactor (float factor)
{
    // NaN compares unequal to everything, so it always counts as a change.
    if (factor == scaleFactor)
        return;

    scaleFactor = factor;
    saveSettings();
}

void PluginSettingState::setResizeRightCorner (bool on)
{
    if (on == resizeRightCorner)
        return;

    resizeRightCorner = on;
    saveSettings();
}
