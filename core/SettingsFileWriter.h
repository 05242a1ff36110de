#pragma once

#include <juce_core/juce_core.h>

/** Replaces the contents of a settings file the way a user's own files
    expect on a POSIX system: a symbolic link keeps pointing where it did and
    its target gets the new contents; a file without write permission is left
    alone; the new contents appear all at once (written beside the target and
    renamed over it), keeping the target's permission bits. */
struct SettingsFileWriter
{
    /** The file whose contents a write replaces: `file`, or the end of the
        chain of links starting at it. None when the chain does not end. */
    static juce::File resolveTarget (const juce::File& file);

    /** True when `file` exists and no write permission bit is set, whoever
        the caller is (a privileged user could write it anyway). */
    static bool isReadOnly (const juce::File& file);

    /** False, with nothing changed, when the target is read-only, a folder,
        or cannot be written. */
    static bool replaceContents (const juce::File& file, const juce::MemoryBlock& contents);

    /** The framework's XML properties format for `properties`: a "PROPERTIES"
        root with one "VALUE" element (attributes "name" and "val") per key. */
    static juce::String propertiesToXmlText (const juce::StringPairArray& properties);
};
