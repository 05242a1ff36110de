#include "EditorPicture.h"

#include "core/ZentavoAudioProcessor.h"
#include "Gallery.h"

#include <cstdlib>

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
        image = snapshotOf (*editor);
    }

    scratch.deleteRecursively();
    return image;
}
