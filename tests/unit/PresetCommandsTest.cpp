/*
 * Unit tests for the preset and main-menu commands of KsMainMenuHandler, driven through a small
 * editor that records its hook calls and uses the fake chooser, clipboard, launcher and dialog
 * services from PresetTestSupport. Each fixture test gets a fresh temporary preset folder, a
 * processor pointed at it and a TestEditor built on that processor. Loads only queue a state, so
 * tests call applyQueued to apply it before reading parameters. Saves are checked on disk through
 * the archive files, their single entry and their XML, and load safety is checked against broken
 * archives. The last two tests lay out refused-save messages to check that quoted names stay on
 * the line of their words, once through ksLayoutDialogText and once in a real alert window on a
 * display.
 */
#include <gtest/gtest.h>

#include "core/ZentavoAudioProcessor.h"
#include "editor/KsMainMenuHandler.h"
#include "editor/KsPresetArchive.h"
#include "lookandfeel/KsDefaultLookHolder.h"
#include "MessagePump.h"
#include "PresetTestSupport.h"

#include <csignal>
#include <sys/resource.h>

// The preset and menu commands with stand-ins for the desktop.
namespace
{
    using namespace PresetTest;

    // An editor in miniature: a component with the handler as a base, whose
    // hooks record what the real editor would do.
    struct TestEditor : juce::Component, KsMainMenuHandler
    {
        // The component passes itself as the handler's owner, so the handler's editor hooks land
        // on the overrides below.
        explicit TestEditor (ZentavoAudioProcessor& p) : KsMainMenuHandler (p, *this)
        {
            // The fakes are stored in the four pointer fields so tests can script the next chosen
            // file, folder or answer and read back what was requested.
            setServices (makeFakes (chooser, clipboard, launcher, dialogs));
            // The base size of 950 by 390; the window-size test expects the reset command to
            // return to exactly these bounds.
            setSize (950, 390);
        }

        // Adds a local busy flag on top of the base guard: once a load starts, every later call
        // fails until a test clears busy, which is how the tests mimic a load still running.
        bool beginGuardedPresetLoad() override
        {
            if (busy || ! KsMainMenuHandler::beginGuardedPresetLoad())
                return false;
            busy = true;
            return true;
        }
        // Counted on every paste command, including pastes whose clipboard text is refused, as the
        // clipboard test's count of 4 shows.
        void pasteHandled() override                 { ++pastes; }
        void resetProcessOrder() override           { ++orderResets; }
        void showAbout() override                   { ++abouts; }
        // Records each requested state in order, so toggling twice can be checked as the pair
        // {!corner, corner}.
        void setCornerResizerEnabled (bool on) override { cornerCalls.push_back (on); }
        void resized() override                     { ++layouts; }

        FakeChooser* chooser;
        FakeClipboard* clipboard;
        FakeLauncher* launcher;
        FakeDialogs* dialogs;
        bool busy = false;
        int pastes = 0, orderResets = 0, abouts = 0, layouts = 0;
        std::vector<bool> cornerCalls;
    };

    // Parameter index that the tests set and read back to tell one saved or loaded state from
    // another.
    constexpr int ampVolRow = 43;

    class PresetCommands : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A new, unused folder under the temp directory for each test, so the file counts in
            // one test never include archives left by another.
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("zentavo-cmd", "");
            folder.createDirectory();
            processor = std::make_unique<ZentavoAudioProcessor>();
            processor->presetFolderValue = folder.getFullPathName();
            editor = std::make_unique<TestEditor> (*processor);
        }

        void TearDown() override
        {
            // The editor is built on the processor, so it is destroyed first, and the folder goes
            // last together with every archive written into it.
            editor.reset();
            processor.reset();
            folder.deleteRecursively();
        }

        // Runs a queued state's apply as the message thread would.
        void applyQueued()
        {
            processor->timerCallback (6);
            processor->timerCallback (7);
            processor->timerCallback (8);
        }

        juce::String name() const { return processor->presetNameValue.toString(); }

        // Returns the archive the handler writes for a chosen name, worked out the same way the
        // save does; for "My Preset" that is "My Preset.zip" in the folder.
        juce::File saveAs (const juce::String& chosenName)
        {
            editor->chooser->nextFile = folder.getChildFile (chosenName);
            editor->handleMainMenuCommand (KsMainMenuHandler::cmdSavePresetAs);
            return KsPresetArchive::targetForChosenFile (editor->chooser->nextFile).archive;
        }

        // Building the menu fills presetPaths, and a menu item's id is its path index plus one; a
        // file missing from the menu gives indexOf -1, so id 0, which the assertion rejects.
        void loadItemNamed (const juce::String& file)
        {
            editor->presetPaths.clear();
            juce::PopupMenu m;
            editor->buildPresetMenu (m, folder.getFullPathName(), {});
            const auto id = editor->presetPaths.indexOf (folder.getChildFile (file).getFullPathName()) + 1;
            ASSERT_GT (id, 0);
            // Clears the busy flag left by any earlier load so that the load guard lets this one
            // through.
            editor->busy = false;
            editor->handleMainMenuCommand (id);
        }

        // Makes a well-formed zip whose only entry, x.kspreset, holds arbitrary text, so the tests
        // can reach content checks past the zip layer.
        void writeForeignZip (const juce::String& fileName, const juce::String& entryText)
        {
            juce::ZipFile::Builder b;
            // The builder takes ownership of the input stream, and the stream copies the UTF-8
            // bytes.
            b.addEntry (new juce::MemoryInputStream (entryText.toRawUTF8(), entryText.getNumBytesAsUTF8(), true), 1,
                        "x.kspreset", juce::Time::getCurrentTime());
            juce::FileOutputStream out (folder.getChildFile (fileName));
            b.writeToStream (out, nullptr);
        }

        juce::File folder;
        std::unique_ptr<ZentavoAudioProcessor> processor;
        std::unique_ptr<TestEditor> editor;
    };

    // Files the save refuses, one for each reason it gives: a name in the
    // preset folder, or a path as a chooser might hand it back.
    struct Refused { juce::String name; bool inFolder; };
    // Five names: three are placed in the preset folder and two stay exactly as typed, built
    // without path checking.
    const std::vector<Refused> refusedFiles { { ".hidden", true }, { ".zip", true },
                                              { juce::String::repeatedString ("n", 252), true },
                                              { "~x.zip", false }, { "relative/x.zip", false } };

    juce::File refusedFile (const juce::File& folder, const Refused& r)
    {
        // createFileWithoutCheckingPath keeps "~x.zip" and "relative/x.zip" as given rather than
        // resolving them against any directory.
        return r.inFolder ? folder.getChildFile (r.name) : juce::File::createFileWithoutCheckingPath (r.name);
    }

    // Where a quoted part of a dialog's text was laid out apart from its own
    // words: its opening and closing marks, the character after it, and the
    // last word before it on the same line of the message must all share a
    // laid-out line. Empty when none was.
    juce::String quoteSplits (const juce::TextLayout& layout, const juce::String& message)
    {
        // The layout's text is the message after two blank lines; one glyph
        // per character, so its string ranges count characters.
        const auto text = "\n\n" + message;
        // Returns the index of the laid-out line whose character range holds index, or -1 when no
        // line holds it.
        const auto lineOf = [&layout] (int index)
        {
            for (int i = 0; i < layout.getNumLines(); ++i)
                if (layout.getLine (i).stringRange.contains (index))
                    return i;
            return -1;
        };

        // Every laid-out line, trimmed and bracketed, is attached to each reported split so that a
        // failure shows how the message actually broke.
        juce::String lines;
        for (int i = 0; i < layout.getNumLines(); ++i)
            lines << "[" << text.substring (layout.getLine (i).stringRange.getStart(),
                                            layout.getLine (i).stringRange.getEnd()).trim() << "]";

        juce::String splits;
        // Walks the quotes in pairs. For text ...word "a.zip", at..., the indices checked are both
        // quote marks, the comma after the closing mark, and the "d" of word, reached as open - 2
        // across the single space.
        for (int open = text.indexOfChar ('"'); open >= 0;)
        {
            const auto close = text.indexOfChar (open + 1, '"');
            // An unmatched opening quote ends the scan.
            if (close < 0)
                break;

            juce::Array<int> together { open, close };
            // A character glued to the closing mark, such as a period or comma, must stay on its
            // line; a space or newline may start a new line.
            if (close + 1 < text.length() && text[close + 1] != ' ' && text[close + 1] != '\n')
                together.add (close + 1);
            // A quote at the start of the message or of a line has no preceding word on its line,
            // so only a space with a non-newline before it pulls that word in.
            if (open >= 2 && text[open - 1] == ' ' && text[open - 2] != '\n')
                together.add (open - 2);

            for (auto index : together)
                if (lineOf (index) != lineOf (open))
                    splits << text.substring (open, close + 1) << " split in " << lines << "; ";

            // The search resumes after the closing mark so that the next pair starts from a fresh
            // opening quote.
            open = text.indexOfChar (close + 1, '"');
        }

        return splits;
    }
}

TEST_F (PresetCommands, SaveAsWritesOneArchiveAndMakesItCurrent)
{
    // The "*" marks a modified name; the saved archive and the new current name must both be free
    // of it.
    processor->setPresetName ("Old*");
    const auto archive = saveAs ("My Preset");

    // Each request the fake chooser receives is recorded as title|start folder|patterns.
    EXPECT_EQ (editor->chooser->saveRequests,
               juce::StringArray ("save preset as...|" + folder.getFullPathName() + "|*.kspreset; *.zip"));
    EXPECT_EQ (archive, folder.getChildFile ("My Preset.zip"));
    // One file only: the save writes the zip and leaves no loose .kspreset or temporary file
    // beside it.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    juce::ZipFile zip (archive);
    ASSERT_EQ (zip.getNumEntries(), 1);
    EXPECT_EQ (zip.getEntry (0)->filename, "My Preset.kspreset");

    auto xml = KsPresetArchive::readArchive (archive);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "DIZERIDAZAZ");
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "My Preset");   // the new name, no "*"

    EXPECT_EQ (name(), "My Preset");
    EXPECT_EQ (processor->lastPresetPath, archive.getFullPathName());
    EXPECT_EQ (processor->presetFilePath, folder.getFullPathName());

    // The next chooser starts in the folder saved to.
    folder.getChildFile ("sub").createDirectory();
    // Picking a .kspreset name still produces a .zip archive, as the two checks below show.
    editor->chooser->nextFile = folder.getChildFile ("sub/Other.kspreset");
    editor->savePreset (true);
    EXPECT_TRUE (folder.getChildFile ("sub/Other.zip").existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("sub/Other.kspreset").exists());
    editor->chooser->nextFile = folder.getChildFile ("x");
    editor->savePreset (true);
    // Index 2 is the third request: after a save into sub, the chooser opens in sub rather than in
    // the preset folder.
    EXPECT_TRUE (editor->chooser->saveRequests[2].contains ("|" + folder.getChildFile ("sub").getFullPathName() + "|"));
}

TEST_F (PresetCommands, CancelledChooserChangesNothing)
{
    processor->setPresetName ("Keep");
    // An empty File is how the fake chooser reports a cancelled dialog.
    editor->chooser->nextFile = juce::File();
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdSavePresetAs);
    EXPECT_EQ (name(), "Keep");
    EXPECT_TRUE (processor->lastPresetPath.isEmpty());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (PresetCommands, SaveThenLoadRestoresAChangedParameter)
{
    processor->setParameterByIndex (ampVolRow, 0.2f);
    saveAs ("A");
    processor->setParameterByIndex (ampVolRow, 0.9f);

    loadItemNamed ("A.zip");
    // The menu load only queues the state; the parameter stays at 0.9 until applyQueued runs the
    // apply.
    EXPECT_TRUE (processor->statePending);
    applyQueued();
    EXPECT_NEAR (processor->getParameterByIndex (ampVolRow), 0.2f, 1.0e-6f);
    EXPECT_EQ (name(), "A");
}

TEST_F (PresetCommands, OverwriteRewritesTheCurrentArchiveWithoutAChooser)
{
    const auto archive = saveAs ("Pad");
    processor->setParameterByIndex (ampVolRow, 0.7f);
    processor->markPresetModified();
    // markPresetModified appends "*" to the current name.
    EXPECT_EQ (name(), "Pad*");

    editor->handleMainMenuCommand (KsMainMenuHandler::cmdOverwritePreset);
    // Overwrite saves straight to the current archive; the count stays at the single request made
    // by saveAs.
    EXPECT_EQ (editor->chooser->saveRequests.size(), 1);
    EXPECT_EQ (name(), "Pad");
    auto xml = KsPresetArchive::readArchive (archive);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Pad");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // After "Initialize All Param Values" there is no current preset: ask.
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdInitialise);
    editor->chooser->nextFile = juce::File();
    // With no current preset, Overwrite opens the chooser, and the empty file cancels it.
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdOverwritePreset);
    EXPECT_EQ (editor->chooser->saveRequests.size(), 2);
}

TEST_F (PresetCommands, FailedSaveKeepsTheOldArchiveAndNameAndTellsTheUser)
{
    const auto archive = saveAs ("Pad");
    juce::MemoryBlock before;
    archive.loadFileAsData (before);
    processor->setParameterByIndex (ampVolRow, 0.7f);
    processor->markPresetModified();

    // The file size limit drops to 64 bytes so that writing the archive fails. SIGXFSZ is ignored
    // so the process is not killed, and the write reports an error.
    rlimit old {};
    getrlimit (RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit tiny = old;
    tiny.rlim_cur = 64;
    setrlimit (RLIMIT_FSIZE, &tiny);
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdOverwritePreset);
    // The old limit and signal handler are restored before any file is read again.
    setrlimit (RLIMIT_FSIZE, &old);
    std::signal (SIGXFSZ, oldHandler);

    juce::MemoryBlock after;
    archive.loadFileAsData (after);
    // A byte-for-byte match shows the old archive survived the failed save, and the name keeps its
    // "*".
    EXPECT_EQ (after, before);
    EXPECT_EQ (name(), "Pad*");
    ASSERT_EQ (editor->dialogs->messages.size(), 1);
    EXPECT_TRUE (editor->dialogs->messages[0].startsWith ("The preset could not be saved."));
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (PresetCommands, TypedNameOfAnExistingArchiveAsksFirst)
{
    const auto archive = saveAs ("My Preset");
    juce::MemoryBlock before;
    archive.loadFileAsData (before);
    processor->setParameterByIndex (ampVolRow, 0.7f);

    // Answer 0 declines the overwrite question and answer 1 accepts it, as the file contents
    // before and after show.
    editor->dialogs->answer = 0;
    saveAs ("My Preset");
    ASSERT_EQ (editor->dialogs->questions.size(), 1);
    EXPECT_TRUE (editor->dialogs->questions[0].contains ("My Preset.zip"));
    juce::MemoryBlock after;
    archive.loadFileAsData (after);
    EXPECT_EQ (after, before);

    editor->dialogs->answer = 1;
    saveAs ("My Preset");
    archive.loadFileAsData (after);
    EXPECT_NE (after, before);

    // Picking the archive itself was confirmed by the chooser: no second question.
    saveAs ("My Preset.zip");
    EXPECT_EQ (editor->dialogs->questions.size(), 2);
}

TEST_F (PresetCommands, AfterADropOrPasteSaveAsksForAName)
{
    const auto a = saveAs ("A");
    processor->setParameterByIndex (ampVolRow, 0.9f);
    saveAs ("B");
    loadItemNamed ("A.zip");
    applyQueued();
    ASSERT_EQ (processor->lastPresetPath, a.getFullPathName());

    // A drop keeps the current path (menu tick, arrows) but Overwrite asks.
    editor->loadPresetFile (folder.getChildFile ("B.zip"));
    applyQueued();
    EXPECT_EQ (processor->lastPresetPath, a.getFullPathName());
    editor->chooser->nextFile = juce::File();
    const auto asked = editor->chooser->saveRequests.size();
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdOverwritePreset);
    EXPECT_EQ (editor->chooser->saveRequests.size(), asked + 1);

    // A load from the menu ends it.
    loadItemNamed ("A.zip");
    applyQueued();
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdOverwritePreset);
    EXPECT_EQ (editor->chooser->saveRequests.size(), asked + 1);

    // So does a paste start it again, and a save end it.
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdCopyPreset);
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdPastePreset);
    applyQueued();
    // The paste starts asking again. The chooser answer "C" becomes C.zip and the new current
    // path, and the Overwrite after it needs no chooser.
    editor->chooser->nextFile = folder.getChildFile ("C");
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdOverwritePreset);
    EXPECT_EQ (editor->chooser->saveRequests.size(), asked + 2);
    EXPECT_EQ (processor->lastPresetPath, folder.getChildFile ("C.zip").getFullPathName());
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdOverwritePreset);
    EXPECT_EQ (editor->chooser->saveRequests.size(), asked + 2);
}

TEST_F (PresetCommands, ArchivesWithoutAStateChangeNothing)
{
    const auto good = saveAs ("Good");
    processor->setParameterByIndex (ampVolRow, 0.2f);
    applyQueued();

    // Five archives that must all fail to load: not a zip, a different root tag, text that is not
    // XML, a zip with no entries, and an entry longer than maxPresetBytes once its attribute
    // padding is added.
    folder.getChildFile ("notzip.zip").replaceWithText ("plain text");
    writeForeignZip ("foreign.zip", "<OTHERROOT amp_vol=\"0.9\"/>");
    writeForeignZip ("text.zip", "not xml at all");
    {
        juce::ZipFile::Builder empty;
        juce::FileOutputStream out (folder.getChildFile ("empty.zip"));
        empty.writeToStream (out, nullptr);
    }
    juce::String huge ("<DIZERIDAZAZ amp_vol=\"0.9\" pad=\"");
    huge << juce::String::repeatedString ("a", (int) KsPresetArchive::maxPresetBytes) << "\"/>";
    writeForeignZip ("huge.zip", huge);

    // Each file is tried from the menu and as a drop; neither may queue a state or change the
    // current path or parameter.
    for (const auto* file : { "notzip.zip", "foreign.zip", "text.zip", "empty.zip", "huge.zip" })
    {
        loadItemNamed (file);
        EXPECT_FALSE (processor->statePending) << file;
        EXPECT_EQ (processor->lastPresetPath, good.getFullPathName()) << file;

        editor->loadPresetFile (folder.getChildFile (file));
        EXPECT_FALSE (processor->statePending) << file;
        EXPECT_NEAR (processor->getParameterByIndex (ampVolRow), 0.2f, 1.0e-6f);
    }

    // A vanished item loads nothing.
    editor->presetPaths.clear();
    juce::PopupMenu m;
    // The menu is built while Good.zip still exists, so its id is valid even though the file is
    // gone by the time the command runs.
    editor->buildPresetMenu (m, folder.getFullPathName(), {});
    good.deleteFile();
    editor->busy = false;
    editor->handleMainMenuCommand (editor->presetPaths.indexOf (good.getFullPathName()) + 1);
    EXPECT_FALSE (processor->statePending);
}

TEST_F (PresetCommands, ArrowsStepThroughTheFolderUnderTheLoadGuard)
{
    // Folder order here is A, B, C, and stepping wraps around at both ends.
    saveAs ("A");
    saveAs ("B");
    saveAs ("C");
    loadItemNamed ("B.zip");
    applyQueued();

    editor->busy = false;
    // A successful step sets busy through the override and leaves it set, so the next step is
    // refused by the guard.
    editor->stepPreset (true);
    EXPECT_EQ (processor->lastPresetPath, folder.getChildFile ("C.zip").getFullPathName());

    // A step during a running load is ignored.
    editor->stepPreset (true);
    EXPECT_EQ (processor->lastPresetPath, folder.getChildFile ("C.zip").getFullPathName());

    applyQueued();
    editor->busy = false;
    // Forward from C wraps to A, then backward from A wraps to C.
    editor->stepPreset (true);
    EXPECT_EQ (processor->lastPresetPath, folder.getChildFile ("A.zip").getFullPathName());
    applyQueued();
    editor->busy = false;
    editor->stepPreset (false);
    EXPECT_EQ (processor->lastPresetPath, folder.getChildFile ("C.zip").getFullPathName());
}

TEST_F (PresetCommands, PresetListMenu)
{
    // No preset folder: no menu, the button returns to normal.
    juce::TextButton button;
    // An empty folder setting means there is no list to show; the button must still be released
    // from its down state.
    processor->presetFolderValue = juce::String();
    button.setState (juce::Button::buttonDown);
    editor->showPresetListMenu (&button);
    EXPECT_TRUE (editor->dialogs->menusShown.isEmpty());
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);

    // An empty folder shows none either.
    processor->presetFolderValue = folder.getFullPathName();
    editor->showPresetListMenu (&button);
    EXPECT_TRUE (editor->dialogs->menusShown.isEmpty());

    saveAs ("A");
    saveAs ("B");
    // Clearing the current path means no item is marked current when the menu opens.
    processor->setLastPresetPath ({});
    // The fake menu answers item 2, and item ids are path index plus one, so B.zip, the second
    // entry, is loaded.
    editor->dialogs->menuAnswer = 2;
    button.setState (juce::Button::buttonDown);
    editor->showPresetListMenu (&button);
    EXPECT_EQ (editor->dialogs->menusShown, juce::StringArray ("2|190|22|8"));
    EXPECT_EQ (editor->menuResult, 2);
    EXPECT_EQ (processor->lastPresetPath, folder.getChildFile ("B.zip").getFullPathName());
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
}

TEST_F (PresetCommands, ClipboardCopyAndPaste)
{
    processor->setParameterByIndex (ampVolRow, 0.3f);
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdCopyPreset);
    const auto text = editor->clipboard->text;
    // Copy places the state as one line of XML that opens with the preset root tag.
    EXPECT_TRUE (text.startsWith ("<DIZERIDAZAZ "));
    EXPECT_FALSE (text.containsChar ('\n'));

    processor->setParameterByIndex (ampVolRow, 0.8f);
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdPastePreset);
    EXPECT_EQ (editor->pastes, 1);
    applyQueued();
    EXPECT_NEAR (processor->getParameterByIndex (ampVolRow), 0.3f, 1.0e-6f);

    // Plain text, XML with another root, and an empty clipboard are all refused without queueing a
    // state, but each still counts as a paste: 1 + 3 = 4.
    for (const auto& junk : { juce::String ("hello"), juce::String ("<OTHER amp_vol=\"0.9\"/>"), juce::String() })
    {
        editor->clipboard->text = junk;
        editor->handleMainMenuCommand (KsMainMenuHandler::cmdPastePreset);
        EXPECT_FALSE (processor->statePending);
    }
    EXPECT_EQ (editor->pastes, 4);
}

TEST_F (PresetCommands, InitialiseAndFolderCommands)
{
    saveAs ("A");
    processor->setParameterByIndex (ampVolRow, 0.9f);
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdInitialise);
    // Initialise gives the name "init*", drops the current preset, restores the default for the
    // row and resets the process order once.
    EXPECT_EQ (name(), "init*");
    EXPECT_TRUE (processor->lastPresetPath.isEmpty());
    EXPECT_EQ (processor->getParameterByIndex (ampVolRow), processor->table.defaults[ampVolRow]);
    EXPECT_EQ (editor->orderResets, 1);

    // Choose a folder.
    const auto chosen = folder.getChildFile ("chosen");
    chosen.createDirectory();
    editor->chooser->nextFolder = chosen;
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdSetPresetFolder);
    // The folder chooser starts in the parent of the current preset folder.
    EXPECT_EQ (editor->chooser->folderRequests,
               juce::StringArray ("Select Preset Folder of Dizerid azaz|" + folder.getParentDirectory().getFullPathName()));
    EXPECT_EQ (processor->presetFolderValue.toString(), chosen.getFullPathName());

    // Open it: an existing folder goes to the launcher.
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdOpenPresetFolder);
    EXPECT_EQ (editor->launcher->opened, juce::StringArray ("folder:" + chosen.getFullPathName()));

    // A missing folder, a file in its place, or no setting: the alert, and
    // "select default presets folder" opens the folder chooser.
    const auto file = folder.getChildFile ("file.zip");
    file.replaceWithText ("x");
    editor->dialogs->answer = 1;
    editor->chooser->nextFolder = juce::File();
    // A missing folder, a plain file and an empty setting each raise the alert; answer 1 opens the
    // folder chooser, whose empty result cancels it. One request from the earlier command plus
    // three here gives 4.
    for (const auto& setting : { folder.getChildFile ("gone").getFullPathName(), file.getFullPathName(), juce::String() })
    {
        processor->presetFolderValue = setting;
        editor->handleMainMenuCommand (KsMainMenuHandler::cmdOpenPresetFolder);
    }
    EXPECT_EQ (editor->launcher->opened.size(), 1);
    ASSERT_EQ (editor->dialogs->questions.size(), 3);
    EXPECT_EQ (editor->dialogs->questions[0], "Presets folder not found!|select default presets folder|cancel");
    EXPECT_EQ (editor->chooser->folderRequests.size(), 4);

    editor->dialogs->answer = 0;
    // The setting is still empty from the loop; answer 0 cancels the alert without opening the
    // chooser.
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdOpenPresetFolder);
    EXPECT_EQ (editor->chooser->folderRequests.size(), 4);
}

TEST_F (PresetCommands, WindowLinkAndInertCommands)
{
    // The 130% item scales the base 950 width to 1235 and stores the scale factor.
    editor->handleMainMenuCommand (100000027);   // "130%"
    EXPECT_EQ (editor->getWidth(), 1235);
    EXPECT_EQ (editor->getHeight(), 506);
    EXPECT_FLOAT_EQ ((float) processor->getScaleFactor(), 1.3f);

    // Resetting the window returns to the base bounds but keeps the stored scale factor.
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdResetWindowSize);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 950, 390));
    EXPECT_FLOAT_EQ ((float) processor->getScaleFactor(), 1.3f);

    const auto corner = processor->getResizeRightCorner();
    const auto layouts = editor->layouts;
    // Two toggles pass the flipped value and then the original, leave the stored corner setting as
    // it was and trigger one layout each.
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdCornerResizer);
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdCornerResizer);
    EXPECT_EQ (editor->cornerCalls, (std::vector<bool> { ! corner, corner }));
    EXPECT_EQ (processor->getResizeRightCorner(), corner);
    EXPECT_EQ (editor->layouts, layouts + 2);

    editor->handleMainMenuCommand (KsMainMenuHandler::cmdVisitSite);
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdManual);
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdBugReport);
    EXPECT_EQ (editor->launcher->opened, juce::StringArray ("url:" + juce::String (KsWebLinks::site),
                                                            "url:" + juce::String (KsWebLinks::manual),
                                                            "url:" + juce::String (KsWebLinks::contact)));

    editor->handleMainMenuCommand (KsMainMenuHandler::cmdAbout);
    EXPECT_EQ (editor->abouts, 1);

    // Commands without an action, negative ids and unknown items do nothing.
    const auto before = processor->presetNameValue.toString();
    // Listed command ids with no action, negative and zero ids, and an id matching no preset item
    // must change neither the name, the pending state nor the bounds.
    for (const int id : { 100000004, 100000005, 100000017, -1, 0, 7 })
        editor->handleMainMenuCommand (id);
    EXPECT_EQ (processor->presetNameValue.toString(), before);
    EXPECT_FALSE (processor->statePending);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 950, 390));
}

TEST_F (PresetCommands, RefusedSaveMessagesKeepEachQuoteOnTheLineOfItsWords)
{
    KsDefaultLookHolder look;

    // The alert's text area, from the one in the smallest editor (0.7 of its
    // 380 pixels, less the edges) to one as wide as the framework makes it.
    const float widths[] = { 246.0f, 330.0f, 470.0f };

    for (const auto& r : refusedFiles)
    {
        // Only the first 16 characters are used in failure output, which keeps the 252-character
        // name readable.
        const auto name = r.name.substring (0, 16);
        editor->chooser->nextFile = refusedFile (folder, r);
        editor->handleMainMenuCommand (KsMainMenuHandler::cmdSavePresetAs);
        ASSERT_FALSE (editor->dialogs->questions.isEmpty()) << name;
        // Questions are recorded as the message followed by |Save as new| and the buttons, so the
        // message is the part before that marker.
        const auto message = editor->dialogs->questions.strings.getLast().upToLastOccurrenceOf ("|Save as new|", false, false);
        ASSERT_TRUE (message.startsWith ("The preset could not be saved.\n")) << message;

        for (auto width : widths)
        {
            const auto layout = ksLayoutDialogText (look.get(), message, juce::Colours::white, width);
            EXPECT_EQ (quoteSplits (layout, message), juce::String()) << name << " at " << width;
            EXPECT_LE (layout.getWidth(), width) << name;
        }
    }

    // Every refused file raised exactly one question, and no file was written for any of them.
    EXPECT_EQ (editor->dialogs->questions.size(), (int) refusedFiles.size());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    // A path too long for a line still breaks, and nothing is lost from it.
    const auto longPath = "\"" + juce::String::repeatedString ("folder/", 30) + "\" is not a file in a folder.";
    const auto layout = ksLayoutDialogText (look.get(), longPath, juce::Colours::white, 246.0f);
    EXPECT_GT (layout.getNumLines(), 3);
    // The laid-out text is the message after two newlines, so the last line must end at 2 + the
    // message length, with no character dropped.
    EXPECT_EQ (layout.getLine (layout.getNumLines() - 1).stringRange.getEnd(), 2 + longPath.length());
}

// The real alert in a real window: it needs a display, so the test suite runs
// it once more under a virtual one and skips it elsewhere.
TEST (PresetDialogDisplay, RefusedSaveAlertKeepsTheFrameworkSizeAndEachQuoteWithItsWords)
{
    // Without a DISPLAY variable no window can be created, so the test is skipped.
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";

    KsDefaultLookHolder look;
    ZentavoAudioProcessor processor;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("zentavo-dialog", "");
    processor.presetFolderValue = folder.getFullPathName();

    // The wide editor and the narrow 380-pixel one, which give the alert different widths.
    for (const auto editorWidth : { 950, 380 })
    {
        // On screen, as an editor is: an alert takes the keyboard focus.
        juce::Component owner;
        owner.setSize (editorWidth, 390);
        owner.setVisible (true);
        owner.addToDesktop (0);
        KsMainMenuHandler handler (processor, owner);

        // The desktop's alerts, with a stand-in for the chooser.
        auto services = KsEditorServices::makeSystem();
        // The services take ownership of the chooser; the raw pointer is kept only to set the next
        // chosen file.
        auto* chooser = new FakeChooser();
        services.chooser.reset (chooser);
        handler.setServices (std::move (services));

        for (const auto& r : refusedFiles)
        {
            const auto name = r.name.substring (0, 16);
            chooser->nextFile = refusedFile (folder, r);
            handler.handleMainMenuCommand (KsMainMenuHandler::cmdSavePresetAs);
            // Beside it, on screen, only the pieces of its drop shadow.
            juce::Component::SafePointer<KsDialogAlert> alert;

            // The alert is looked for among the owner's children; SafePointer becomes null once
            // the alert is deleted, which the pump below waits for.
            for (auto* child : owner.getChildren())
                if (auto* found = dynamic_cast<KsDialogAlert*> (child))
                    alert = found;

            ASSERT_NE (alert, nullptr) << name;
            const auto message = alert->getMessage();

            // The size is the framework's own for this text and these buttons.
            {
                // A plain AlertWindow with the same message, no icon and the same two buttons
                // gives the size the alert must match.
                juce::AlertWindow plain ({}, message, juce::MessageBoxIconType::NoIcon, &owner);
                plain.addButton ("Save as new", 1);
                plain.addButton ("cancel", 0);
                EXPECT_EQ (alert->getWidth(), plain.getWidth()) << name;
                EXPECT_EQ (alert->getHeight(), plain.getHeight()) << name;
            }

            const auto layout = alert->layoutText();
            EXPECT_EQ (quoteSplits (layout, message), juce::String()) << name << " in " << editorWidth;
            EXPECT_LE (layout.getWidth(), (float) alert->getTextArea().getWidth());

            // The text ends above the buttons.
            for (auto* child : alert->getChildren())
                if (dynamic_cast<juce::Button*> (child) != nullptr)
                    EXPECT_LE ((float) alert->getTextArea().getY() + layout.getHeight(), (float) child->getY()) << name;

            // Dismissing with result 0 picks cancel. Pumping messages until the alert is gone
            // keeps each refused file's alert from overlapping the next one.
            alert->exitModalState (0);
            EXPECT_GE (pumpMessagesUntil ([&] { return alert == nullptr; }, 2000), 0) << name;
        }
    }

    // Nothing was saved, and the preset folder a save makes goes again.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    folder.deleteRecursively();
}
