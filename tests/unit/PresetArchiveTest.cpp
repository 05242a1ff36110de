/*
 * Tests for KsPresetArchive: mapping a chosen file to an archive path, entry name and preset name,
 * and refusing unusable names. Other tests cover writing a one-entry deflated zip, reading it back
 * within a size bound, the one-line clipboard text form, and absolute-path parsing. Write tests
 * use a fresh temp folder and then count its children, so a leftover entry file or temporary fails
 * them. Failure tests use a read-only folder, a file-size limit, or a directory in the archive's
 * place, and require the old archive to stay byte-for-byte unchanged. Read tests feed damaged,
 * empty, non-XML and oversized archives and expect nullptr.
 */
#include <gtest/gtest.h>

#include "editor/KsPresetArchive.h"

#include <juce_core/juce_core.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
    // Creates a unique, nonexistent child of the temp directory. The destructor first restores
    // 0755, because a test may leave the folder at 0555 and recursive deletion then could not
    // remove its contents.
    struct TempFolder
    {
        TempFolder() : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                                   .getNonexistentChildFile ("zentavo-presets", "")) { folder.createDirectory(); }
        ~TempFolder()
        {
            chmod (folder.getFullPathName().toRawUTF8(), 0755);
            folder.deleteRecursively();
        }
        juce::File folder;
    };

    // The smallest state the tests need. amp_vol is the value the round-trip tests compare after
    // reading back.
    juce::XmlElement stateWithValue (double value)
    {
        juce::XmlElement xml ("DIZERIDAZAZ");
        xml.setAttribute ("presetName", "x");
        xml.setAttribute ("amp_vol", value);
        return xml;
    }

    juce::MemoryBlock readBytes (const juce::File& f)
    {
        juce::MemoryBlock mb;
        f.loadFileAsData (mb);
        return mb;
    }

    // An archive whose first entry holds the given bytes.
    void writeZipWithEntry (const juce::File& target, const juce::String& entryName, const juce::MemoryBlock& data)
    {
        juce::ZipFile::Builder builder;
        // The memory stream reads data in place without copying it, so data must outlive
        // writeToStream, which it does within this function.
        builder.addEntry (new juce::MemoryInputStream (data.getData(), data.getSize(), false), 9, entryName,
                          juce::Time::getCurrentTime());
        // The old file is deleted first because a FileOutputStream on an existing file writes from
        // its end, which would leave the old bytes in front.
        target.deleteFile();
        juce::FileOutputStream out (target);
        builder.writeToStream (out, nullptr);
    }
}

TEST (PresetArchive, ChosenNamesGiveOneArchiveAndEntry)
{
    const auto folder = juce::File ("/tmp/F");
    struct Case { const char* chosen; const char* archive; const char* entry; const char* name; };
    // Extension rules, traced: a bare name gains ".zip"; ".zip" and ".kspreset" are stripped;
    // "a.b" keeps ".b" as part of the name. ".KSPRESET" is stripped and kept in its own case as
    // the entry name, but ".ZIP" is not recognised, so "odd.ZIP" becomes the name itself.
    const Case cases[] = {
        { "My Preset", "My Preset.zip", "My Preset.kspreset", "My Preset" },
        { "My Preset.zip", "My Preset.zip", "My Preset.kspreset", "My Preset" },
        { "My Preset.kspreset", "My Preset.zip", "My Preset.kspreset", "My Preset" },
        { "a.b", "a.b.zip", "a.b.kspreset", "a.b" },
        { "loud.KSPRESET", "loud.zip", "loud.KSPRESET", "loud" },
        { "odd.ZIP", "odd.ZIP.zip", "odd.ZIP.kspreset", "odd.ZIP" },
    };

    for (const auto& c : cases)
    {
        const auto t = KsPresetArchive::targetForChosenFile (folder.getChildFile (c.chosen));
        EXPECT_EQ (t.archive, folder.getChildFile (c.archive)) << c.chosen;
        EXPECT_EQ (t.entryName, juce::String (c.entry)) << c.chosen;
        EXPECT_EQ (t.presetName, juce::String (c.name)) << c.chosen;
    }

    // Overwriting an existing archive keeps its path and derives the entry and preset names from
    // it.
    const auto over = KsPresetArchive::targetForCurrentPath (folder.getChildFile ("Pad.zip"));
    EXPECT_EQ (over.archive, folder.getChildFile ("Pad.zip"));
    EXPECT_EQ (over.entryName, "Pad.kspreset");
    EXPECT_EQ (over.presetName, "Pad");
}

TEST (PresetArchive, TypedNamesStayNamesInTheChosenFolder)
{
    const juce::String folder ("/tmp/F");
    struct Case { juce::String chosen; const char* archive; bool refused; };
    // A "~" inside an absolute path is kept as a literal name and never expanded. 251 characters
    // plus ".zip" gives a 255-character file name and is accepted; 252 is refused. Empty names,
    // names starting with a dot, "..", and relative paths are all refused.
    const Case cases[] = {
        { folder + "/~.zip", "/tmp/F/~.zip", false },
        { folder + "/~root.zip", "/tmp/F/~root.zip", false },
        { folder + "/~root", "/tmp/F/~root.zip", false },
        { folder + "/~/x", "/tmp/F/~/x.zip", false },          // a folder really named "~"
        { folder + "/a..b", "/tmp/F/a..b.zip", false },
        { folder + "/" + juce::String::repeatedString ("n", 251), "", false },
        { folder + "/" + juce::String::repeatedString ("n", 252), "", true },
        { folder + "/.zip", "", true },
        { folder + "/.kspreset", "", true },
        { folder + "/.KSPRESET.zip", "", true },
        { folder + "/.hidden", "", true },
        { folder + "/..", "", true },
        { "~.zip", "", true },                                   // a "~" the chooser could not expand
        { "~root.zip", "", true },
        { "relative/x.zip", "", true },
    };

    for (const auto& c : cases)
    {
        // The raw string is kept as given, so relative and "~" inputs reach checkChosenFile
        // unaltered.
        const auto chosen = juce::File::createFileWithoutCheckingPath (c.chosen);
        const auto problem = KsPresetArchive::checkChosenFile (chosen);
        const auto target = KsPresetArchive::targetForChosenFile (chosen);
        EXPECT_EQ (problem.isNotEmpty(), c.refused) << c.chosen << ": " << problem;

        if (c.refused)
        {
            // A refused choice gives a default File as its archive, so nothing can be written for
            // it.
            EXPECT_EQ (target.archive, juce::File()) << c.chosen;
        }
        else if (*c.archive != 0)
        {
            // Cases with an empty expected archive only check whether the name is refused.
            EXPECT_EQ (target.archive.getFullPathName(), juce::String (c.archive)) << c.chosen;
        }
    }

    // Paths still stepping through "." or "..", as no chooser should answer.
    for (const auto* raw : { "/tmp/F/a/../b", "/tmp/F/../b", "/tmp/F/./b" })
    {
        EXPECT_TRUE (KsPresetArchive::checkChosenFile (juce::File::createFileWithoutCheckingPath (raw)).isNotEmpty()) << raw;
    }

    // An empty name before ".zip" gets this exact user-facing message.
    EXPECT_EQ (KsPresetArchive::checkChosenFile (juce::File ("/tmp/F/.zip")), "Please type a name for the preset.");
}

TEST (PresetArchive, SaveWritesOneDeflatedEntryAndNothingElse)
{
    TempFolder tmp;
    const auto target = KsPresetArchive::targetForChosenFile (tmp.folder.getChildFile ("My Preset"));
    ASSERT_TRUE (KsPresetArchive::writeArchive (target, stateWithValue (0.25)).wasOk());

    // Only the archive is left in the folder: no entry file, no temporary.
    const auto files = tmp.folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    // Searches non-recursively and counts directories too, so any stray temporary or folder fails
    // the test.
    ASSERT_EQ (files.size(), 1);
    EXPECT_EQ (files[0].getFileName(), "My Preset.zip");

    juce::ZipFile zip (files[0]);
    ASSERT_EQ (zip.getNumEntries(), 1);
    EXPECT_EQ (zip.getEntry (0)->filename, "My Preset.kspreset");
    const auto raw = readBytes (files[0]);
    // Assumes the first local header starts at byte 0. Offset 8 in that header is the compression
    // method, and 8 means deflate.
    EXPECT_EQ (static_cast<const juce::uint8*> (raw.getData())[8], 8);   // local header: deflate

    auto xml = KsPresetArchive::readArchive (files[0]);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "DIZERIDAZAZ");
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("amp_vol"), 0.25);
}

TEST (PresetArchive, SaveCreatesMissingFoldersAndReplacesTheOldArchive)
{
    TempFolder tmp;
    const auto target = KsPresetArchive::targetForChosenFile (tmp.folder.getChildFile ("a/b/Pad"));
    // Saving twice to the same target must replace the archive, not fail or add a second file.
    ASSERT_TRUE (KsPresetArchive::writeArchive (target, stateWithValue (0.1)).wasOk());
    ASSERT_TRUE (KsPresetArchive::writeArchive (target, stateWithValue (0.9)).wasOk());

    auto xml = KsPresetArchive::readArchive (tmp.folder.getChildFile ("a/b/Pad.zip"));
    ASSERT_NE (xml, nullptr);
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("amp_vol"), 0.9);
    // "a/b" holds only Pad.zip after both saves, so no temporary is left behind.
    EXPECT_EQ (tmp.folder.getChildFile ("a/b").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (PresetArchive, UsersOwnEntryFileBesideTheArchiveIsLeftAlone)
{
    TempFolder tmp;
    const auto mine = tmp.folder.getChildFile ("Pad.kspreset");
    ASSERT_TRUE (mine.replaceWithText ("my own notes"));

    // "Pad.kspreset" maps to Pad.zip with the same entry name, but the user's file on disk is
    // neither read nor removed.
    const auto target = KsPresetArchive::targetForChosenFile (mine);
    ASSERT_TRUE (KsPresetArchive::writeArchive (target, stateWithValue (0.5)).wasOk());
    EXPECT_EQ (mine.loadFileAsString(), "my own notes");
    EXPECT_TRUE (tmp.folder.getChildFile ("Pad.zip").existsAsFile());
}

TEST (PresetArchive, FailedWriteKeepsTheOldArchiveByteForByte)
{
    // The super-user ignores the 0555 mode, so the write would succeed and the test would mean
    // nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the super-user";

    TempFolder tmp;
    const auto target = KsPresetArchive::targetForChosenFile (tmp.folder.getChildFile ("Pad"));
    ASSERT_TRUE (KsPresetArchive::writeArchive (target, stateWithValue (0.3)).wasOk());
    const auto before = readBytes (target.archive);

    // With the folder read-only, the write cannot create any file in it. Permissions are restored
    // right after the call, before any assertion can end the test.
    chmod (tmp.folder.getFullPathName().toRawUTF8(), 0555);
    const auto result = KsPresetArchive::writeArchive (target, stateWithValue (0.7));
    chmod (tmp.folder.getFullPathName().toRawUTF8(), 0755);

    EXPECT_TRUE (result.failed());
    // The error message must name the archive it failed to write.
    EXPECT_TRUE (result.getErrorMessage().contains ("Pad.zip"));
    EXPECT_EQ (readBytes (target.archive), before);
    EXPECT_EQ (tmp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (PresetArchive, WriteCutShortKeepsTheOldArchiveByteForByte)
{
    TempFolder tmp;
    const auto target = KsPresetArchive::targetForChosenFile (tmp.folder.getChildFile ("Pad"));
    ASSERT_TRUE (KsPresetArchive::writeArchive (target, stateWithValue (0.3)).wasOk());
    const auto before = readBytes (target.archive);

    // A file size limit makes the write fail part-way, whoever runs the test.
    rlimit old {};
    // With a 64-byte limit, writing past it raises SIGXFSZ, which by default ends the process.
    // Ignoring the signal makes the write fail with an error instead. Both the limit and the
    // handler are restored right after the call.
    getrlimit (RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit tiny = old;
    tiny.rlim_cur = 64;
    setrlimit (RLIMIT_FSIZE, &tiny);

    const auto result = KsPresetArchive::writeArchive (target, stateWithValue (0.7));

    setrlimit (RLIMIT_FSIZE, &old);
    std::signal (SIGXFSZ, oldHandler);

    EXPECT_TRUE (result.failed());
    EXPECT_EQ (readBytes (target.archive), before);
    EXPECT_EQ (tmp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (PresetArchive, AFolderInTheArchivesPlaceIsAFailure)
{
    TempFolder tmp;
    tmp.folder.getChildFile ("Pad.zip").createDirectory();
    const auto target = KsPresetArchive::targetForChosenFile (tmp.folder.getChildFile ("Pad"));
    // A directory named like the archive makes the write fail, and the directory must survive with
    // nothing added beside it.
    EXPECT_TRUE (KsPresetArchive::writeArchive (target, stateWithValue (0.3)).failed());
    EXPECT_TRUE (tmp.folder.getChildFile ("Pad.zip").isDirectory());
    EXPECT_EQ (tmp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (PresetArchive, LongNamesSaveWithAShortTemporary)
{
    TempFolder tmp;
    const auto name = juce::String::repeatedString ("n", 251);
    const auto target = KsPresetArchive::targetForChosenFile (tmp.folder.getChildFile (name));
    // The archive name reaches 255 characters, yet the save succeeds and leaves only the archive.
    // So any temporary it uses fits within that name length.
    ASSERT_TRUE (KsPresetArchive::writeArchive (target, stateWithValue (0.4)).wasOk());
    EXPECT_TRUE (tmp.folder.getChildFile (name + ".zip").existsAsFile());
    EXPECT_EQ (tmp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (PresetArchive, EveryFlippedByteLoadsNothingOrTheSavedState)
{
    TempFolder tmp;
    const auto target = KsPresetArchive::targetForChosenFile (tmp.folder.getChildFile ("Pad"));
    const auto state = stateWithValue (0.123456);
    ASSERT_TRUE (KsPresetArchive::writeArchive (target, state).wasOk());
    const auto good = readBytes (target.archive);
    const auto damaged = tmp.folder.getChildFile ("damaged.zip");
    int refused = 0;

    // Flips the lowest and highest bit of every byte in turn. Each damaged copy must either load
    // nothing or load a state equivalent to the saved one; a different state is never acceptable.
    for (size_t i = 0; i < good.getSize(); ++i)
    {
        for (const juce::uint8 flip : { (juce::uint8) 0x01, (juce::uint8) 0x80 })
        {
            auto bytes = good;
            static_cast<juce::uint8*> (bytes.getData())[i] ^= flip;
            ASSERT_TRUE (damaged.replaceWithData (bytes.getData(), bytes.getSize()));

            if (auto xml = KsPresetArchive::readArchive (damaged))
            {
                EXPECT_TRUE (xml->isEquivalentTo (&state, false)) << "byte " << i << " ^ " << (int) flip;
            }
            else
            {
                ++refused;
            }
        }
    }

    // The stored data and its CRC are among the bytes flipped.
    EXPECT_GT (refused, 0);
}

TEST (PresetArchive, BadArchivesReadAsNothing)
{
    TempFolder tmp;
    const auto f = tmp.folder.getChildFile ("bad.zip");

    // Not an archive at all.
    f.replaceWithText ("this is not a zip");
    EXPECT_EQ (KsPresetArchive::readArchive (f), nullptr);

    // An empty archive.
    {
        juce::ZipFile::Builder builder;
        f.deleteFile();
        juce::FileOutputStream out (f);
        builder.writeToStream (out, nullptr);
    }
    EXPECT_EQ (KsPresetArchive::readArchive (f), nullptr);

    // An entry that is not XML, and an empty entry.
    writeZipWithEntry (f, "x.kspreset", juce::MemoryBlock ("no xml here", 11));
    EXPECT_EQ (KsPresetArchive::readArchive (f), nullptr);
    writeZipWithEntry (f, "x.kspreset", juce::MemoryBlock());
    EXPECT_EQ (KsPresetArchive::readArchive (f), nullptr);

    // Missing file, folder.
    EXPECT_EQ (KsPresetArchive::readArchive (tmp.folder.getChildFile ("none.zip")), nullptr);
    // Passing the folder itself as the archive must also read as nothing.
    EXPECT_EQ (KsPresetArchive::readArchive (tmp.folder), nullptr);
}

TEST (PresetArchive, EntryLargerThanTheBoundIsRefusedWhateverItsHeaderSays)
{
    TempFolder tmp;
    const auto f = tmp.folder.getChildFile ("big.zip");

    // Well-formed XML just over the bound: it compresses to almost nothing.
    juce::String text ("<DIZERIDAZAZ pad=\"");
    // The prefix is 18 characters and the closing quote and "/>" add 3, so the text is
    // maxPresetBytes + 21 bytes, just over the bound.
    text << juce::String::repeatedString ("a", (int) KsPresetArchive::maxPresetBytes) << "\"/>";
    writeZipWithEntry (f, "big.kspreset", juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    EXPECT_EQ (KsPresetArchive::readArchive (f), nullptr);

    // The same entry with its stated sizes rewritten to look tiny: the bytes
    // that inflate are what count.
    juce::MemoryBlock zip;
    f.loadFileAsData (zip);
    auto* bytes = static_cast<juce::uint8*> (zip.getData());
    const auto setSize = [] (juce::uint8* at, juce::uint32 v)
    {
        for (int b = 0; b < 4; ++b)
            at[b] = (juce::uint8) (v >> (8 * b));
    };
    // Stopping 30 bytes before the end keeps both the 4-byte signature read and the size write at
    // offset 22 or 24 inside the buffer.
    for (size_t i = 0; i + 30 < zip.getSize(); ++i)
    {
        const auto sig = juce::ByteOrder::littleEndianInt (bytes + i);
        if (sig == 0x04034b50)        // local header: uncompressed size at 22
            setSize (bytes + i + 22, 100);
        else if (sig == 0x02014b50)   // central header: uncompressed size at 24
            setSize (bytes + i + 24, 100);
    }
    // Only the stated sizes change; the deflated data still inflates past the bound, so the read
    // must still refuse it.
    f.replaceWithData (zip.getData(), zip.getSize());
    EXPECT_EQ (KsPresetArchive::readArchive (f), nullptr);

    // Just inside the bound is accepted.
    juce::String fits ("<DIZERIDAZAZ pad=\"");
    // maxPresetBytes - 40 + 21 gives maxPresetBytes - 19 bytes, which is under the bound and must
    // be accepted.
    fits << juce::String::repeatedString ("a", (int) KsPresetArchive::maxPresetBytes - 40) << "\"/>";
    writeZipWithEntry (f, "fits.kspreset", juce::MemoryBlock (fits.toRawUTF8(), fits.getNumBytesAsUTF8()));
    EXPECT_NE (KsPresetArchive::readArchive (f), nullptr);
}

TEST (PresetArchive, ClipboardTextIsOneLineWithoutDeclarationAndBounded)
{
    // The clipboard form is a single line with no XML declaration, starting directly at the root
    // tag.
    const auto text = KsPresetArchive::stateToText (stateWithValue (0.5));
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_FALSE (text.startsWith ("<?xml"));
    EXPECT_TRUE (text.startsWith ("<DIZERIDAZAZ"));

    auto parsed = KsPresetArchive::parseStateText (text);
    ASSERT_NE (parsed, nullptr);
    EXPECT_EQ (parsed->getTagName(), "DIZERIDAZAZ");
    EXPECT_DOUBLE_EQ (parsed->getDoubleAttribute ("amp_vol"), 0.5);

    // Empty text, non-XML text and text over maxPresetBytes all parse to nullptr.
    EXPECT_EQ (KsPresetArchive::parseStateText ({}), nullptr);
    EXPECT_EQ (KsPresetArchive::parseStateText ("hello"), nullptr);

    juce::String huge ("<DIZERIDAZAZ pad=\"");
    huge << juce::String::repeatedString ("a", (int) KsPresetArchive::maxPresetBytes) << "\"/>";
    EXPECT_EQ (KsPresetArchive::parseStateText (huge), nullptr);
}

TEST (PresetArchive, OnlyAbsolutePathsNameFiles)
{
    // Empty and relative paths both give a default File; only an absolute path names a real file.
    EXPECT_EQ (KsPresetArchive::fileFromPath ({}), juce::File());
    EXPECT_EQ (KsPresetArchive::fileFromPath ("relative/presets"), juce::File());
    EXPECT_EQ (KsPresetArchive::fileFromPath ("/tmp/presets"), juce::File ("/tmp/presets"));
}
