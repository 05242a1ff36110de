/*
 * Tests the system launcher from KsEditorServices::makeSystem by putting a scripted xdg-open first
 * on PATH and reading what that script recorded. FakeOpener writes the script into a fresh temp
 * folder, prepends its bin folder to PATH while it lives, and puts PATH back and deletes the
 * folder when destroyed. The first test checks that a folder name full of shell metacharacters,
 * and a web address, each arrive as exactly one argument. The second checks that rejected inputs
 * never start the opener.
 */
#include <gtest/gtest.h>

#include "editor/KsEditorServices.h"

#include <cstdlib>
#include <thread>

// The desktop opener is started directly with the path as its one argument:
// a stand-in "xdg-open" early on PATH records what it was given.
namespace
{
    struct FakeOpener
    {
        FakeOpener()
        {
            bin.createDirectory();
            const auto script = bin.getChildFile ("xdg-open");
            // The script writes the argument count and the first argument to a .part file, then
            // renames it, so the record only appears once it is complete and waitForRecord never
            // reads half of it.
            script.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + record.getFullPathName() + ".part\"\n"
                                    "mv \"" + record.getFullPathName() + ".part\" \"" + record.getFullPathName() + "\"\n",
                                    false, false, "\n");
            script.setExecutePermission (true);
            oldPath = std::getenv ("PATH");
            // The fake's folder goes ahead of the old PATH so it is found before any other
            // xdg-open; oldPath is kept for the destructor.
            setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
        }

        ~FakeOpener()
        {
            setenv ("PATH", oldPath.toRawUTF8(), 1);
            root.deleteRecursively();
        }

        // What the opener was started with, once it has run (it is detached).
        juce::StringArray waitForRecord()
        {
            // Polls up to 200 times at 10 ms, about two seconds, because the opener runs detached;
            // on timeout no file exists and the returned list is empty.
            for (int i = 0; i < 200 && ! record.existsAsFile(); ++i)
                std::this_thread::sleep_for (std::chrono::milliseconds (10));

            juce::StringArray lines;
            lines.addLines (record.loadFileAsString());
            lines.removeEmptyStrings (false);
            // Deleting the record makes the next call wait for a fresh run rather than read this
            // one again.
            record.deleteFile();
            return lines;
        }

        juce::File root { juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("zentavo-opener", "") };
        juce::File bin { root.getChildFile ("bin") };
        juce::File record { root.getChildFile ("record") };
        juce::String oldPath;
    };
}

TEST (DesktopOpener, FolderPathReachesTheOpenerAsOneUntouchedArgument)
{
    FakeOpener opener;
    auto services = KsEditorServices::makeSystem();

    // Characters a shell would act on stay part of the name.
    const auto folder = opener.root.getChildFile ("My Presets; touch pwned $(touch pwned2) 'q\"");
    ASSERT_TRUE (folder.createDirectory());

    ASSERT_TRUE (services.launcher->openFolder (folder));
    // A count of "1" shows the whole path, spaces and quotes included, came through as one
    // argument; the two file checks show the embedded commands were never run by a shell.
    EXPECT_EQ (opener.waitForRecord(), juce::StringArray ("1", folder.getFullPathName()));
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned2").exists());

    ASSERT_TRUE (services.launcher->openUrl (juce::URL ("https://kestrune.example/manual")));
    EXPECT_EQ (opener.waitForRecord(), juce::StringArray ("1", "https://kestrune.example/manual"));
}

TEST (DesktopOpener, OnlyFoldersAndWebPagesAreOpened)
{
    FakeOpener opener;
    auto services = KsEditorServices::makeSystem();

    const auto file = opener.root.getChildFile ("run-me.sh");
    file.replaceWithText ("#!/bin/sh\n", false, false, "\n");
    file.setExecutePermission (true);

    EXPECT_FALSE (services.launcher->openFolder (file));
    EXPECT_FALSE (services.launcher->openFolder (opener.root.getChildFile ("missing")));
    EXPECT_FALSE (services.launcher->openFolder (juce::File()));
    for (const auto* address : { "not a url", "file:///bin/sh", "javascript:alert(1)", "" })
        EXPECT_FALSE (services.launcher->openUrl (juce::URL (address))) << address;
    // No record at all means none of the rejected calls started the opener.
    EXPECT_FALSE (opener.record.exists());
}
