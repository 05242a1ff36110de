#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Preset files: a ".zip" archive named after the preset holding one entry
// "<name>.kspreset" with the state XML. Everything here works on files and
// text only, so it can be checked without an editor.
namespace KsPresetArchive
{
    // Largest preset text accepted from an archive entry or the clipboard. A
    // real state is a few tens of KiB; the size an archive claims for an entry
    // is not trusted, the bytes actually inflated are counted.
    constexpr juce::int64 maxPresetBytes = 4 * 1024 * 1024;

    // Largest archive file read at all. A real preset is a few kB; anything
    // above this is refused before a byte of it is read.
    constexpr juce::int64 maxArchiveBytes = 16 * 1024 * 1024;

    // Where a save goes and what the preset is then called.
    struct SaveTarget
    {
        juce::File archive;       // "<folder>/<name>.zip"
        juce::String entryName;   // "<name>.kspreset" (the chosen spelling of the extension is kept)
        juce::String presetName;  // "<name>"
    };

    // A file picked in the save chooser: "x.zip", "x.kspreset" and "x" all
    // give the archive "x.zip"; "a.b" gives "a.b.zip" with the entry "a.b.kspreset".
    // The typed name stays a name inside the chosen folder: nothing in it is
    // read as a path. A file checkChosenFile refuses gives an empty target.
    SaveTarget targetForChosenFile (const juce::File& chosen);

    // Why a file picked in the save chooser cannot be saved to, for the user;
    // empty when it can. Refused: no name before the extension, a name that
    // starts with "." (it would be hidden from the preset menu), an archive
    // name longer than a file name may be, and a path that is not absolute or
    // that steps through "." or "..".
    juce::String checkChosenFile (const juce::File& chosen);

    // Saving over the current preset path.
    SaveTarget targetForCurrentPath (const juce::File& currentPreset);

    // Builds the archive in memory, writes it to a temporary file beside the
    // target and only then replaces the target in one step, so a failure at any
    // point leaves an existing archive as it was. Creates missing parent folders.
    // The temporary has a short name of its own, is created new (an existing
    // file or link of that name is never written through) and is the only
    // file renamed.
    juce::Result writeArchive (const SaveTarget& target, const juce::XmlElement& state);

    // The archive bytes writeArchive puts on disk.
    juce::MemoryBlock buildArchive (const juce::String& entryName, const juce::String& xmlText,
                                    juce::Time entryTime);

    // The first file entry of an archive (folder and link entries are passed
    // over) parsed as XML; null when the file is not a regular file of at most
    // maxArchiveBytes, not an archive, has no such entry, the entry is larger
    // than maxPresetBytes, its bytes do not match its CRC, or it holds no
    // well-formed XML. Nothing is extracted to disk, and a pipe or device is
    // never opened.
    std::unique_ptr<juce::XmlElement> readArchive (const juce::File& archive);

    // An existing regular file (through links): never a folder, pipe, socket
    // or device, which could block or be changed by being read.
    bool isRegularFile (const juce::File& file);

    // Text (from the clipboard) read as a state through the same guarded
    // reading as an archive entry and a host chunk (StateChunk::parseText).
    std::unique_ptr<juce::XmlElement> parseStateText (const juce::String& text);

    // The state on one line without a declaration, as the clipboard carries it.
    juce::String stateToText (const juce::XmlElement& state);

    // The state XML as written into an archive entry.
    juce::String stateToDocument (const juce::XmlElement& state);

    // A path from the settings or the state as a file; a path that is not
    // absolute (a hand-edited settings file) names no file.
    juce::File fileFromPath (const juce::String& path);

    // Temporary files of a save start with a dot and never end in ".zip", so a
    // leftover from a crash never shows in the preset menu.
    bool isTemporaryName (const juce::String& fileName);
}
