#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <unistd.h>

// The framework's GUI and message classes need their initialiser; no display
// is required for processors, editors and image rendering.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    // Every processor reads (and may write) the per-user settings file and
    // derives preset folders from the documents folder: keep both inside a
    // scratch folder of this run, never in the user's real folders.
    // CTest starts many of these processes at once: the process id keeps two
    // of them from picking the same "nonexistent" folder.
    const auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getNonexistentChildFile ("zentavo-test-home-" + juce::String ((int) getpid()), "");
    scratch.getChildFile ("config").createDirectory();
    scratch.getChildFile ("Documents").createDirectory();
    setenv ("XDG_CONFIG_HOME", scratch.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DOCUMENTS_DIR", scratch.getChildFile ("Documents").getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInit;
        result = RUN_ALL_TESTS();
    }

    scratch.deleteRecursively();
    return result;
}
