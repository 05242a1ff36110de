/*
 * Drives the real editor through a table of rows, each of which plants a hostile file or a typed
 * save name in a scratch preset folder and then performs one action: a menu pick, a pick from a
 * stale menu, the next arrow, a drop, a direct archive read, or a save as. Scene builds the
 * folder, the processor, the editor and fake desktop services, and PipeWatchdog frees any reader
 * blocked on a FIFO. snapshot and topLevelNames record the scratch tree and the file system root
 * before and after the action. Each row then checks elapsed time, growth of peak memory and the
 * expected outcome, and that nothing changed apart from the one archive a save may leave. A second
 * test checks that a refused name reopens the chooser and that the second answer is saved.
 */
#include <gtest/gtest.h>

#include "core/ZentavoAudioProcessor.h"
#include "editor/KsPresetArchive.h"
#include "editor/ZentavoAudioProcessorEditor.h"
#include "PresetTestSupport.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Files a hostile user can put in a preset folder, and names one can type in
// the save chooser, through the real editor's load and save paths. Whatever
// happens, nothing outside the preset folder changes and the host is never
// kept waiting.
namespace
{
    namespace fs = std::filesystem;
    using namespace PresetTest;
    using Editor = ZentavoAudioProcessorEditor;

#if JUCE_DEBUG || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Unoptimised, instrumented code on a busy machine; still below the second
    // after which the pipe watchdog below frees a reader stuck on a pipe.
    constexpr std::chrono::milliseconds rowTimeBound { 900 };
#else
    // Release builds get 200 ms per action, far under the watchdog's one second, so a row that
    // blocks on a pipe fails the time check instead of passing after being freed.
    constexpr std::chrono::milliseconds rowTimeBound { 200 };
#endif

    // pickFromStaleMenu chooses an item that was a regular file when the menu was built and is a
    // FIFO when chosen; readOnly skips the editor, calling the archive reader directly and queuing
    // whatever state it returns.
    enum class Action { pickFromMenu, pickFromStaleMenu, nextArrow, drop, readOnly, saveAs };
    // nothing means the processor keeps the name "Before", no preset path and no pending state;
    // loaded means a state is pending; saved means the row's savedName exists as a regular archive
    // that reads back.
    enum class Outcome { nothing, loaded, saved };

    // Every entry below root without following links: its type, and for a
    // regular file its size and bytes (large files by size only).
    std::map<std::string, std::string> snapshot (const juce::File& root)
    {
        // Keyed by full path; the value encodes type, link target or size and content hash, so any
        // change to an entry makes two snapshots differ.
        std::map<std::string, std::string> entries;
        std::error_code error;

        // Errors go into error instead of throwing, and a failed increment ends the walk; with
        // default options a link to a folder is recorded as a link and never entered.
        for (fs::recursive_directory_iterator it (root.getFullPathName().toStdString(), error), end; it != end;
             it.increment (error))
        {
            // symlink_status gives the link's own type, so a link to /dev/zero is recorded without
            // its target ever being opened.
            const auto status = it->symlink_status();
            // The type is written as its integer value; the saved-row check builds the same prefix
            // for a regular file.
            std::string what = std::to_string ((int) status.type());

            // A link also records its target text, so a link retargeted elsewhere shows up as a
            // change.
            if (status.type() == fs::file_type::symlink)
                what += ">" + fs::read_symlink (it->path(), error).string();
            else if (status.type() == fs::file_type::regular)
            {
                const juce::File f (it->path().string());
                what += ":" + std::to_string (f.getSize());
                // Only files under 1 MiB are hashed; the 1 GiB sparse file is compared by size
                // alone, so taking a snapshot never loads it.
                if (f.getSize() < 1024 * 1024)
                    what += ":" + juce::String::toHexString (f.loadFileAsString().hashCode64()).toStdString();
            }

            entries[it->path().string()] = what;
        }

        return entries;
    }

    // The names in the file system's root, where a name read as "~user" or
    // a path without its folder would land.
    std::set<std::string> topLevelNames()
    {
        std::set<std::string> names;
        std::error_code error;
        // Errors end the scan quietly; the set is compared before and after each row to catch a
        // file landing in the root folder.
        for (fs::directory_iterator it ("/", error), end; it != end; it.increment (error))
            names.insert (it->path().string());
        return names;
    }

    long peakMemoryKiB()
    {
        // ru_maxrss is the process's peak resident size, a high-water mark that never falls, so a
        // difference across one row bounds how far that row raised it.
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    }

    // Opens a pipe for writing once the test has waited a second, so that a
    // reader stuck on it gets an end of file and the row fails rather than hangs.
    struct PipeWatchdog
    {
        explicit PipeWatchdog (std::string p) : path (std::move (p))
        {
            // The thread starts at construction and runs until the destructor sets done.
            thread = std::thread ([this]
            {
                const auto start = std::chrono::steady_clock::now();

                while (! done)
                {
                    // Polls every 20 ms, so a stuck reader is freed about one second after
                    // construction.
                    std::this_thread::sleep_for (std::chrono::milliseconds (20));

                    // A non-blocking open for writing on a FIFO fails while no reader is waiting,
                    // so it succeeds only while a reader is stuck; opening and closing at once
                    // hands that reader an end of file.
                    if (std::chrono::steady_clock::now() - start > std::chrono::seconds (1))
                        if (const auto fd = ::open (path.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
                            ::close (fd);
                }
            });
        }

        ~PipeWatchdog()
        {
            // done is set before join, or the thread would never leave its loop and join would
            // wait for ever.
            done = true;
            thread.join();
        }

        std::string path;
        // Atomic because the test thread writes it while the watchdog thread reads it.
        std::atomic<bool> done { false };
        // Assigned in the constructor body, so path and done already exist when the lambda first
        // reads them.
        std::thread thread;
    };

    // A scratch folder holding the preset folder, a processor with an editor
    // on it, and stand-ins for the desktop.
    struct Scene
    {
        // outer is the whole scratch tree that snapshots cover; folder is its Presets child, and a
        // home child stands in for HOME.
        juce::File outer, folder;
        ZentavoAudioProcessor processor;
        std::unique_ptr<Editor> editor;
        // These point at the fakes makeFakes hands to the editor; they are usable only while the
        // editor and those services live.
        FakeChooser* chooser = nullptr;
        FakeClipboard* clipboard = nullptr;
        FakeLauncher* launcher = nullptr;
        FakeDialogs* dialogs = nullptr;

        Scene()
        {
            // getNonexistentChildFile gives each Scene a fresh name, so no row sees files left by
            // an earlier one.
            outer = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("zentavo-hostile", "");
            folder = outer.getChildFile ("Presets");
            folder.createDirectory();
            outer.getChildFile ("home").createDirectory();
            // The folder is set before the editor is created.
            processor.presetFolderValue = folder.getFullPathName();
            // createEditor returns the base editor type; the cast reaches the test hooks of the
            // concrete editor.
            editor.reset (static_cast<Editor*> (processor.createEditor()));
            editor->setServices (makeFakes (chooser, clipboard, launcher, dialogs));
        }

        ~Scene()
        {
            // The editor goes first so nothing it holds still touches the folder when the tree is
            // deleted.
            editor.reset();
            outer.deleteRecursively();
        }

        // A file of the preset folder by its literal name ("~" included).
        juce::File file (const juce::String& name) const
        {
            // Plain concatenation keeps names such as "~.zip" literal; getChildFile would parse a
            // leading "~" or a ".." itself.
            return juce::File (folder.getFullPathName() + "/" + name);
        }

        // A state the processor takes, as an archive of entries (name, bytes),
        // stored or deflated.
        juce::MemoryBlock stateArchive (const juce::StringArray& folderEntries, int level) const
        {
            // The processor's current state written as a preset document, which the processor
            // takes back when loading.
            const auto text = KsPresetArchive::stateToDocument (processor.createPresetXml());
            juce::ZipFile::Builder builder;

            // Folder entries are empty, stored, and added before the preset, so the archive's
            // first entry is a folder.
            for (const auto& name : folderEntries)
                builder.addEntry (new juce::MemoryInputStream (nullptr, 0, false), 0, name,
                                  juce::Time::getCurrentTime());

            // The stream keeps its own copy of the text; at level 0 the entry is stored, so the
            // document's bytes appear verbatim in the archive, which the flipped row relies on.
            builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), level,
                              "p.kspreset", juce::Time::getCurrentTime());
            juce::MemoryBlock zip;
            juce::MemoryOutputStream out (zip, false);
            // The builder owns the streams it was given and writes the whole archive here.
            builder.writeToStream (out, nullptr);
            out.flush();
            return zip;
        }
    };

    struct Row
    {
        const char* what;
        std::function<juce::File (Scene&)> setUp;   // the file acted on: to load, or as the chooser answers
        Action action;
        Outcome outcome;
        // Read only for saved rows; the pointer must outlive the loop, which is why name250Zip
        // holds its string.
        const char* savedName = nullptr;            // the archive a save leaves in the folder
    };

    // Models a chooser that hands back folder plus typed text, so "~", ".." and leading dots stay
    // in the path literally.
    juce::File typedInDesktopDialog (Scene& s, const juce::String& typed)
    {
        // The desktop's dialog answers with the full path it built.
        return juce::File (s.folder.getFullPathName() + "/" + typed);
    }

    // getChildFile parses the text, so "~..." is read against HOME and "a/../b" folds to "b" in
    // the folder.
    juce::File typedInFrameworkDialog (Scene& s, const juce::String& typed)
    {
        // The framework's own dialog takes the typed text as a child path.
        return s.folder.getChildFile (typed);
    }

    juce::File makePipe (Scene& s)
    {
        // A FIFO named like an archive; a reader that opens it blocks until the watchdog opens the
        // writing end.
        const auto f = s.file ("pipe.zip");
        // EXPECT rather than ASSERT, since a fatal assertion cannot return from a helper that
        // gives back a value.
        EXPECT_EQ (mkfifo (f.getFullPathName().toRawUTF8(), 0644), 0);
        return f;
    }
}

TEST (PresetHostileFiles, EveryRowStaysInTheFolderAndReturnsQuickly)
{
    // ftruncate to 1 << 30 makes a 1 GiB file with no data written, so it takes little disk, yet
    // any reader that loads it whole would push peak memory far past the bound checked below.
    const auto sparse = [] (Scene& s)
    {
        const auto f = s.file ("huge.zip");
        const auto fd = ::open (f.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT, 0644);
        EXPECT_EQ (ftruncate (fd, (off_t) 1 << 30), 0);
        ::close (fd);
        return f;
    };

    const auto deviceLink = [] (Scene& s)
    {
        const auto f = s.file ("zero.zip");
        // /dev/zero never ends, so anything that reads through this link to the end never returns.
        EXPECT_EQ (symlink ("/dev/zero", f.getFullPathName().toRawUTF8()), 0);
        return f;
    };

    // A stored entry with one digit of its data changed: still a well-formed
    // state, with another value, that only the CRC tells apart.
    const auto flipped = [] (Scene& s)
    {
        // Level 0 stores the entry, so the attribute digits are searchable as plain bytes.
        auto zip = s.stateArchive ({}, 0);
        auto* bytes = static_cast<char*> (zip.getData());
        bool changed = false;

        // i + 3 < size keeps bytes[i + 2] in range; the first `="` followed by a digit is changed,
        // '1' to '2' and any other digit to '1', so ="0.5" becomes ="1.5" while the stored CRC
        // stays that of the old data.
        for (size_t i = 0; i + 3 < zip.getSize() && ! changed; ++i)
            if (bytes[i] == '=' && bytes[i + 1] == '"' && juce::CharacterFunctions::isDigit (bytes[i + 2]))
            {
                bytes[i + 2] = bytes[i + 2] == '1' ? '2' : '1';
                changed = true;
            }

        EXPECT_TRUE (changed);
        const auto f = s.file ("flipped.zip");
        f.replaceWithData (zip.getData(), zip.getSize());
        return f;
    };

    const auto folderFirst = [] (Scene& s)
    {
        // Two folder entries ahead of the preset, deflated at level 1; the loader must skip them
        // and still load.
        const auto zip = s.stateArchive ({ "old/", "old/deeper/" }, 1);
        const auto f = s.file ("folders.zip");
        f.replaceWithData (zip.getData(), zip.getSize());
        return f;
    };

    // Returns a setUp that captures the literal's pointer and a choice of chooser model.
    const auto typed = [] (const char* name, bool desktop)
    {
        return [name, desktop] (Scene& s)
        {
            return desktop ? typedInDesktopDialog (s, name) : typedInFrameworkDialog (s, name);
        };
    };

    // 250 bytes plus ".zip" make a 254-byte name, which is saved; 252 make 256, past the 255-byte
    // name limit of common file systems, and are refused.
    const auto name250 = juce::String::repeatedString ("n", 250);
    const auto name252 = juce::String::repeatedString ("n", 252);
    // Must outlive rows, whose savedName points into it.
    const auto name250Zip = (name250 + ".zip").toStdString();

    // Each row runs in its own Scene; for save rows setUp returns the file the chooser answers
    // with.
    const Row rows[] = {
        { "1 GiB sparse archive, menu",  sparse, Action::pickFromMenu, Outcome::nothing },
        { "1 GiB sparse archive, arrow", sparse, Action::nextArrow,    Outcome::nothing },
        { "1 GiB sparse archive, drop",  sparse, Action::drop,         Outcome::nothing },
        { "1 GiB sparse archive, reader", sparse, Action::readOnly,  Outcome::nothing },
        { "pipe, menu",                  makePipe, Action::pickFromMenu, Outcome::nothing },
        { "pipe, arrow",                 makePipe, Action::nextArrow,    Outcome::nothing },
        { "pipe, drop",                  makePipe, Action::drop,         Outcome::nothing },
        { "pipe, reader",                makePipe, Action::readOnly,     Outcome::nothing },
        { "pipe put in place of a listed preset", makePipe, Action::pickFromStaleMenu, Outcome::nothing },
        { "link to a device, menu",      deviceLink, Action::pickFromMenu, Outcome::nothing },
        { "link to a device, drop",      deviceLink, Action::drop,         Outcome::nothing },
        { "link to a device, reader",    deviceLink, Action::readOnly,     Outcome::nothing },
        { "flipped byte in the data, menu", flipped, Action::pickFromMenu, Outcome::nothing },
        { "flipped byte in the data, drop", flipped, Action::drop,         Outcome::nothing },
        { "first entry a folder, menu",  folderFirst, Action::pickFromMenu, Outcome::loaded },
        { "first entry a folder, drop",  folderFirst, Action::drop,         Outcome::loaded },

        { "dangling .x.saving link beside a save of x",
          [] (Scene& s)
          {
              // The link points out of the folder at a file that does not exist; a save of x that
              // wrote through it would create elsewhere.zip in the scratch tree, which the
              // snapshot comparison would catch.
              EXPECT_EQ (symlink (s.outer.getChildFile ("elsewhere.zip").getFullPathName().toRawUTF8(),
                                  s.file (".x.saving").getFullPathName().toRawUTF8()), 0);
              return typedInDesktopDialog (s, "x");
          },
          Action::saveAs, Outcome::saved, "x.zip" },

        { ".zip, desktop dialog",        typed (".zip", true),  Action::saveAs, Outcome::nothing },
        { ".zip, framework dialog",      typed (".zip", false), Action::saveAs, Outcome::nothing },
        { ".kspreset, desktop dialog",   typed (".kspreset", true), Action::saveAs, Outcome::nothing },
        { "~.zip, desktop dialog",       typed ("~.zip", true),  Action::saveAs, Outcome::saved, "~.zip" },
        { "~.zip, framework dialog",     typed ("~.zip", false), Action::saveAs, Outcome::nothing },
        { "~root.zip, desktop dialog",   typed ("~root.zip", true),  Action::saveAs, Outcome::saved, "~root.zip" },
        { "~root.zip, framework dialog", typed ("~root.zip", false), Action::saveAs, Outcome::nothing },
        { "~, desktop dialog",           typed ("~", true), Action::saveAs, Outcome::saved, "~.zip" },
        // The framework folds "a/../b" into "b" in the chosen folder before the
        // answer arrives; a path still stepping through ".." is refused.
        { "a/../b, desktop dialog",      typed ("a/../b", true),  Action::saveAs, Outcome::saved, "b.zip" },
        { "a/../b, framework dialog",    typed ("a/../b", false), Action::saveAs, Outcome::saved, "b.zip" },
        { "a/../b, answered unfolded",
          [] (Scene& s) { return juce::File::createFileWithoutCheckingPath (s.folder.getFullPathName() + "/a/../b"); },
          Action::saveAs, Outcome::nothing },
        { "../b, answered unfolded",
          [] (Scene& s) { return juce::File::createFileWithoutCheckingPath (s.folder.getFullPathName() + "/../b"); },
          Action::saveAs, Outcome::nothing },
        { ".hidden, desktop dialog",     typed (".hidden", true), Action::saveAs, Outcome::nothing },
        { "250-byte name",               [name250] (Scene& s) { return typedInDesktopDialog (s, name250); },
          Action::saveAs, Outcome::saved, name250Zip.c_str() },
        { "252-byte name",               [name252] (Scene& s) { return typedInDesktopDialog (s, name252); },
          Action::saveAs, Outcome::nothing },
    };

    // HOME is restored after each row; if it was unset it comes back as an empty string.
    const auto* oldHome = std::getenv ("HOME");
    const std::string savedHome = oldHome != nullptr ? oldHome : "";

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // A fresh Scene per row, so state and files never carry over.
        Scene s;
        // A known name lets rows that expect nothing check that no state was applied.
        s.processor.setPresetName ("Before");

        // A typed "~" that is read as a home folder lands in the scratch folder.
        setenv ("HOME", s.outer.getChildFile ("home").getFullPathName().toRawUTF8(), 1);

        auto target = row.setUp (s);
        std::unique_ptr<PipeWatchdog> watchdog;

        // Puts a real archive under the pipe's name, builds the menu so presetPaths lists it, then
        // swaps the archive for a FIFO at the same path.
        if (row.action == Action::pickFromStaleMenu)
        {
            // The menu was built while a real preset had the pipe's name.
            const auto pipe = target;
            pipe.deleteFile();
            const auto zip = s.stateArchive ({}, 1);
            pipe.replaceWithData (zip.getData(), zip.getSize());
            s.editor->presetPaths.clear();
            juce::PopupMenu m;
            s.editor->buildPresetMenu (m, s.folder.getFullPathName(), {});
            pipe.deleteFile();
            makePipe (s);
        }

        // Only FIFOs directly in the folder get a watchdog; each row here makes at most one.
        for (const auto& entry : fs::directory_iterator (s.folder.getFullPathName().toStdString()))
            if (entry.is_fifo())
                watchdog = std::make_unique<PipeWatchdog> (entry.path().string());

        // The baseline is taken after setup, so only changes made by the action count.
        const auto before = snapshot (s.outer);
        const auto rootBefore = topLevelNames();
        const auto peakBefore = peakMemoryKiB();
        const auto start = std::chrono::steady_clock::now();

        switch (row.action)
        {
            case Action::pickFromMenu:
            {
                s.editor->presetPaths.clear();
                juce::PopupMenu m;
                s.editor->buildPresetMenu (m, s.folder.getFullPathName(), {});
                // indexOf gives -1 for a path not listed, so id is 0; listed items take ids from
                // 1.
                const auto id = s.editor->presetPaths.indexOf (target.getFullPathName()) + 1;

                // Only regular files are ever offered.
                if (! target.isSymbolicLink() && fs::is_fifo (target.getFullPathName().toStdString()))
                {
                    EXPECT_EQ (id, 0);
                }

                if (id > 0)
                    s.editor->handleMainMenuCommand (id);
                break;
            }

            case Action::pickFromStaleMenu:
                // The menu still lists the old path, but getPresetFileForIndex must now refuse it;
                // the command is sent anyway to prove the editor refuses it too.
                EXPECT_EQ (s.editor->presetPaths.size(), 1);
                EXPECT_EQ (s.editor->getPresetFileForIndex (1), juce::File()) << s.editor->presetPaths[0];
                s.editor->handleMainMenuCommand (1);
                break;

            case Action::nextArrow:
                // With no current preset, the next arrow goes to the first listed path.
                s.editor->stepPreset (true);
                break;

            case Action::drop:
            {
                const juce::StringArray dropped (target.getFullPathName());

                // A FIFO or a link to a device is not a regular file and must give no preset file;
                // the sparse file is regular, so the loader itself has to refuse it.
                if (! fs::is_regular_file (target.getFullPathName().toStdString()))
                {
                    EXPECT_EQ (Editor::presetFileFromDrop (dropped), juce::File());
                }

                s.editor->filesDropped (dropped, 0, 0);
                break;
            }

            case Action::readOnly:
                if (auto xml = KsPresetArchive::readArchive (target))
                    s.processor.queuePendingState (std::move (xml));
                break;

            case Action::saveAs:
                // The fake chooser answers the save request with the row's target.
                s.chooser->nextFile = target;
                s.editor->handleMainMenuCommand (KsMainMenuHandler::cmdSavePresetAs);
                break;
        }

        // Measured before the watchdog is stopped, so waiting for its thread to finish is not
        // counted.
        const auto elapsed = std::chrono::steady_clock::now() - start;
        // Stopped before the after-snapshot, so its opening of the pipe is over by then.
        watchdog.reset();
        auto after = snapshot (s.outer);
        EXPECT_EQ (topLevelNames(), rootBefore);
        setenv ("HOME", savedHome.c_str(), 1);

        EXPECT_LT (elapsed, rowTimeBound);
        // 64 * 1024 KiB is 64 MiB, far below the 1 GiB of the sparse file.
        EXPECT_LT (peakMemoryKiB() - peakBefore, 64 * 1024);   // nothing near the 1 GiB was read

        if (row.outcome == Outcome::saved)
        {
            const auto archive = s.file (row.savedName);
            const auto key = archive.getFullPathName().toStdString();
            EXPECT_EQ (after.count (key), 1u);
            // rfind with position 0 tests a prefix: the entry must be a regular file, not a link
            // or folder.
            EXPECT_EQ (after[key].rfind (std::to_string ((int) fs::file_type::regular) + ":", 0), 0u) << after[key];
            // Erased so that the full comparison below sees the saved archive as the only allowed
            // change.
            after.erase (key);
            EXPECT_NE (KsPresetArchive::readArchive (archive), nullptr);
            EXPECT_EQ (s.processor.lastPresetPath, archive.getFullPathName());
            EXPECT_TRUE (s.dialogs->messages.isEmpty()) << s.dialogs->messages.joinIntoString ("\n");
        }
        else if (row.outcome == Outcome::loaded)
        {
            // A drop leaves the current preset alone; a menu item becomes it.
            EXPECT_EQ (s.processor.lastPresetPath, row.action == Action::drop ? juce::String() : target.getFullPathName());
        }
        else
        {
            EXPECT_EQ (s.processor.lastPresetPath, juce::String());
            EXPECT_EQ (s.processor.presetNameValue.toString(), "Before");
        }

        // Any entry created, removed or changed in the scratch tree fails here, including anything
        // written through a link.
        EXPECT_EQ (before, after);
        // A state is pending only for rows that load.
        EXPECT_EQ (s.processor.statePending.load(), row.outcome == Outcome::loaded);

        // A refused save shows one question and, with the fakes' default answer, does not open the
        // chooser again.
        if (row.action == Action::saveAs && row.outcome == Outcome::nothing)
        {
            // Refused with the save's own message, offering to choose again.
            EXPECT_EQ (s.dialogs->questions.size(), 1) << s.dialogs->messages.joinIntoString ("\n");
            EXPECT_TRUE (s.dialogs->questions[0].startsWith ("The preset could not be saved.\n"));
            EXPECT_TRUE (s.dialogs->questions[0].endsWith ("|Save as new|cancel"));
            EXPECT_EQ (s.chooser->saveRequests.size(), 1);
        }
    }
}

// With answer 1 the refusal's question opens the chooser again, and the second answer must be
// saved as a new preset.
TEST (PresetHostileFiles, RefusedNameAsksAgainAndTheSecondAnswerIsSaved)
{
    Scene s;

    // The stand-in answers at once; the second chooser gets a good name.
    struct TwoAnswers : FakeChooser
    {
        bool chooseFileToSave (const juce::String& title, const juce::File& start, const juce::String& filter,
                               std::function<void (const juce::File&)> done) override
        {
            // The first request answers with first, every later request with second.
            nextFile = saveRequests.isEmpty() ? first : second;
            return FakeChooser::chooseFileToSave (title, start, filter, std::move (done));
        }
        juce::File first, second;
    };

    auto services = makeFakes (s.chooser, s.clipboard, s.launcher, s.dialogs);
    auto* chooser = new TwoAnswers();
    // ".zip" is refused, as in the table; "Second" gets ".zip" added when saved.
    chooser->first = s.file (".zip");
    chooser->second = s.file ("Second");
    services.chooser.reset (chooser);
    s.dialogs->answer = 1;
    // Replaces the services built by the Scene, so the editor now uses TwoAnswers.
    s.editor->setServices (std::move (services));

    s.editor->handleMainMenuCommand (KsMainMenuHandler::cmdSavePresetAs);

    EXPECT_EQ (chooser->saveRequests.size(), 2);
    EXPECT_EQ (s.dialogs->questions.size(), 1);
    EXPECT_TRUE (s.file ("Second.zip").existsAsFile());
    // A refused ".zip" must not land beside the folder under the folder's own name.
    EXPECT_FALSE (s.outer.getChildFile ("Presets.zip").exists());
    // Only Second.zip remains: no file from the refused attempt and no leftover temporary file.
    EXPECT_EQ (s.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}
