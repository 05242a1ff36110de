#include "core/SettingsFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

// flock() belongs to the open file description, not to the process: two
// instances in one process exclude each other just like two processes, and
// closing one handle never drops a lock another instance holds.

SettingsFileLock::SettingsFileLock (const juce::File& lockFile, int waitMs)
{
    if (lockFile == juce::File() || ! lockFile.getParentDirectory().createDirectory())
        return;

    const int fd = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);

    if (fd < 0)
        return;

    const auto deadline = juce::Time::getMillisecondCounterHiRes() + juce::jmax (0, waitMs);

    for (;;)
    {
        if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
        {
            handle = fd;
            return;
        }

        if ((errno != EWOULDBLOCK && errno != EINTR) || juce::Time::getMillisecondCounterHiRes() >= deadline)
            break;

        juce::Thread::sleep (5);
    }

    ::close (fd);
}

SettingsFileLock::~SettingsFileLock()
{
    if (handle >= 0)
    {
        ::flock (handle, LOCK_UN);
        ::close (handle);
    }
}

juce::File SettingsFileLock::lockFileFor (const juce::File& settingsFile)
{
    if (settingsFile == juce::File())
        return {};

    return settingsFile.getSiblingFile (settingsFile.getFileName() + ".lock");
}
