/*
 * Tests PluginSettingState against settings files kept in a temporary folder. It covers first-run
 * defaults and the common file as a fallback, when a change writes the user file and what it
 * writes, scale factor clamping and the window size rule. It also checks that saves from several
 * instances merge, and how a lock held by another process is handled. Read-only and symbolically
 * linked files are covered, as are the XDG-based locations. The setters used here save at once,
 * but only after loadSettings. A save that fails keeps its change pending until a later save or
 * until the instance is destroyed. LockHolderProcess takes the real lock in a child process.
 */
#include "core/PluginSettingState.h"
#include "core/SettingsFileLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    class SettingsFileTest : public ::testing::Test
    {
    protected:
        // The process id in the folder name keeps parallel test runs apart, and
        // getNonexistentChildFile avoids reusing a folder that already exists.
        juce::File rootFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getNonexistentChildFile ("zentavo-settings-" + juce::String ((int) getpid()), "");
        SettingsLocations locations;

        void SetUp() override
        {
            ASSERT_TRUE (rootFolder.createDirectory());
            // Every location is derived from the temporary root, so no test reads or writes the
            // real user settings.
            locations = SettingsLocations::underFolder (rootFolder);
        }

        void TearDown() override { rootFolder.deleteRecursively(); }

        // Construction alone is not enough: without loadSettings, saves write nothing, as
        // SaveBeforeLoadWritesNothing shows.
        std::unique_ptr<PluginSettingState> makeLoaded() const
        {
            auto s = std::make_unique<PluginSettingState> (locations);
            s->loadSettings();
            return s;
        }

        // Replaces the whole user file with a PROPERTIES element holding one VALUE child per pair,
        // the same shape readUserFile reads. It creates the parent folder first.
        void writeUserFile (std::initializer_list<std::pair<const char*, const char*>> keys) const
        {
            juce::XmlElement xml ("PROPERTIES");

            for (auto& [key, value] : keys)
            {
                auto* e = xml.createNewChildElement ("VALUE");
                e->setAttribute ("name", key);
                e->setAttribute ("val", value);
            }

            ASSERT_TRUE (locations.userFile.getParentDirectory().createDirectory());
            ASSERT_TRUE (xml.writeTo (locations.userFile));
        }

        // A missing or unparsable file gives an empty set, so a test can tell "no file" from "no
        // key" only by checking existence.
        juce::StringPairArray readUserFile() const
        {
            juce::StringPairArray result;

            if (auto xml = juce::parseXML (locations.userFile))
                for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
                    result.set (e->getStringAttribute ("name"), e->getStringAttribute ("val"));

            return result;
        }
    };
}

TEST_F (SettingsFileTest, FirstRunGivesDefaultsAndFirstChangeWritesAllTenKeys)
{
    auto s = makeLoaded();
    const auto docs = locations.documentsFolder;

    // Each default folder sits under the documents folder from the locations, not under the real
    // home.
    EXPECT_EQ (s->presetFolderValue.toString(), docs.getChildFile ("Kestrune/Zentavo_free").getFullPathName());
    EXPECT_EQ (s->fxUnitFolder, docs.getChildFile ("Kestrune/Zentavo_FxUnit").getFullPathName());
    EXPECT_EQ (s->waveshaperFolder, docs.getChildFile ("Audio/Presets/Kestrune/Korvid").getFullPathName());
    EXPECT_EQ (s->stepLfoFolder, docs.getChildFile ("Kestrune/Pramble").getFullPathName());
    EXPECT_EQ (s->mpeFolder, docs.getChildFile ("Kestrune/Tessaly").getFullPathName());
    EXPECT_EQ (s->getWindowSize(), (PluginSettingState::WindowSize { 1100, 670 }));
    EXPECT_DOUBLE_EQ (s->getScaleFactor(), 1.0);
    EXPECT_TRUE (s->getResizeRightCorner());
    EXPECT_FALSE (s->openGlOn);
    EXPECT_EQ (s->presetNameValue.toString(), "Preset");
    EXPECT_EQ (s->stateTag, "DIZERIDAZAZ");
    EXPECT_TRUE (s->restoreWindowOpen.load());
    EXPECT_FALSE (s->applyingState.load());
    // Loading alone never creates the user file.
    EXPECT_FALSE (locations.userFile.exists());

    // Same value: nothing is written.
    s->setScaleFactor (1.0f);
    EXPECT_FALSE (locations.userFile.exists());

    s->setScaleFactor (1.5f);
    ASSERT_TRUE (locations.userFile.existsAsFile());

    const auto keys = readUserFile();
    // The first write carries all ten keys, even though only the scale factor changed.
    EXPECT_EQ (keys.size(), 10);
    EXPECT_EQ (keys["presetLocation"], s->presetFolderValue.toString());
    EXPECT_EQ (keys["openglonoff"], "0");
    EXPECT_EQ (keys["window_width"], "1100");
    EXPECT_EQ (keys["window_height"], "670");
    EXPECT_DOUBLE_EQ (keys["window_scalefactor"].getDoubleValue(), 1.5);
    EXPECT_EQ (keys["resize_rightcorner"], "1");
}

TEST_F (SettingsFileTest, SaveBeforeLoadWritesNothing)
{
    PluginSettingState s (locations);
    s.setScaleFactor (2.0f);
    s.saveSettings();
    EXPECT_FALSE (locations.userFile.exists());
}

TEST_F (SettingsFileTest, ScaleFactorIsClampedAndNonFiniteGetsDefault)
{
    // Values are clamped to 0.4–8, and non-finite values become the default of 1. Text that is not
    // a number ends at the minimum, as zero would. An exponent overflowing to infinity gives 1,
    // while one underflowing to zero, or 0e400, gives 0.4.
    const std::pair<const char*, float> cases[] = {
        { "0.1", 0.4f }, { "12", 8.0f }, { "2.5", 2.5f }, { "nan", 1.0f }, { "inf", 1.0f }, { "-inf", 1.0f }, { "junk", 0.4f },
        // Exponents too long for an int: infinite (default) or zero (smallest).
        { "1e99999999999", 1.0f }, { "1e-99999999999", 0.4f }, { "0e400", 0.4f },
    };

    for (auto& [text, expected] : cases)
    {
        writeUserFile ({ { "window_scalefactor", text } });
        EXPECT_FLOAT_EQ ((float) makeLoaded()->getScaleFactor(), expected) << text;
    }

    // Written values are clamped too; the in-memory value is not.
    writeUserFile ({});
    auto s = makeLoaded();
    // Memory keeps 20, while the file gets the clamped value of 8.
    s->setScaleFactor (20.0f);
    EXPECT_FLOAT_EQ ((float) s->getScaleFactor(), 20.0f);
    EXPECT_DOUBLE_EQ (readUserFile()["window_scalefactor"].getDoubleValue(), 8.0);

    s->setScaleFactor (std::numeric_limits<float>::quiet_NaN());
    // A NaN in memory is written as the default of 1.
    EXPECT_DOUBLE_EQ (readUserFile()["window_scalefactor"].getDoubleValue(), 1.0);
}

TEST_F (SettingsFileTest, WindowSizeTakesBothNumbersOnlyWhenTheWidthChanges)
{
    auto s = makeLoaded();

    // The width equals the current 1100, so the whole call is ignored and the height of 900 is
    // dropped too.
    s->setWindowSize (1100, 900);
    EXPECT_EQ (s->getWindowSize(), (PluginSettingState::WindowSize { 1100, 670 }));

    // A new width takes both numbers.
    s->setWindowSize (1300, 800);
    EXPECT_EQ (s->getWindowSize(), (PluginSettingState::WindowSize { 1300, 800 }));

    // A width below 1 reads and writes as the default size.
    s->setWindowSize (0, 5);
    EXPECT_EQ (s->getWindowSize(), (PluginSettingState::WindowSize { 1100, 670 }));

    writeUserFile ({ { "window_width", "1200" }, { "window_height", "700" } });
    // A stored width that differs from 1100 brings its stored height with it.
    EXPECT_EQ (makeLoaded()->getWindowSize(), (PluginSettingState::WindowSize { 1200, 700 }));

    // The stored width equals the member's initial width: the height is not taken.
    writeUserFile ({ { "window_width", "1100" }, { "window_height", "700" } });
    EXPECT_EQ (makeLoaded()->getWindowSize(), (PluginSettingState::WindowSize { 1100, 670 }));
}

// The common file supplies presetLocation_mpe and openglonoff = 1. The user file overrides
// openglonoff with 0 and has no mpe key, so the mpe folder comes from the common file.
TEST_F (SettingsFileTest, KeysAreReadAndCommonFileIsTheFallback)
{
    {
        juce::XmlElement xml ("PROPERTIES");
        auto* e = xml.createNewChildElement ("VALUE");
        e->setAttribute ("name", "presetLocation_mpe");
        e->setAttribute ("val", "/common/mpe");
        auto* f = xml.createNewChildElement ("VALUE");
        f->setAttribute ("name", "openglonoff");
        f->setAttribute ("val", "1");
        ASSERT_TRUE (locations.commonFile.getParentDirectory().createDirectory());
        ASSERT_TRUE (xml.writeTo (locations.commonFile));
    }

    writeUserFile ({ { "presetLocation", "/user/presets" }, { "openglonoff", "0" }, { "resize_rightcorner", "0" } });

    auto s = makeLoaded();
    EXPECT_EQ (s->presetFolderValue.toString(), "/user/presets");
    EXPECT_EQ (s->mpeFolder, "/common/mpe");
    EXPECT_FALSE (s->openGlOn);
    EXPECT_FALSE (s->getResizeRightCorner());
}

TEST_F (SettingsFileTest, TwoInstancesSavingDifferentKeysKeepBoth)
{
    // Both instances load before either saves, so each holds a snapshot without the other's
    // change.
    auto a = makeLoaded();
    auto b = makeLoaded();

    a->setScaleFactor (2.0f);
    b->setResizeRightCorner (false);

    auto keys = readUserFile();
    EXPECT_DOUBLE_EQ (keys["window_scalefactor"].getDoubleValue(), 2.0);
    EXPECT_EQ (keys["resize_rightcorner"], "0");

    // A later save of the first instance keeps the second one's change.
    a->handleChosenPresetFolder (rootFolder.getChildFile ("mine"));
    keys = readUserFile();
    // The first instance's later save merges with the file on disk instead of writing its stale
    // snapshot, so the second instance's 0 survives.
    EXPECT_EQ (keys["resize_rightcorner"], "0");
    EXPECT_DOUBLE_EQ (keys["window_scalefactor"].getDoubleValue(), 2.0);
    EXPECT_EQ (keys["presetLocation"], rootFolder.getChildFile ("mine").getFullPathName());

    // A new instance sees all three.
    auto c = makeLoaded();
    EXPECT_FLOAT_EQ ((float) c->getScaleFactor(), 2.0f);
    EXPECT_FALSE (c->getResizeRightCorner());
    EXPECT_EQ (c->presetFolderValue.toString(), rootFolder.getChildFile ("mine").getFullPathName());
}

namespace
{
    /** Another process that holds the settings lock until released. */
    class LockHolderProcess
    {
    public:
        // The child opens or creates the lock file and takes an exclusive flock. It reports
        // success over the ready pipe, then blocks on the release pipe. The constructor returns
        // only after reading that report, so holding is true only while the lock is really held.
        explicit LockHolderProcess (const juce::File& lockFile)
        {
            lockFile.getParentDirectory().createDirectory();
            const std::string path = lockFile.getFullPathName().toStdString();

            int ready[2], release[2];

            // If a pipe cannot be made, pid stays −1 and holding stays false, so the test's ASSERT
            // fails and release does nothing.
            if (pipe (ready) != 0 || pipe (release) != 0)
                return;

            pid = fork();

            if (pid == 0)
            {
                // Only system calls here: the parent has other threads.
                const int fd = ::open (path.c_str(), O_RDWR | O_CREAT, 0600);
                // The report is 1 only when both the open and the flock succeeded.
                const char ok = (fd >= 0 && ::flock (fd, LOCK_EX) == 0) ? 1 : 0;
                [[maybe_unused]] auto w = ::write (ready[1], &ok, 1);
                char c;
                // Returns on the parent's byte or, once the parent's end is closed, on end of
                // file; either way the child then exits.
                [[maybe_unused]] auto r = ::read (release[0], &c, 1);
                // _exit skips exit handlers and stdio flushing inherited from the parent. The lock
                // goes when the process exits and its descriptor closes.
                _exit (0);
            }

            ::close (ready[1]);
            ::close (release[0]);
            // The parent has closed its copy of the ready write end, so if the child dies without
            // writing, the read below sees end of file instead of hanging.
            releaseFd = release[1];

            char ok = 0;
            holding = ::read (ready[0], &ok, 1) == 1 && ok == 1;
            ::close (ready[0]);
        }

        ~LockHolderProcess() { release(); }

        // Sends the release byte and then waits for the child to exit, so the lock is free before
        // release returns.
        void release()
        {
            if (pid <= 0)
                return;

            const char c = 1;
            [[maybe_unused]] auto w = ::write (releaseFd, &c, 1);
            ::close (releaseFd);
            ::waitpid (pid, nullptr, 0);
            // Resetting pid makes a second call, such as the one from the destructor, do nothing.
            pid = -1;
        }

        bool holding = false;

    private:
        pid_t pid = -1;
        int releaseFd = -1;
    };

    // Comparing inodes shows whether the file was replaced, for example by a rename, rather than
    // written in place.
    ino_t inodeOf (const juce::File& f)
    {
        struct stat info {};
        ::stat (f.getFullPathName().toRawUTF8(), &info);
        return info.st_ino;
    }

    mode_t modeOf (const juce::File& f)
    {
        struct stat info {};
        ::stat (f.getFullPathName().toRawUTF8(), &info);
        // Masking with 07777 keeps only the permission bits, dropping the file type bits.
        return info.st_mode & 07777;
    }
}

TEST_F (SettingsFileTest, LockHeldElsewhereDelaysOnlyByTheBoundedWaitAndTheSaveIsRetried)
{
    writeUserFile ({ { "window_scalefactor", "1.5" } });
    LockHolderProcess holder (SettingsFileLock::lockFileFor (locations.userFile));
    ASSERT_TRUE (holder.holding);

    // Creating an instance neither hangs nor misses the file's values. The
    // bound is loose on purpose: it tells a bounded wait from a hang.
    const auto start = std::chrono::steady_clock::now();
    auto s = makeLoaded();
    const auto waited = std::chrono::steady_clock::now() - start;
    // The default wait plus 1.5 s of slack.
    EXPECT_LT (waited, std::chrono::milliseconds (SettingsFileLock::defaultWaitMs + 1500));
    // Once the wait runs out, loading still reads the file, so the value of 1.5 is not lost.
    EXPECT_FLOAT_EQ ((float) s->getScaleFactor(), 1.5f);

    // A save that cannot have the lock writes nothing and keeps the change.
    s->setScaleFactor (2.0f);
    // The failed save wrote no key at all, not even the new one.
    EXPECT_FALSE (readUserFile().containsKey ("resize_rightcorner"));
    EXPECT_DOUBLE_EQ (readUserFile()["window_scalefactor"].getDoubleValue(), 1.5);
    EXPECT_TRUE (s->hasUnsavedChanges());

    holder.release();

    // The next save writes both changes.
    s->setResizeRightCorner (false);
    auto keys = readUserFile();
    EXPECT_DOUBLE_EQ (keys["window_scalefactor"].getDoubleValue(), 2.0);
    EXPECT_EQ (keys["resize_rightcorner"], "0");
    EXPECT_FALSE (s->hasUnsavedChanges());
}

TEST_F (SettingsFileTest, AChangeWhoseSaveFailedGoesOutWithTheInstanceAtTheLatest)
{
    auto s = makeLoaded();

    {
        LockHolderProcess holder (SettingsFileLock::lockFileFor (locations.userFile));
        ASSERT_TRUE (holder.holding);
        // The save fails under the lock, so the file is never created.
        s->setScaleFactor (3.0f);
        EXPECT_FALSE (locations.userFile.exists());
    }

    // Destroying the instance writes the change that failed, now that the lock is free.
    s.reset();
    EXPECT_DOUBLE_EQ (readUserFile()["window_scalefactor"].getDoubleValue(), 3.0);
}

TEST_F (SettingsFileTest, AFailedSaveFollowedByAGoodOneWritesTheChange)
{
    writeUserFile ({ { "window_scalefactor", "1.0" } });
    auto s = makeLoaded();

    // A read-only file makes the save fail without removing the pending change.
    ASSERT_TRUE (locations.userFile.setReadOnly (true));
    s->setScaleFactor (2.0f);
    EXPECT_DOUBLE_EQ (readUserFile()["window_scalefactor"].getDoubleValue(), 1.0);

    ASSERT_TRUE (locations.userFile.setReadOnly (false));
    // Once the file is writable again, this save writes both the earlier scale change and the new
    // one.
    s->setResizeRightCorner (false);

    const auto keys = readUserFile();
    EXPECT_DOUBLE_EQ (keys["window_scalefactor"].getDoubleValue(), 2.0);
    EXPECT_EQ (keys["resize_rightcorner"], "0");
}

TEST_F (SettingsFileTest, FolderChoiceMergeFollowsWhatEachInstanceLastChose)
{
    struct Step { char instance; const char* folder; float scale; };

    struct Case
    {
        const char* name;
        std::vector<Step> steps;   // folder nullptr: change the scale instead
        const char* expectedFolder;
    };

    // The file's folder is always the one chosen last by any instance. A scale save by an instance
    // whose own choice is older, or which never chose, leaves the newer choice in place. In the
    // fourth case, A never chose a folder, yet its scale save keeps B's "y" instead of A's
    // default.
    const Case cases[] = {
        { "the later choice wins",                  { { 'A', "x", 0 }, { 'B', "y", 0 } }, "y" },
        { "choosing the same folder again counts",  { { 'A', "x", 0 }, { 'B', "y", 0 }, { 'A', "x", 0 } }, "x" },
        { "a scale save keeps the other's folder",  { { 'A', "x", 0 }, { 'B', "y", 0 }, { 'A', nullptr, 2.0f } }, "y" },
        { "a scale save never reverts a folder",    { { 'B', "y", 0 }, { 'A', nullptr, 2.0f } }, "y" },
        { "both choose, one saves the scale later", { { 'A', "x", 0 }, { 'B', "y", 0 }, { 'B', nullptr, 3.0f }, { 'A', nullptr, 2.0f } }, "y" },
        { "choosing again after own scale save",    { { 'A', "x", 0 }, { 'A', nullptr, 2.0f }, { 'B', "y", 0 }, { 'A', "x", 0 } }, "x" },
    };

    for (auto& c : cases)
    {
        // Each case starts with no file.
        locations.userFile.deleteFile();
        auto a = makeLoaded();
        auto b = makeLoaded();

        for (auto& step : c.steps)
        {
            auto& s = step.instance == 'A' ? *a : *b;

            if (step.folder != nullptr)
                s.handleChosenPresetFolder (rootFolder.getChildFile (step.folder));
            else
                s.setScaleFactor (step.scale);
        }

        const auto expected = rootFolder.getChildFile (c.expectedFolder).getFullPathName();
        EXPECT_EQ (readUserFile()["presetLocation"], expected) << c.name;
        // A new instance must read the same merged folder back from the file.
        EXPECT_EQ (makeLoaded()->presetFolderValue.toString(), expected) << c.name;
    }
}

TEST_F (SettingsFileTest, ALinkedSettingsFileStaysALinkAndItsTargetIsWritten)
{
    // As dotfile managers set it up: the file is a relative link into another folder.
    const auto target = rootFolder.getChildFile ("dotfiles/zentavo.ini");
    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    ASSERT_TRUE (target.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES><VALUE name=\"window_scalefactor\" val=\"1.5\"/></PROPERTIES>\n"));
    ASSERT_TRUE (locations.userFile.getParentDirectory().createDirectory());
    ASSERT_EQ (::symlink ("../../dotfiles/zentavo.ini", locations.userFile.getFullPathName().toRawUTF8()), 0);
    // A mode other than the usual default shows whether writing through the link keeps the
    // target's permissions.
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0640), 0);

    auto s = makeLoaded();
    EXPECT_FLOAT_EQ ((float) s->getScaleFactor(), 1.5f);

    s->setScaleFactor (2.0f);
    s->setResizeRightCorner (false);

    // The save writes into the target; it does not replace the link with a regular file.
    EXPECT_TRUE (locations.userFile.isSymbolicLink());
    EXPECT_EQ (locations.userFile.getLinkedTarget(), target);
    EXPECT_EQ (modeOf (target), (mode_t) 0640);
    EXPECT_FALSE (s->hasUnsavedChanges());

    const auto keys = readUserFile();
    EXPECT_DOUBLE_EQ (keys["window_scalefactor"].getDoubleValue(), 2.0);
    EXPECT_EQ (keys["resize_rightcorner"], "0");

    // No leftovers beside the target or the link.
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, ".*.new*"), 0);
}

TEST_F (SettingsFileTest, AReadOnlySettingsFileIsLeftAlone)
{
    writeUserFile ({ { "window_scalefactor", "1.5" }, { "resize_rightcorner", "1" } });
    // Mode 0444 makes the file unwritable for its owner as well.
    ASSERT_EQ (::chmod (locations.userFile.getFullPathName().toRawUTF8(), 0444), 0);
    const auto before = locations.userFile.loadFileAsString();
    const auto inode = inodeOf (locations.userFile);

    auto s = makeLoaded();
    EXPECT_FLOAT_EQ ((float) s->getScaleFactor(), 1.5f);

    // Fails quietly: same file, same contents, same permissions; the value
    // stays in memory.
    s->setScaleFactor (2.0f);
    s->setResizeRightCorner (false);

    // The same inode shows the file was neither replaced by rename nor recreated.
    EXPECT_EQ (inodeOf (locations.userFile), inode);
    EXPECT_EQ (modeOf (locations.userFile), (mode_t) 0444);
    EXPECT_EQ (locations.userFile.loadFileAsString(), before);
    EXPECT_FLOAT_EQ ((float) s->getScaleFactor(), 2.0f);
    EXPECT_TRUE (s->hasUnsavedChanges());

    // Destruction retries the pending save, which fails again and leaves the file unchanged.
    s.reset();
    EXPECT_EQ (locations.userFile.loadFileAsString(), before);
}

TEST_F (SettingsFileTest, CancelledFolderChoiceChangesNothing)
{
    auto s = makeLoaded();
    const auto before = s->presetFolderValue.toString();

    // An empty File stands for a cancelled chooser: the folder stays the same and nothing is
    // saved.
    s->handleChosenPresetFolder (juce::File());
    EXPECT_EQ (s->presetFolderValue.toString(), before);
    EXPECT_FALSE (locations.userFile.exists());
}

TEST (PluginSettingState, MarkPresetModifiedAppendsOneStar)
{
    // A star is added only when the name holds no star anywhere, so "A*B" and "*" stay as they
    // are; an empty name comes out as "Preset*".
    const std::pair<const char*, const char*> cases[] = {
        { "Init", "Init*" }, { "Init*", "Init*" }, { "A*B", "A*B" }, { "", "Preset*" }, { "*", "*" },
    };

    // loadSettings is never called, so nothing is written and the folder is never created.
    PluginSettingState s (SettingsLocations::underFolder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                                                              .getChildFile ("zentavo-never-written")));

    for (auto& [before, after] : cases)
    {
        s.setPresetName (before);
        s.markPresetModified();
        EXPECT_EQ (s.presetNameValue.toString(), after) << before;
    }
}

TEST (PluginSettingState, EnvironmentLocationsFollowXdgVariables)
{
    // The current values are kept so they can be put back once the test ends.
    const auto home = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    const auto docs = juce::SystemStats::getEnvironmentVariable ("XDG_DOCUMENTS_DIR", {});

    setenv ("XDG_CONFIG_HOME", "/tmp/zentavo-xdg-config", 1);
    setenv ("XDG_DOCUMENTS_DIR", "/tmp/zentavo-xdg-docs", 1);
    auto l = SettingsLocations::fromEnvironment();
    // The user file is Kestrune/Dizerid azaz.ini under XDG_CONFIG_HOME, and the documents folder
    // is taken as given.
    EXPECT_EQ (l.userFile.getFullPathName(), "/tmp/zentavo-xdg-config/Kestrune/Dizerid azaz.ini");
    EXPECT_EQ (l.documentsFolder.getFullPathName(), "/tmp/zentavo-xdg-docs");

    // A relative value is not a valid XDG folder and is ignored.
    setenv ("XDG_CONFIG_HOME", "relative", 1);
    l = SettingsLocations::fromEnvironment();
    // With the relative value ignored, the file falls back to .config under the home folder.
    EXPECT_EQ (l.userFile, juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                               .getChildFile (".config/Kestrune/Dizerid azaz.ini"));

    // An empty saved value is restored by unsetting the variable.
    auto restore = [] (const char* name, const juce::String& value)
    {
        if (value.isEmpty())
            unsetenv (name);
        else
            setenv (name, value.toRawUTF8(), 1);
    };

    restore ("XDG_CONFIG_HOME", home);
    restore ("XDG_DOCUMENTS_DIR", docs);
}
