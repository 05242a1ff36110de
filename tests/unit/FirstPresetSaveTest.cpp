#include <gtest/gtest.h>

#include "core/ZentavoAudioProcessor.h"
#include "editor/KsMainMenuHandler.h"
#include "editor/ZentavoAudioProcessorEditor.h"
#include "PresetTestSupport.h"

#include <cstdlib>

// A new user's first preset: no settings file, no preset folder yet.
namespace
{
    using namespace PresetTest;
    using Editor = ZentavoAudioProcessorEditor;

    // Answers like a user who types a name into the folder the chooser shows,
    // and notes whether that folder was there when the chooser opened.
    struct TypingChooser : FakeChooser
    {
        bool chooseFileToSave (const juce::String& title, const juce::File& start, const juce::String& filter,
                               std::function<void (const juce::File&)> done) override
        {
            starts.add (start);
            startWasFolder.add (start.isDirectory());
            saveRequests.add (title + "|" + start.getFullPathName() + "|" + filter);
            done (typedName.isEmpty() ? juce::File() : start.getChildFile (typedName));
            return true;
        }

        juce::String typedName;
        juce::Array<juce::File> starts;
        juce::Array<bool> startWasFolder;
    };

    class FirstPresetSave : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Documents and settings of their own, so no other test's preset
            // folder or settings file is seen here.
            home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("zentavo-first", "");
            documents = home.getChildFile ("Documents");
            documents.createDirectory();
            oldDocuments = juce::SystemStats::getEnvironmentVariable ("XDG_DOCUMENTS_DIR", {});
            oldConfig = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
            setenv ("XDG_DOCUMENTS_DIR", documents.getFullPathName().toRawUTF8(), 1);
            setenv ("XDG_CONFIG_HOME", home.getChildFile ("config").getFullPathName().toRawUTF8(), 1);

            processor = std::make_unique<ZentavoAudioProcessor>();
            editor.reset (static_cast<Editor*> (processor->createEditor()));

            auto services = makeFakes (unusedChooser, clipboard, launcher, dialogs);
            services.chooser.reset (chooser = new TypingChooser());
            editor->setServices (std::move (services));
        }

        void TearDown() override
        {
            editor.reset();
            processor.reset();
            setenv ("XDG_DOCUMENTS_DIR", oldDocuments.toRawUTF8(), 1);
            setenv ("XDG_CONFIG_HOME", oldConfig.toRawUTF8(), 1);
            home.deleteRecursively();
        }

        juce::File presetFolder() const { return juce::File (processor->presetFolderValue.toString()); }

        // The preset menu as the preset-name button opens it: the item texts.
        juce::StringArray presetMenuItems()
        {
            editor->presetPaths.clear();
            juce::PopupMenu menu;
            editor->buildPresetMenu (menu, processor->presetFolderValue.toString(), processor->lastPresetPath);

            juce::StringArray texts;
            for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
                if (it.getItem().subMenu == nullptr)
                    texts.add (it.getItem().text);
            return texts;
        }

        juce::File home, documents;
        juce::String oldDocuments, oldConfig;
        std::unique_ptr<ZentavoAudioProcessor> processor;
        std::unique_ptr<Editor> editor;
        TypingChooser* chooser = nullptr;
        FakeChooser* unusedChooser = nullptr;
        FakeClipboard* clipboard = nullptr;
        FakeLauncher* launcher = nullptr;
        FakeDialogs* dialogs = nullptr;
    };
}

TEST_F (FirstPresetSave, TheFirstPresetLandsInThePresetFolder)
{
    ASSERT_EQ (presetFolder(), documents.getChildFile ("Kestrune/Zentavo_free"));

    // Loading the plug-in, opening its editor and looking at the (empty)
    // preset menu make nothing on disk.
    juce::TextButton nameButton;
    editor->showPresetListMenu (&nameButton);
    EXPECT_TRUE (dialogs->menusShown.isEmpty());
    EXPECT_FALSE (documents.getChildFile ("Kestrune").exists());

    // Save (no current preset) and Save as both ask; the chooser opens inside
    // the preset folder, which the first save has made.
    for (const auto command : { KsMainMenuHandler::cmdOverwritePreset, KsMainMenuHandler::cmdSavePresetAs })
    {
        presetFolder().getParentDirectory().deleteRecursively();
        processor->presetFilePath.clear();
        processor->setLastPresetPath ({});
        chooser->typedName = "A";
        editor->handleMainMenuCommand (command);

        ASSERT_EQ (chooser->starts.getLast(), presetFolder()) << command;
        EXPECT_TRUE (chooser->startWasFolder.getLast()) << command;
        EXPECT_TRUE (presetFolder().getChildFile ("A.zip").existsAsFile()) << command;
        EXPECT_FALSE (documents.getChildFile ("Kestrune/A.zip").exists()) << command;
        EXPECT_EQ (processor->lastPresetPath, presetFolder().getChildFile ("A.zip").getFullPathName()) << command;
        EXPECT_EQ (presetMenuItems(), juce::StringArray ("A")) << command;
    }

    // The preset menu the name button opens now holds the preset.
    editor->showPresetListMenu (&nameButton);
    EXPECT_EQ (dialogs->menusShown.size(), 1);
    EXPECT_TRUE (dialogs->menusShown[0].startsWith ("1|"));
}

TEST_F (FirstPresetSave, ACancelledChooserStillLeavesAnEmptyFolderOnly)
{
    chooser->typedName = {};
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdSavePresetAs);

    EXPECT_TRUE (chooser->startWasFolder.getLast());
    EXPECT_EQ (presetFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_TRUE (processor->lastPresetPath.isEmpty());
    EXPECT_EQ (processor->presetNameValue.toString(), "Preset");
}

TEST_F (FirstPresetSave, AChosenPresetFolderDeletedLaterIsMadeAgain)
{
    const auto chosen = home.getChildFile ("Elsewhere/My Presets");
    chosen.createDirectory();
    processor->handleChosenPresetFolder (chosen);
    chosen.getParentDirectory().deleteRecursively();

    chooser->typedName = "Lead";
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdSavePresetAs);

    EXPECT_EQ (chooser->starts.getLast(), chosen);
    EXPECT_TRUE (chooser->startWasFolder.getLast());
    EXPECT_TRUE (chosen.getChildFile ("Lead.zip").existsAsFile());
    EXPECT_EQ (presetMenuItems(), juce::StringArray ("Lead"));

    // The folder the last preset went to is the next start, and is made
    // again the same way.
    chosen.deleteRecursively();
    chooser->typedName = "Pad";
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdSavePresetAs);
    EXPECT_EQ (chooser->starts.getLast(), chosen);
    EXPECT_TRUE (chooser->startWasFolder.getLast());
    EXPECT_TRUE (chosen.getChildFile ("Pad.zip").existsAsFile());
}

TEST_F (FirstPresetSave, AFileInPlaceOfTheFolderIsLeftAlone)
{
    presetFolder().getParentDirectory().createDirectory();
    presetFolder().replaceWithText ("not a folder");

    chooser->typedName = {};
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdSavePresetAs);

    EXPECT_EQ (chooser->saveRequests.size(), 1);
    EXPECT_TRUE (presetFolder().existsAsFile());
    EXPECT_EQ (presetFolder().loadFileAsString(), "not a folder");
}
