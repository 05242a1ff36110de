#include "editor/KsPresetArchive.h"
#include "core/StateChunk.h"
#include "core/Utf8Text.h"

#include <cerrno>
#include <vector>
#include <zlib.h>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
 #define KS_PRESET_POSIX_FILES 1
#else
 #define KS_PRESET_POSIX_FILES 0
#endif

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

    // Longest file name the file systems a preset folder lives on accept.
    constexpr size_t maxFileNameBytes = 255;

    // A chosen file taken apart as text: the chosen folder, and the typed
    // name as the preset's name and its entry's name. Nothing here goes
    // through juce::File, which would read a leading "~" as a home folder.
    struct ChosenParts
    {
        juce::String folder, baseName, entryName;
    };

    ChosenParts splitChosenFile (const juce::File& chosen)
    {
        const auto path = chosen.getFullPathName();
        const auto slash = path.lastIndexOfChar (juce::File::getSeparatorChar());

        ChosenParts parts;
        parts.folder = path.substring (0, juce::jmax (0, slash));
        auto name = path.substring (slash + 1);

        // Only the exact lower-case ".zip" is taken off, as the archive is
        // always written with it; any other spelling is part of the name.
        if (name.endsWith (archiveExtension))
            name = name.dropLastCharacters (archiveExtension.length());

        const auto dot = name.lastIndexOfChar ('.');

        if (dot >= 0 && name.substring (dot).equalsIgnoreCase (entryExtension))
        {
            parts.baseName = name.substring (0, dot);
            parts.entryName = name;
        }
        else
        {
            parts.baseName = name;
            parts.entryName = name + entryExtension;
        }

        return parts;
    }

    juce::File archiveIn (const juce::String& folder, const juce::String& baseName)
    {
        return juce::File (folder + juce::File::getSeparatorString() + baseName + archiveExtension);
    }

    // The index of the archive's first entry that is a file; -1 for none.
    int firstFileEntry (const juce::ZipFile& zip)
    {
        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            const auto* entry = zip.getEntry (i);

            if (entry != nullptr && ! entry->isSymbolicLink && ! entry->filename.endsWithChar ('/')
                && ! entry->filename.endsWithChar ('\\'))
                return i;
        }

        return -1;
    }

    juce::uint32 readLE32 (const juce::uint8* p) { return juce::ByteOrder::littleEndianInt (p); }
    juce::uint32 readLE16 (const juce::uint8* p) { return juce::ByteOrder::littleEndianShort (p); }

    struct CentralEntry
    {
        juce::String filename;
        juce::uint32 crc;
    };

    struct CentralDirectory
    {
        std::vector<CentralEntry> entries;
        bool namesAreText = true;
    };

    // The names and CRCs of the archive's central directory, walked the way
    // juce::ZipFile walks it, so that entry i here is entry i there. The
    // framework keeps no CRC, so the check has to find it itself.
    CentralDirectory readCentralDirectory (const juce::MemoryBlock& archive)
    {
        CentralDirectory directory;
        auto& found = directory.entries;
        const auto* data = static_cast<const juce::uint8*> (archive.getData());
        const auto size = archive.getSize();

        if (size < 22)
            return directory;

        const auto lowest = size > 22 + 1048576 ? size - 22 - 1048576 : (size_t) 0;
        size_t end = size - 22;

        while (readLE32 (data + end) != 0x06054b50)
        {
            if (end == lowest)
                return directory;
            --end;
        }

        const auto count = (int) readLE16 (data + end + 10);
        size_t pos = readLE32 (data + end + 16);

        if (pos >= 4 && pos + 4 <= size && readLE32 (data + pos) != 0x02014b50 && readLE32 (data + pos - 4) == 0x02014b50)
            pos -= 4;

        for (int i = 0; i < count && pos < size && pos + 46 <= size; ++i)
        {
            const auto* header = data + pos;
            const auto nameLength = (size_t) readLE16 (header + 28);

            if (pos + 46 + nameLength > size)
                break;

            const auto* name = reinterpret_cast<const char*> (header + 46);

            if (nameLength > 0 && ! juce::CharPointer_UTF8::isValidString (name, (int) nameLength))
            {
                directory.namesAreText = false;
                break;
            }

            found.push_back ({ juce::String::fromUTF8 (name, (int) nameLength), readLE32 (header + 16) });
            pos += 46 + nameLength + readLE16 (header + 30) + readLE16 (header + 32);
        }

        return directory;
    }

    bool crcMatches (const CentralDirectory& directory, const juce::ZipFile& zip, int index,
                     const juce::MemoryBlock& content)
    {
        const auto& entries = directory.entries;

        if ((int) entries.size() != zip.getNumEntries() || entries[(size_t) index].filename != zip.getEntry (index)->filename)
            return false;

        auto crc = crc32 (0L, Z_NULL, 0);
        crc = crc32 (crc, static_cast<const Bytef*> (content.getData()), (uInt) content.getSize());
        return (juce::uint32) crc == entries[(size_t) index].crc;
    }

   #if KS_PRESET_POSIX_FILES
    bool sameFile (const struct stat& a, const struct stat& b)
    {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    }

    // The whole file when it is a regular file of at most limit bytes. The
    // type and size are known before it is opened, and the file opened is
    // checked to be the one looked at, so a pipe or device is never opened
    // and a growing file is never read past the bound.
    bool loadRegularFile (const juce::File& file, juce::MemoryBlock& out, juce::int64 limit)
    {
        const auto path = file.getFullPathName();
        struct stat seen {};

        if (path.isEmpty() || ::stat (path.toRawUTF8(), &seen) != 0 || ! S_ISREG (seen.st_mode) || seen.st_size > limit)
            return false;

        const auto fd = ::open (path.toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);

        if (fd < 0)
            return false;

        struct stat opened {};
        auto ok = ::fstat (fd, &opened) == 0 && S_ISREG (opened.st_mode) && sameFile (seen, opened)
                  && opened.st_size <= limit;

        if (ok)
        {
            out.setSize ((size_t) opened.st_size + 1);
            size_t got = 0;

            for (;;)
            {
                if (got == out.getSize())
                {
                    if ((juce::int64) got > limit)
                        break;
                    out.setSize ((size_t) juce::jmin (limit + 1, (juce::int64) got * 2 + 4096));
                }

                const auto n = ::read (fd, static_cast<char*> (out.getData()) + got, out.getSize() - got);

                if (n < 0 && errno == EINTR)
                    continue;

                if (n <= 0)
                {
                    ok = n == 0;
                    break;
                }

                got += (size_t) n;
            }

            ok = ok && (juce::int64) got <= limit;
            out.setSize (got);
        }

        ::close (fd);
        return ok;
    }

    // A new file beside the archive, created exclusively and never through a
    // link, with a short name of its own: it cannot be a file or link that was
    // there before, and the name fits whatever the preset's name. It is
    // removed again unless it was renamed into place.
    class TemporaryBeside
    {
    public:
        explicit TemporaryBeside (const juce::File& folder)
        {
            juce::Random random;

            for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
            {
                path = (folder.getFullPathName() + juce::File::getSeparatorString() + temporaryPrefix + "ks-"
                        + juce::String::toHexString (random.nextInt64()) + temporarySuffix).toStdString();
                fd = ::open (path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);

                if (fd < 0 && errno != EEXIST)
                    break;
            }

            if (fd >= 0 && ::fstat (fd, &created) != 0)
            {
                ::close (fd);
                ::unlink (path.c_str());
                fd = -1;
            }
        }

        ~TemporaryBeside()
        {
            if (fd >= 0)
                ::close (fd);

            if (created.st_ino != 0 && ! renamed && isStillOurs())
                ::unlink (path.c_str());
        }

        bool isOpen() const { return fd >= 0; }

        bool write (const juce::MemoryBlock& data)
        {
            const auto* bytes = static_cast<const char*> (data.getData());
            size_t done = 0;

            while (done < data.getSize())
            {
                const auto n = ::write (fd, bytes + done, data.getSize() - done);

                if (n < 0 && errno == EINTR)
                    continue;

                if (n <= 0)
                    return false;

                done += (size_t) n;
            }

            return true;
        }

        // A short write (disk full, size limit) can go unreported: only a
        // file that reads back exactly may replace the archive.
        bool readsBackAs (const juce::MemoryBlock& data)
        {
            struct stat now {};

            if (::fstat (fd, &now) != 0 || now.st_size != (off_t) data.getSize())
                return false;

            juce::MemoryBlock back (data.getSize());
            size_t done = 0;

            while (done < back.getSize())
            {
                const auto n = ::pread (fd, static_cast<char*> (back.getData()) + done, back.getSize() - done, (off_t) done);

                if (n < 0 && errno == EINTR)
                    continue;

                if (n <= 0)
                    return false;

                done += (size_t) n;
            }

            return back == data;
        }

        // One rename, of this file only: the old archive stays whole until
        // the new one is complete.
        bool renameTo (const juce::File& target)
        {
            if (! isStillOurs())
                return false;

            renamed = ::rename (path.c_str(), target.getFullPathName().toRawUTF8()) == 0;
            return renamed;
        }

    private:
        bool isStillOurs() const
        {
            struct stat now {};
            return ::lstat (path.c_str(), &now) == 0 && S_ISREG (now.st_mode) && sameFile (now, created);
        }

        std::string path;
        int fd = -1;
        struct stat created {};
        bool renamed = false;
    };
   #endif
}

SaveTarget targetForChosenFile (const juce::File& chosen)
{
    if (checkChosenFile (chosen).isNotEmpty())
        return {};

    const auto parts = splitChosenFile (chosen);
    return { archiveIn (parts.folder, parts.baseName), parts.entryName, parts.baseName };
}

juce::String checkChosenFile (const juce::File& chosen)
{
    const auto path = chosen.getFullPathName();

    // A chooser that reads a typed "~name" as a home folder and finds none
    // hands back the text itself, which is no path at all.
    if (! juce::File::isAbsolutePath (path) || path.startsWithChar ('~'))
        return "\"" + path + "\" is not a file in a folder.";

    const auto parts = splitChosenFile (chosen);

    for (const auto& step : juce::StringArray::fromTokens (parts.folder, juce::File::getSeparatorString(), {}))
        if (step == "." || step == "..")
            return "\"" + path + "\" is not a file in a folder.";

    if (parts.baseName.isEmpty())
        return "Please type a name for the preset.";

    if (parts.baseName.startsWith ("."))
        return "A preset name cannot start with \".\".";

    if ((parts.baseName + archiveExtension).getNumBytesAsUTF8() > maxFileNameBytes)
        return "The name is too long.";

    return {};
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

    // The entry's name comes from the chosen file's, which may hold bytes that
    // are not text; an archive whose names are not text is never loaded.
    juce::ZipFile::Builder builder;
    builder.addEntry (new juce::MemoryInputStream (std::move (entryData)), 1, Utf8Text::withReplacements (entryName),
                      entryTime);

    juce::MemoryBlock archive;
    {
        juce::MemoryOutputStream archiveOut (archive, false);
        builder.writeToStream (archiveOut, nullptr);
    }
    return archive;
}

juce::Result writeArchive (const SaveTarget& target, const juce::XmlElement& state)
{
    if (target.archive == juce::File())
        return juce::Result::fail ("No file was chosen.");

    const auto folder = target.archive.getParentDirectory();

    if (target.archive.isDirectory())
        return juce::Result::fail ("\"" + target.archive.getFullPathName() + "\" is a folder.");

    if (const auto made = folder.createDirectory(); made.failed())
        return juce::Result::fail ("The folder \"" + folder.getFullPathName() + "\" could not be created.");

    const auto data = buildArchive (target.entryName, stateToDocument (state), juce::Time::getCurrentTime());
    const auto cannotWrite = juce::Result::fail ("\"" + target.archive.getFullPathName() + "\" could not be written.");

   #if KS_PRESET_POSIX_FILES
    TemporaryBeside temporary (folder);

    if (! temporary.isOpen() || ! temporary.write (data) || ! temporary.readsBackAs (data)
        || ! temporary.renameTo (target.archive))
        return cannotWrite;
   #else
    const auto temporary = folder.getNonexistentChildFile (temporaryPrefix + "ks", temporarySuffix, false);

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

    juce::MemoryBlock check;

    if (! temporary.loadFileAsData (check) || check != data || ! temporary.replaceFileIn (target.archive))
    {
        temporary.deleteFile();
        return cannotWrite;
    }
   #endif

    return juce::Result::ok();
}

bool isRegularFile (const juce::File& file)
{
   #if KS_PRESET_POSIX_FILES
    struct stat info {};
    return file != juce::File() && ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
   #else
    return file.existsAsFile();
   #endif
}

std::unique_ptr<juce::XmlElement> readArchive (const juce::File& archive)
{
    juce::MemoryBlock archiveBytes;

   #if KS_PRESET_POSIX_FILES
    if (! loadRegularFile (archive, archiveBytes, maxArchiveBytes))
        return {};
   #else
    if (! archive.existsAsFile() || archive.getSize() > maxArchiveBytes || ! archive.loadFileAsData (archiveBytes)
        || (juce::int64) archiveBytes.getSize() > maxArchiveBytes)
        return {};
   #endif

    // The framework stops on a name that is not UTF-8 (in a debug build);
    // such an archive is damaged anyway.
    const auto directory = readCentralDirectory (archiveBytes);

    if (! directory.namesAreText)
        return {};

    juce::MemoryInputStream archiveStream (archiveBytes, false);
    juce::ZipFile zip (&archiveStream, false);
    const auto index = firstFileEntry (zip);

    if (index < 0)
        return {};

    std::unique_ptr<juce::InputStream> entry (zip.createStreamForEntry (index));

    if (entry == nullptr)
        return {};

    juce::MemoryBlock bytes;

    if (! readBounded (*entry, bytes, maxPresetBytes))
        return {};

    // A damaged archive can still inflate to well-formed XML with other
    // values in it: only the bytes that were stored are loaded.
    if (! crcMatches (directory, zip, index, bytes))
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
