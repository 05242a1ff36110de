// Writes the gallery of the editor's looks as PNG files into a folder. Needs no
// display: every picture is painted into an image.
//
//   zentavo_snapshot <output-folder>
//   zentavo_snapshot --editor <file.png>     the whole editor at scale 1

#include "EditorPicture.h"
#include "Gallery.h"

#include "core/GuiPalette.h"
#include "lookandfeel/KsDefaultLookHolder.h"

#include <iostream>

namespace
{
    // Deletes any existing file first, because a JUCE FileOutputStream appends to a file that
    // already exists. Returns false if the image is invalid, the stream failed to open or PNG
    // encoding fails.
    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        return image.isValid() && out.openedOk() && png.writeImageToStream (image, out);
    }

    int writeEditorPicture (const juce::File& file)
    {
        // Short-circuit order means nothing is rendered when the parent folder can't be created.
        // Either failure returns 1.
        if (! file.getParentDirectory().createDirectory() || ! writePng (renderEditorPicture (1.0f), file))
        {
            std::cerr << "failed to write " << file.getFullPathName() << "\n";
            return 1;
        }

        std::cout << file.getFullPathName() << "\n";
        return 0;
    }
}

int main (int argc, char** argv)
{
    // argv[1] is read only when argc is 3, so shorter command lines never index past argv. A lone
    // "--editor" argument counts as the folder form.
    const bool editorPicture = argc == 3 && juce::String (argv[1]) == "--editor";
    if (argc != 2 && ! editorPicture)
    {
        std::cerr << "usage: zentavo_snapshot <output-folder>\n"
                     "       zentavo_snapshot --editor <file.png>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceInit;

    if (editorPicture)
        return writeEditorPicture (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[2])));

    // Relative paths resolve against the working directory. Absolute paths are used as given.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    int failures = 0;
    {
        juce::SharedResourcePointer<GuiPalette> palette;
        KsDefaultLookHolder look;   // serves the embedded typefaces to every picture
        applyEditorColours (look.get(), *palette);

        // A failed page is counted and the loop goes on, so the remaining pages are still written.
        for (const auto& page : getGalleryPages())
        {
            const auto file = folder.getChildFile (page.fileName);
            if (writePng (page.render(), file))
            {
                std::cout << file.getFullPathName() << "\n";
            }
            else
            {
                std::cerr << "failed to write " << file.getFullPathName() << "\n";
                ++failures;
            }
        }
    }

    // Exits with 0 only if every page was written. Write failures give 1, usage errors 2.
    return failures == 0 ? 0 : 1;
}
