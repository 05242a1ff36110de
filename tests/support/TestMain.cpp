#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The framework's GUI and message classes need their initialiser; no display
// is required for processors, editors and image rendering.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    // Every processor reads (and may write) the per-user settings file and
    // derives preset folders from the documents folder: keep both inside a
    // scratch folder of this run, never in the user's real folders. CTest
    // runs many of these processes at once, so the folder is made atomically
    // and also serves as the temporary folder: two runs never share a file.
    const char* base = std::getenv ("TMPDIR");
    std::string pattern = std::string (base != nullptr && *base != 0 ? base : "/tmp") + "/zentavo-test-XXXXXX";
    std::vector<char> name (pattern.begin(), pattern.end());
    name.push_back (0);

    if (mkdtemp (name.data()) == nullptr)
    {
        std::perror ("mkdtemp");
        return 1;
    }

    const juce::File scratch (juce::String (name.data()));
    scratch.getChildFile ("config").createDirectory();
    scratch.getChildFile ("Documents").createDirectory();
    scratch.getChildFile ("tmp").createDirectory();
    setenv ("XDG_CONFIG_HOME", scratch.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DOCUMENTS_DIR", scratch.getChildFile ("Documents").getFullPathName().toRawUTF8(), 1);
    setenv ("TMPDIR", scratch.getChildFile ("tmp").getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInit;
        result = RUN_ALL_TESTS();
    }

    scratch.deleteRecursively();
    return result;
}
