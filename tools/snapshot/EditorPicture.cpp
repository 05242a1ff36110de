#include "EditorPicture.h"

#include "core/ZentavoAudioProcessor.h"
#include "Gallery.h"

#include <cstdlib>

// The framework's own step of the message loop on Linux; modal loops are off
// in this build, so the loop cannot be run for a while any other way.
namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace
{
    // A new editor defers some of its first updates (the delay read-out's
    // texts among them) to the message loop, which a window would have run
    // before it is ever seen. Runs the loop until nothing is pending, within
    // a short bound, as the editor's own timers keep posting.
    void runPendingMessages()
    {
        constexpr juce::uint32 limitMs = 500;
        const auto start = juce::Time::getMillisecondCounter();

        while (juce::Time::getMillisecondCounter() - start < limitMs)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                break;
    }
}

juce::Image renderEditorPicture (float scale)
{
    const auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getNonexistentChildFile ("zentavo-picture-home", "");
    scratch.getChildFile ("config").createDirectory();
    scratch.getChildFile ("Documents").createDirectory();
    setenv ("XDG_CONFIG_HOME", scratch.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DOCUMENTS_DIR", scratch.getChildFile ("Documents").getFullPathName().toRawUTF8(), 1);

    juce::Image image;
    {
        ZentavoAudioProcessor processor;
        processor.scaleFactor = scale;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        runPendingMessages();
        image = snapshotOf (*editor);
    }

    scratch.deleteRecursively();
    return image;
}
