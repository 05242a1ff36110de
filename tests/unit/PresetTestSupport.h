/*
 * Fake editor services for tests, each answering at once with a value the test chose beforehand.
 * Every fake records each request as a string whose fields are joined by "|", so a test can check
 * which title, folder, filter or menu shape a command used. Every fake runs its callback before
 * the calling method returns, so a command's whole chain completes in a single call. makeFakes
 * hands ownership of the new fakes to a KsEditorServices and also returns raw pointers to the same
 * objects through its reference parameters. A test can then set the answers and read the records
 * after passing the services on, for as long as the owner keeps the fakes alive.
 */
#pragma once

// Stand-ins for the desktop services of the menu commands: choosers that
// answer at once, a clipboard in memory, a launcher and dialogs that record.

#include "editor/KsEditorServices.h"

namespace PresetTest
{
    struct FakeChooser : KsFileChooserService
    {
        // Records the title, start path and filter, then gives nextFile straight to the callback
        // and reports success; if the test set no file, a default-constructed juce::File is
        // passed.
        bool chooseFileToSave (const juce::String& title, const juce::File& start, const juce::String& filter,
                               std::function<void (const juce::File&)> done) override
        {
            saveRequests.add (title + "|" + start.getFullPathName() + "|" + filter);
            done (nextFile);
            return true;
        }

        bool chooseFolder (const juce::String& title, const juce::File& start,
                           std::function<void (const juce::File&)> done) override
        {
            folderRequests.add (title + "|" + start.getFullPathName());
            done (nextFolder);
            return true;
        }

        // Values passed to the next callbacks; set them before triggering the command under test.
        juce::File nextFile, nextFolder;
        juce::StringArray saveRequests, folderRequests;
    };

    struct FakeClipboard : KsClipboardService
    {
        void copyText (const juce::String& t) override { text = t; }
        juce::String getText() override               { return text; }
        juce::String text;
    };

    struct FakeLauncher : KsLauncherService
    {
        bool openFolder (const juce::File& f) override { opened.add ("folder:" + f.getFullPathName()); return true; }
        // toString (false) leaves out GET parameters. The "folder:" and "url:" prefixes keep both
        // kinds of opening apart in a single list that keeps their order.
        bool openUrl (const juce::URL& u) override     { opened.add ("url:" + u.toString (false)); return true; }
        juce::StringArray opened;
    };

    struct FakeDialogs : KsDialogService
    {
        void showMessage (juce::Component&, const juce::String& m) override { messages.add (m); }

        // Records the message with both button labels, so a test can tell which question was
        // asked, and answers with whatever the test put in answer.
        void ask (juce::Component&, const juce::String& m, const juce::String& yes, const juce::String& no,
                  std::function<void (int)> done) override
        {
            questions.add (m + "|" + yes + "|" + no);
            done (answer);
        }

        void showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                       std::function<void (int)> done) override
        {
            // Records the item count, minimum width, item height and column limit instead of the
            // menu itself, which is enough to compare menu layouts.
            menusShown.add (juce::String (menu.getNumItems()) + "|" + juce::String (options.getMinimumWidth()) + "|"
                            + juce::String (options.getStandardItemHeight()) + "|"
                            + juce::String (options.getMaximumNumColumns()));
            done (menuAnswer);
        }

        // Both answers start at 0, which is what a JUCE popup menu reports when it is dismissed.
        int answer = 0, menuAnswer = 0;
        juce::StringArray messages, questions, menusShown;
    };

    // Each pointer argument is overwritten with the new fake, so callers pass uninitialised
    // pointers and get them filled in.
    inline KsEditorServices makeFakes (FakeChooser*& chooser, FakeClipboard*& clipboard, FakeLauncher*& launcher,
                                       FakeDialogs*& dialogs)
    {
        KsEditorServices s;
        s.chooser.reset (chooser = new FakeChooser());
        s.clipboard.reset (clipboard = new FakeClipboard());
        s.launcher.reset (launcher = new FakeLauncher());
        s.dialogs.reset (dialogs = new FakeDialogs());
        return s;
    }
}
