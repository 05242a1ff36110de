#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The preset archives of a preset folder as the preset menu lists them: one
// entry per folder below the preset folder (at any depth, sorted by full path
// ignoring case), each with its own archives, then the preset folder's own
// archives. Item ids run 1..n through the folders first, the top level last.
struct KsPresetTree
{
    // A preset folder can be anything the user points at (a home folder, a
    // network share, a tree with a link back to its root): the scan stops at
    // these bounds rather than keep the host's message thread busy.
    struct Limits
    {
        int maxDepth = 8;          // folder levels below the preset folder
        int maxFolders = 512;
        int maxPresets = 4096;
        int maxEntries = 50000;    // directory entries examined in all
    };

    struct Folder
    {
        juce::File folder;
        juce::Array<juce::File> presets;
    };

    std::vector<Folder> folders;
    juce::Array<juce::File> topPresets;
    bool truncated = false;        // a bound was reached

    // Hidden folders are skipped; a folder reached twice (through a symbolic
    // link) is scanned once. A missing folder gives an empty tree.
    static KsPresetTree scan (const juce::File& presetFolder, Limits limits);
    static KsPresetTree scan (const juce::File& presetFolder) { return scan (presetFolder, Limits()); }

    // Every listed archive's full path, in item-id order.
    juce::StringArray allPaths() const;

    int getNumPresets() const noexcept;

    // The item id a previous/next arrow loads, 0 for none. With no current
    // path, next gives the first and previous the last; a current path not in
    // the list (exact comparison) gives the first; the ends wrap round.
    static int stepTarget (const juce::StringArray& paths, const juce::String& currentPath, bool next);

    // Archive names the menu lists ("*.zip" as the file system compares names).
    static bool isPresetFileName (const juce::String& fileName);
};
