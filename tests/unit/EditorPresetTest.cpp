#include <gtest/gtest.h>

#include "core/ZentavoAudioProcessor.h"
#include "editor/KsOverWritePresetWndw.h"
#include "editor/KsPresetArchive.h"
#include "editor/ZentavoAudioProcessorEditor.h"
#include "LookTestSupport.h"
#include "PresetTestSupport.h"
#include "support/StateChunkText.h"

// The preset commands as the real editor carries them out, with the desktop
// replaced by stand-ins.
namespace
{
    using namespace PresetTest;
    using Editor = ZentavoAudioProcessorEditor;
    // Parameter index whose value is set before saving and read back after loading to tell presets
    // apart.
    constexpr int ampVolRow = 43;

    struct EditorPresets : public ::testing::Test
    {
        ZentavoAudioProcessor processor;
        std::unique_ptr<Editor> editor;
        juce::File folder;
        FakeChooser* chooser = nullptr;
        FakeClipboard* clipboard = nullptr;
        FakeLauncher* launcher = nullptr;
        FakeDialogs* dialogs = nullptr;

        void SetUp() override
        {
            processor.scaleFactor = 1.0f;
            processor.resizeRightCorner = true;
            // Each test gets its own empty folder, set as the processor's preset folder before the
            // editor is created.
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("zentavo-ed", "");
            folder.createDirectory();
            processor.presetFolderValue = folder.getFullPathName();
            editor.reset (static_cast<Editor*> (processor.createEditor()));
            editor->setServices (makeFakes (chooser, clipboard, launcher, dialogs));
        }

        // The editor goes first; then the scale and resizer that WindowCommands changes are
        // restored before saveSettings writes them, and last the folder and its presets are
        // removed.
        void TearDown() override
        {
            editor.reset();
            processor.setResizeRightCorner (true);
            processor.setScaleFactor (1.0f);
            processor.saveSettings();
            folder.deleteRecursively();
        }

        // Calls by hand the timer callbacks that apply a queued state and release the load guard,
        // so loads finish inside the test without waiting.
        void applyQueued()
        {
            processor.timerCallback (6);
            processor.timerCallback (7);
            processor.timerCallback (8);
            editor->timerCallback (Editor::presetLoadGuardTimer);
        }

        Zentavo_MenuPanel& menuBar() { return editor->getMainPanel()->getMenuBar(); }

        juce::CallOutBox* openCallOut()
        {
            menuBar().getSaveButton().onClick();
            for (auto* child : editor->getMainPanel()->getChildren())
                if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
                    return box;
            return nullptr;
        }
    };
}

TEST_F (EditorPresets, TheQuestionsAnswersSave)
{
    // The window as the Save button's box holds it, owned by the menu bar.
    KsOverWritePresetWndw window (&menuBar(), "Overwrite existing file?", juce::Colour (0xff5c8a70),
                                  juce::Colour (0xffdbdbce));
    window.setSize (218, 104);

    // No preset saved yet: "Overwrite" asks for a file all the same.
    chooser->nextFile = folder.getChildFile ("First");
    // With no last preset path Overwrite still uses the chooser; the name First is saved as
    // First.zip and becomes lastPresetPath.
    window.choose (&window.getOverwriteButton());
    EXPECT_EQ (chooser->saveRequests.size(), 1);
    EXPECT_TRUE (folder.getChildFile ("First.zip").existsAsFile());
    EXPECT_EQ (processor.lastPresetPath, folder.getChildFile ("First.zip").getFullPathName());

    // Now it overwrites; "Save as new" always asks.
    window.choose (&window.getOverwriteButton());
    EXPECT_EQ (chooser->saveRequests.size(), 1);
    chooser->nextFile = juce::File();
    window.choose (&window.getSaveAsNewButton());
    EXPECT_EQ (chooser->saveRequests.size(), 2);

    // The Save as button goes straight to the chooser.
    menuBar().getSaveAsButton().onClick();
    EXPECT_EQ (chooser->saveRequests.size(), 3);
}

TEST_F (EditorPresets, SaveButtonOffScreenOpensNothing)
{
    EXPECT_EQ (openCallOut(), nullptr);
}

TEST_F (EditorPresets, TwoPresetSelectionsWithinTheGuardLoadOnce)
{
    chooser->nextFile = folder.getChildFile ("A");
    editor->savePreset (true);
    chooser->nextFile = folder.getChildFile ("B");
    editor->savePreset (true);
    processor.setLastPresetPath ({});

    editor->stepPreset (true);
    // The first step arms the guard, so the second, within it, is dropped and lastPresetPath stays
    // A; once applyQueued releases the guard the next step reaches B.
    EXPECT_TRUE (editor->isPresetLoadBusy());
    editor->stepPreset (true);
    EXPECT_EQ (processor.lastPresetPath, folder.getChildFile ("A.zip").getFullPathName());

    applyQueued();
    EXPECT_FALSE (editor->isPresetLoadBusy());
    editor->stepPreset (true);
    EXPECT_EQ (processor.lastPresetPath, folder.getChildFile ("B.zip").getFullPathName());
}

TEST_F (EditorPresets, DropLoadsButLeavesTheCurrentPresetAndSaveAsks)
{
    processor.setParameterByIndex (ampVolRow, 0.2f);
    chooser->nextFile = folder.getChildFile ("A");
    editor->savePreset (true);
    processor.setParameterByIndex (ampVolRow, 0.8f);
    chooser->nextFile = folder.getChildFile ("B");
    editor->savePreset (true);

    // A dropped archive queues its state and applyQueued applies A's volume of 0.2, yet
    // lastPresetPath stays B.
    editor->filesDropped ({ folder.getChildFile ("A.zip").getFullPathName() }, 0, 0);
    EXPECT_TRUE (processor.statePending);
    applyQueued();
    EXPECT_NEAR (processor.getParameterByIndex (ampVolRow), 0.2f, 1.0e-6f);
    EXPECT_EQ (processor.lastPresetPath, folder.getChildFile ("B.zip").getFullPathName());

    // "Overwrite" would have put A's sound into B.zip: it asks instead.
    chooser->nextFile = juce::File();
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdOverwritePreset);
    // Three requests: the two earlier saves plus this one. The cancelled chooser leaves B.zip
    // still named B.
    EXPECT_EQ (chooser->saveRequests.size(), 3);
    auto xml = KsPresetArchive::readArchive (folder.getChildFile ("B.zip"));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "B");
}

TEST_F (EditorPresets, WindowCommands)
{
    editor->handleMainMenuCommand (100000027);   // "130%"
    EXPECT_EQ (editor->getWidth(), 1235);
    EXPECT_EQ (editor->getHeight(), 506);
    EXPECT_FLOAT_EQ (processor.scaleFactor, 1.3f);

    editor->handleMainMenuCommand (100000023);   // "90%"
    // Reset window size brings the editor back to 950x390, the scale-one size, while the stored
    // scale stays 0.9.
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdResetWindowSize);
    EXPECT_EQ (editor->getWidth(), 950);
    EXPECT_EQ (editor->getHeight(), 390);
    EXPECT_FLOAT_EQ (processor.scaleFactor, 0.9f);

    EXPECT_TRUE (editor->isResizable());
    // The toggle clears both the processor flag and resizability and starts the timer that stores
    // the window size; toggling again restores both.
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdCornerResizer);
    EXPECT_FALSE (processor.getResizeRightCorner());
    EXPECT_FALSE (editor->isResizable());
    EXPECT_TRUE (editor->isTimerRunning (Editor::windowSizeStoreTimer));
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdCornerResizer);
    EXPECT_TRUE (processor.getResizeRightCorner());
    EXPECT_TRUE (editor->isResizable());

    const auto menu = editor->createMainMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        if (it.getItem().itemID == KsMainMenuHandler::cmdCornerResizer)
            EXPECT_TRUE (it.getItem().isTicked);

    editor->handleMainMenuCommand (KsMainMenuHandler::cmdAbout);
    ASSERT_NE (editor->getAboutWindow(), nullptr);
    EXPECT_EQ (editor->getAboutWindow()->getBounds(), editor->getLocalBounds());
}

TEST_F (EditorPresets, PasteArmsTheGuardTimerWithoutTheBusyFlag)
{
    // Stopped first so the check below shows the paste itself starts the guard timer.
    editor->stopTimer (Editor::presetLoadGuardTimer);
    clipboard->text = "not a preset";
    // Text that is no preset still arms the guard but sets no busy flag and queues no state.
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdPastePreset);
    EXPECT_TRUE (editor->isTimerRunning (Editor::presetLoadGuardTimer));
    EXPECT_FALSE (editor->isPresetLoadBusy());
    EXPECT_FALSE (processor.statePending);

    editor->handleMainMenuCommand (KsMainMenuHandler::cmdCopyPreset);
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdPastePreset);
    EXPECT_TRUE (processor.statePending);
    applyQueued();

    editor->getMainPanel()->getOrderPanel().writeOrder ("TB:6 5 4 3 2 1");
    EXPECT_EQ (processor.processOrder.text, "TB:6 5 4 3 2 1");
    // Initialise brings the order back to TB:1 2 3 4 5 6 and leaves the name as init*.
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdInitialise);
    EXPECT_EQ (processor.presetNameValue.toString(), "init*");
    EXPECT_EQ (processor.processOrder.text, "TB:1 2 3 4 5 6");
}

TEST_F (EditorPresets, AHostStateUnderAnotherNameMakesSaveAskForAName)
{
    KsOverWritePresetWndw window (&menuBar(), "Overwrite existing file?", juce::Colour (0xff5c8a70),
                                  juce::Colour (0xffdbdbce));
    window.setSize (218, 104);

    processor.setParameterByIndex (ampVolRow, 0.2f);
    chooser->nextFile = folder.getChildFile ("A");
    editor->savePreset (true);
    const auto archiveA = folder.getChildFile ("A.zip");

    // What a host hands back: a project's undo step or its own preset recall.
    const auto hostState = [this] (const juce::String& presetName, float volume)
    {
        const auto keptName = processor.presetNameValue.toString();
        processor.setPresetName (presetName);
        processor.setParameterByIndex (ampVolRow, volume);
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        processor.setPresetName (keptName);
        processor.setParameterByIndex (ampVolRow, 0.2f);
        return chunk;
    };

    // Rebuilding the preset menu refills presetPaths; an entry's command id is its index plus one,
    // so this selects A.zip and then flushes the load.
    const auto loadAFromTheMenu = [this, &archiveA]
    {
        editor->presetPaths.clear();
        juce::PopupMenu menu;
        editor->buildPresetMenu (menu, folder.getFullPathName(), processor.lastPresetPath);
        editor->handleMainMenuCommand (editor->presetPaths.indexOf (archiveA.getFullPathName()) + 1);
        applyQueued();
        ASSERT_EQ (processor.lastPresetPath, archiveA.getFullPathName());
    };

    struct Case { const char* hostName; bool asks; float volume; };
    // A name other than A, even one differing only in case, makes Overwrite ask; A itself, or A
    // with its modified asterisk, overwrites A.zip at once.
    const Case cases[] = {
        { "B", true, 0.8f },     // another preset: Overwrite would put B's sound into A.zip
        { "a", true, 0.7f },
        { "A", false, 0.6f },    // the same preset, as saved or with changes since
        { "A*", false, 0.5f },
    };

    for (const auto& c : cases)
    {
        loadAFromTheMenu();
        const auto chunk = hostState (c.hostName, c.volume);
        juce::MemoryBlock before;
        ASSERT_TRUE (archiveA.loadFileAsData (before));

        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        applyQueued();
        EXPECT_EQ (processor.presetNameValue.toString(), c.hostName);

        const auto asked = chooser->saveRequests.size();
        chooser->nextFile = juce::File();   // the user cancels
        // The chooser is cancelled, so in an asking case A.zip is unchanged and the host's name
        // stays; otherwise A.zip is rewritten and the name becomes A.
        window.choose (&window.getOverwriteButton());
        EXPECT_EQ (chooser->saveRequests.size(), asked + (c.asks ? 1 : 0)) << c.hostName;

        juce::MemoryBlock after;
        ASSERT_TRUE (archiveA.loadFileAsData (after));
        EXPECT_EQ (after == before, c.asks) << c.hostName;
        EXPECT_EQ (processor.lastPresetPath, archiveA.getFullPathName());
        EXPECT_EQ (processor.presetNameValue.toString(), c.asks ? c.hostName : "A") << c.hostName;
    }

    // A load from the menu ends the question again.
    loadAFromTheMenu();
    const auto asked = chooser->saveRequests.size();
    window.choose (&window.getOverwriteButton());
    EXPECT_EQ (chooser->saveRequests.size(), asked);
}

// presetNameMatchesPath compares the name, minus at most one trailing asterisk, with the file name
// minus .zip, case-sensitively; an empty or relative path counts as a match, an empty name never
// does.
TEST (PresetNameAndPath, ANameBelongsToTheArchiveOfTheSameFileName)
{
    struct Case { const char* name; const char* path; bool matches; };
    const Case cases[] = {
        { "A", "/p/A.zip", true },
        { "A*", "/p/A.zip", true },
        { "A**", "/p/A.zip", false },
        { "B", "/p/A.zip", false },
        { "a", "/p/A.zip", false },
        { "", "/p/A.zip", false },
        { "a.b", "/p/a.b.zip", true },
        { "My Preset", "/p/sub/My Preset.zip", true },
        { "B", "", true },              // no archive to overwrite
        { "B", "relative/A.zip", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PluginSettingState::presetNameMatchesPath (c.name, c.path), c.matches) << c.name << " " << c.path;

    // A file name with bytes that are not text names its preset as the
    // preset name stores it: with a replacement for each.
    const auto path = stringOfBytes ("/p/A\xed\xa0\x80.zip");
    EXPECT_TRUE (PluginSettingState::presetNameMatchesPath (juce::String::fromUTF8 ("A\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd*"), path));
    EXPECT_FALSE (PluginSettingState::presetNameMatchesPath ("A", path));
}
