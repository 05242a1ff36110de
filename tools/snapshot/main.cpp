// Writes the gallery of the editor's looks as PNG files into a folder. Needs no
// display: every picture is painted into an image.
//
//   zentavo_snapshot <output-folder>
//   zentavo_snapshot <output-folder> --compare <reference-folder>
//   zentavo_snapshot --editor <file.png>     the whole editor at scale 1
//
// With --compare every picture is also checked against the PNG of the same
// name in the reference folder; a picture that differs beyond the tolerance
// (or has no reference) fails the run, and a "<name>-diff.png" showing the
// changed pixels in red is written next to it. After an intended change of a
// look, write the gallery straight into the reference folder to renew it:
//
//   build/release/tools/snapshot/zentavo_snapshot tests/reference/gallery

#include "EditorPicture.h"
#include "Gallery.h"
#include "ReferenceCompare.h"

#include "core/GuiPalette.h"
#include "lookandfeel/KsDefaultLookHolder.h"

#include <iostream>

namespace
{
    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        return image.isValid() && out.openedOk() && png.writeImageToStream (image, out);
    }

    int writeEditorPicture (const juce::File& file)
    {
        if (! file.getParentDirectory().createDirectory() || ! writePng (renderEditorPicture (1.0f), file))
        {
            std::cerr << "failed to write " << file.getFullPathName() << "\n";
            return 1;
        }

        std::cout << file.getFullPathName() << "\n";
        return 0;
    }

    /** Checks one page against its reference; prints the outcome. */
    bool matchesReference (const juce::Image& image, const juce::File& written, const juce::File& referenceFolder)
    {
        const auto referenceFile = referenceFolder.getChildFile (written.getFileName());
        const auto diffFile = written.getSiblingFile (written.getFileNameWithoutExtension() + "-diff.png");
        diffFile.deleteFile();

        if (! referenceFile.existsAsFile())
        {
            std::cerr << "no reference " << referenceFile.getFullPathName()
                      << " (write the gallery into the reference folder to create it)\n";
            return false;
        }

        const auto reference = juce::ImageFileFormat::loadFrom (referenceFile);
        const ReferenceCompare compare;
        const auto result = compare.compare (image, reference);

        if (result.passed)
            return true;

        writePng (compare.diffPicture (image, reference), diffFile);

        if (! result.sameSize)
            std::cerr << written.getFileName() << ": " << image.getWidth() << "x" << image.getHeight()
                      << ", the reference is " << reference.getWidth() << "x" << reference.getHeight();
        else
            std::cerr << written.getFileName() << ": " << result.changedPixels << " of " << result.totalPixels
                      << " pixels differ from the reference (largest channel difference " << result.largestChannelDifference << ")";

        std::cerr << "; see " << diffFile.getFullPathName() << "\n";
        return false;
    }
}

int main (int argc, char** argv)
{
    const bool comparing = argc == 4 && juce::String (argv[2]) == "--compare";
    const bool editorPicture = argc == 3 && juce::String (argv[1]) == "--editor";

    if (argc != 2 && ! comparing && ! editorPicture)
    {
        std::cerr << "usage: zentavo_snapshot <output-folder> [--compare <reference-folder>]\n"
                     "       zentavo_snapshot --editor <file.png>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceInit;

    if (editorPicture)
        return writeEditorPicture (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[2])));

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto folder = cwd.getChildFile (juce::String::fromUTF8 (argv[1]));
    const auto referenceFolder = comparing ? cwd.getChildFile (juce::String::fromUTF8 (argv[3])) : juce::File();

    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    int failures = 0, mismatches = 0;
    {
        juce::SharedResourcePointer<GuiPalette> palette;
        KsDefaultLookHolder look;   // serves the embedded typefaces to every picture
        applyEditorColours (look.get(), *palette);

        for (const auto& page : getGalleryPages())
        {
            const auto file = folder.getChildFile (page.fileName);
            const auto image = page.render();

            if (writePng (image, file))
            {
                std::cout << file.getFullPathName() << "\n";
            }
            else
            {
                std::cerr << "failed to write " << file.getFullPathName() << "\n";
                ++failures;
                continue;
            }

            if (comparing && ! matchesReference (image, file, referenceFolder))
                ++mismatches;
        }
    }

    if (mismatches > 0)
        std::cerr << mismatches << " picture(s) differ from " << referenceFolder.getFullPathName() << "\n";

    return failures == 0 && mismatches == 0 ? 0 : 1;
}
