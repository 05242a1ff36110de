#pragma once

#include <juce_core/juce_core.h>

/** An exclusive lock on a small file beside the settings file, shared by
    every instance of every process of one user. It is taken with a bounded
    wait, so a stuck or slow holder delays a caller by at most that wait, and
    it is released when the object goes (or when its holder process dies). */
class SettingsFileLock
{
public:
    /** The wait that instance creation and saving accept. */
    static constexpr int defaultWaitMs = 300;

    /** Tries to take the lock on `lockFile` for up to `waitMs` milliseconds;
        creates the file (and its folder) when missing. */
    SettingsFileLock (const juce::File& lockFile, int waitMs = defaultWaitMs);
    ~SettingsFileLock();

    bool isLocked() const noexcept { return handle >= 0; }

    /** The lock file that guards `settingsFile`. */
    static juce::File lockFileFor (const juce::File& settingsFile);

private:
    int handle = -1;

    JUCE_DECLARE_NON_COPYABLE (SettingsFileLock)
};
