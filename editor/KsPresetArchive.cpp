#include "editor/KsPresetArchive.h"
#include "core/StateChunk.h"

namespace KsPresetArchive
{
static_assert (maxPresetBytes == StateChunk::maxTextBytes, "one size bound for every state text");

namespace
{
    const juce::String archiveExtension (".zip");
    const juce::String entryExtension (".kspreset");
    const juce::String temporaryPrefix (".");
    const juce::String temporarySuffix (".saving");

    // Reads at most limit + 1 bytes, so that "too large" can be told apart
    // from "exactly the limit" without trusting any declared length.
    bool readBounded (juce::InputStream& in, juce::MemoryBlock& out, juce::int64 limit)
    {
        juce::MemoryOutputStream sink (out, false);
        char buffer[16384];

        while (! in.isExhausted())
        {
            const auto wanted = (int) juce::jmin ((juce::int64) sizeof (buffer), limit + 1 - (juce::int64) sink.getDataSize());

            if (wanted <= 0)
                return false;

            const auto got = in.read (buffer, wanted);

            if (got <= 0)
                break;

            sink.write (buffer, (size_t) got);
        }

        sink.flush();
        return (juce::int64) out.getSize() <= limit;
    }

    // An archive entry passes the same guarded reading as a host chunk.
    std::unique_ptr<juce::XmlElement> parseBytes (const void* data, size_t size)
    {
        return StateChunk::parseBytes (data, size);
    }
}

SaveTarget targetForChosenFile (const juce::File& chosen)
{
    auto entryFile = chosen;

    // Only the exact lower-case ".zip" is taken off, as the archive is always
    // written with it; any other spelling is part of the name.
    if (entryFile.getFileExtension() == archiveExtension)
        entryFile = entryFile.withFileExtension ({});

    if (! entryFile.getFileExtension().equalsIgnoreCase (entryExtension))
        entryFile = entryFile.getSiblingFile (entryFile.getFileName() + entryExtension);

    return { entryFile.withFileExtension (archiveExtension), entryFile.getFileName(),
             entryFile.getFileNameWithoutExtension() };
}

SaveTarget targetForCurrentPath (const juce::File& currentPreset)
{
    const auto entryFile = currentPreset.withFileExtension (entryExtension);
    return { currentPreset.withFileExtension (archiveExtension), entryFile.getFileName(),
             entryFile.getFileNameWithoutExtension() };
}

juce::String stateToDocument (const juce::XmlElement& state)
{
    return state.toString (juce::XmlElement::TextFormat());
}

juce::String stateToText (const juce::XmlElement& state)
{
    return state.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

juce::MemoryBlock buildArchive (const juce::String& entryName, const juce::String& xmlText, juce::Time entryTime)
{
    juce::MemoryBlock entryData (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());

    juce::ZipFile::Builder builder;
    builder.addEntry (new juce::MemoryInputStream (std::move (entryData)), 1, entryName, entryTime);

    juce::MemoryBlock archive;
    {
        juce::MemoryOutputStream archiveOut (archive, false);
        builder.writeToStream (archiveOut, nullptr);
    }
    return archive;
}

juce::Result writeArchive (const SaveTarget& target, const juce::XmlElement& state)
{
    const auto folder = target.archive.getParentDirectory();

    if (target.archive.isDirectory())
        return juce::Result::fail ("\"" + target.archive.getFullPathName() + "\" is a folder.");

    if (const auto made = folder.createDirectory(); made.failed())
        return juce::Result::fail ("The folder \"" + folder.getFullPathName() + "\" could not be created.");

    const auto data = buildArchive (target.entryName, stateToDocument (state), juce::Time::getCurrentTime());

    const auto temporary = folder.getNonexistentChildFile (temporaryPrefix + target.archive.getFileNameWithoutExtension(),
                                                           temporarySuffix, false);
    const auto cannotWrite = juce::Result::fail ("\"" + target.archive.getFullPathName() + "\" could not be written.");

    {
        juce::FileOutputStream out (temporary, 16384);

        if (out.failedToOpen())
            return cannotWrite;

        const auto written = out.write (data.getData(), data.getSize());
        out.flush();

        if (! written || out.getStatus().failed())
        {
            temporary.deleteFile();
            return cannotWrite;
        }
    }

    // A short write (disk full, size limit) can go unreported by the stream:
    // only a temporary that reads back exactly may replace the archive.
    juce::MemoryBlock check;

    if (! temporary.loadFileAsData (check) || check != data)
    {
        temporary.deleteFile();
        return cannotWrite;
    }

    // One rename: the old archive stays whole until the new one is complete.
    if (! temporary.replaceFileIn (target.archive))
    {
        temporary.deleteFile();
        return cannotWrite;
    }

    return juce::Result::ok();
}

std::unique_ptr<juce::XmlElement> readArchive (const juce::File& archive)
{
    if (! archive.existsAsFile())
        return {};

    juce::ZipFile zip (archive);

    if (zip.getNumEntries() <= 0)
        return {};

    std::unique_ptr<juce::InputStream> entry (zip.createStreamForEntry (0));

    if (entry == nullptr)
        return {};

    juce::MemoryBlock bytes;

    if (! readBounded (*entry, bytes, maxPresetBytes))
        return {};

    return parseBytes (bytes.getData(), bytes.getSize());
}

std::unique_ptr<juce::XmlElement> parseStateText (const juce::String& text)
{
    return StateChunk::parseText (text);
}

juce::File fileFromPath (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return {};

    return juce::File (path);
}

bool isTemporaryName (const juce::String& fileName)
{
    return fileName.startsWith (temporaryPrefix) && fileName.endsWith (temporarySuffix);
}
}
