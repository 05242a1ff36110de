// Writes the gallery of the editor's looks as PNG files into a folder. Needs no
// display: every picture is painted into an image.
//
//   zentavo_snapshot <output-folder>

#include "Gallery.h"

#include "core/GuiPalette.h"
#include "lookandfeel/KsDefaultLookHolder.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: zentavo_snapshot <output-folder>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceInit;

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

        for (const auto& page : getGalleryPages())
        {
            const auto file = folder.getChildFile (page.fileName);
            const auto image = page.render();

            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat png;

            if (image.isValid() && out.openedOk() && png.writeImageToStream (image, out))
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

    return failures == 0 ? 0 : 1;
}
