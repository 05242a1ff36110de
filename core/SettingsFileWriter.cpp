/*
 * Replaces a settings file's contents in four steps. It follows symbolic links to the real target,
 * writes a hidden temporary file in the target's folder, copies the target's permission bits onto
 * it, and renames it over the target. A reader therefore sees either the old contents or the
 * complete new ones. The file also renders key and value pairs as the framework's XML properties
 * text.
 */
#include "core/SettingsFileWriter.h"

#include <sys/stat.h>

#include <cstdio>

juce::File SettingsFileWriter::resolveTarget (const juce::File& file)
{
    auto target = file;

    // The same bound as the system's own limit on nested links.
    for (int depth = 0; depth < 40; ++depth)
    {
        if (! target.isSymbolicLink())
            return target;

        target = target.getLinkedTarget();
    }

    // A chain longer than 40 links, such as a loop, yields no file, and replaceContents refuses
    // that.
    return {};
}

bool SettingsFileWriter::isReadOnly (const juce::File& file)
{
    struct stat info;

    // A file that cannot be examined, such as a missing one, is not read-only, so a first save may
    // create it.
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return false;

    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ! file.hasWriteAccess();
}

bool SettingsFileWriter::replaceContents (const juce::File& file, const juce::MemoryBlock& contents)
{
    const auto target = resolveTarget (file);

    if (target == juce::File() || target.isDirectory() || isReadOnly (target))
        return false;

    const auto folder = target.getParentDirectory();

    if (! folder.createDirectory())
        return false;

    mode_t mode = 0644;
    struct stat info;
    const bool targetExists = ::stat (target.getFullPathName().toRawUTF8(), &info) == 0;

    // Only the permission bits are carried over. A new file gets exactly 0644, since chmod is not
    // affected by the umask.
    if (targetExists)
        mode = info.st_mode & 07777;

    // The temporary file sits in the target's folder, so the rename below stays on one file system
    // and replaces the target in one step.
    const auto temp = folder.getNonexistentChildFile ("." + target.getFileName() + ".new", {}, false);

    {
        juce::FileOutputStream out (temp);

        if (! out.openedOk())
            return false;

        const bool written = out.write (contents.getData(), contents.getSize());
        out.flush();

        // A failed or short write leaves the target as it was and removes the partial temporary
        // file.
        if (! written || out.getStatus().failed())
        {
            temp.deleteFile();
            return false;
        }
    }

    // When the mode cannot be set or the rename fails, the temporary file is removed and the
    // target keeps its old contents.
    if (::chmod (temp.getFullPathName().toRawUTF8(), mode) != 0
        || std::rename (temp.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        temp.deleteFile();
        return false;
    }

    return true;
}

juce::String SettingsFileWriter::propertiesToXmlText (const juce::StringPairArray& properties)
{
    juce::XmlElement doc ("PROPERTIES");

    for (int i = 0; i < properties.size(); ++i)
    {
        auto* e = doc.createNewChildElement ("VALUE");
        e->setAttribute ("name", properties.getAllKeys()[i]);

        // A value that is itself XML is stored as a child element, as the
        // framework's reader expects.
        if (auto child = juce::parseXML (properties.getAllValues()[i]))
            e->addChildElement (child.release());
        else
            e->setAttribute ("val", properties.getAllValues()[i]);
    }

    return doc.toString();
}
