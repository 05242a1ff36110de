/*
 * Builds a bounded, menu-ordered list of preset archives under a preset folder. A Scanner walks
 * subfolders breadth first, then lists each one's preset files, and every directory entry it sees
 * from either step comes out of one shared budget. Presets are then added to the tree subfolder by
 * subfolder, in path order, with the top folder's own presets last. Hitting any limit sets the
 * tree's truncated flag and drops whatever comes after. allPaths flattens the tree in that same
 * order, which stepTarget relies on.
 */
#include "editor/KsPresetTree.h"

#include "editor/KsPresetArchive.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace
{
    // Case is ignored, so "b.zip" sorts between "A.zip" and "C.zip".
    void sortByPath (juce::Array<juce::File>& files)
    {
        std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
        {
            return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0;
        });
    }

    // The folder's real location, so that two routes to it (a symbolic link,
    // "..") are seen as one; a folder that cannot be resolved is not entered.
    std::string realLocation (const juce::File& folder)
    {
        std::error_code error;
        // The empty string is the "cannot resolve" value, and callers skip folders that get it.
        const auto real = std::filesystem::canonical (folder.getFullPathName().toStdString(), error);
        return error ? std::string() : real.string();
    }

    // Holds the counters for one scan and writes the truncated flag straight into the tree it
    // fills.
    struct Scanner
    {
        KsPresetTree::Limits limits;
        KsPresetTree& tree;
        int entriesSeen = 0;
        int presetsSeen = 0;

        // The count keeps running across findFolders and every findPresets call, so a large folder
        // tree leaves less budget for the presets listed after it.
        bool spendEntry()
        {
            if (++entriesSeen > limits.maxEntries)
            {
                tree.truncated = true;
                return false;
            }
            return true;
        }

        // Only this step enforces maxPresets, so the presets that come first in menu order are the
        // ones kept.
        void addPreset (juce::Array<juce::File>& list, const juce::File& file)
        {
            if (presetsSeen >= limits.maxPresets)
            {
                tree.truncated = true;
                return;
            }
            ++presetsSeen;
            list.add (file);
        }

        // Every non-hidden folder below root, breadth first within the bounds.
        juce::Array<juce::File> findFolders (const juce::File& root)
        {
            juce::Array<juce::File> found;
            // The root is seeded as already visited, so a link that leads back to it is never
            // listed as a subfolder.
            std::set<std::string> visited { realLocation (root) };
            juce::Array<juce::File> level { root };

            // Each pass lists the children of one level, so maxDepth 2 reaches grandchildren of
            // the root at most.
            for (int depth = 0; depth < limits.maxDepth && ! level.isEmpty(); ++depth)
            {
                juce::Array<juce::File> next;

                for (const auto& parent : level)
                {
                    for (const auto& entry : juce::RangedDirectoryIterator (parent, false, "*",
                                                                             juce::File::findDirectories | juce::File::ignoreHiddenFiles))
                    {
                        if (! spendEntry())
                            return found;

                        const auto real = realLocation (entry.getFile());

                        if (real.empty() || ! visited.insert (real).second)
                            continue;

                        if (found.size() >= limits.maxFolders)
                        {
                            tree.truncated = true;
                            return found;
                        }

                        found.add (entry.getFile());
                        next.add (entry.getFile());
                    }
                }

                level = std::move (next);
            }

            // Folders found at the last allowed depth were never listed for children, so the tree
            // is marked truncated even if those folders turn out to be empty.
            if (! level.isEmpty())
                tree.truncated = true;

            return found;
        }

        juce::Array<juce::File> findPresets (const juce::File& folder, bool includeHidden)
        {
            juce::Array<juce::File> files;
            // Hidden files are excluded only when this is asked for; scan lists them in subfolders
            // but not in the top folder.
            const auto what = juce::File::findFiles | (includeHidden ? 0 : juce::File::ignoreHiddenFiles);

            for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", what))
            {
                if (! spendEntry())
                    break;

                // A pipe or device under a preset's name would hang the host
                // the moment it is loaded: only regular files are presets.
                if (KsPresetTree::isPresetFileName (entry.getFile().getFileName())
                    && KsPresetArchive::isRegularFile (entry.getFile()))
                    files.add (entry.getFile());
            }

            sortByPath (files);
            return files;
        }
    };
}

KsPresetTree KsPresetTree::scan (const juce::File& presetFolder, Limits limits)
{
    KsPresetTree tree;

    // A missing root, or a root that is a file, gives an empty tree that is not marked truncated.
    if (! presetFolder.isDirectory())
        return tree;

    Scanner scanner { limits, tree };
    auto subfolders = scanner.findFolders (presetFolder);
    sortByPath (subfolders);

    // Found files are offered to the bounded list in menu order, so when the
    // bound is hit it is the end of the menu that is missing.
    std::vector<juce::Array<juce::File>> found;
    for (const auto& folder : subfolders)
        found.push_back (scanner.findPresets (folder, true));
    // The top folder is listed after all the subfolders, so it draws on whatever entry budget they
    // leave.
    auto top = scanner.findPresets (presetFolder, false);

    for (size_t i = 0; i < found.size(); ++i)
    {
        Folder entry { subfolders[(int) i], {} };
        for (const auto& file : found[i])
            scanner.addPreset (entry.presets, file);
        tree.folders.push_back (std::move (entry));
    }

    for (const auto& file : top)
        scanner.addPreset (tree.topPresets, file);

    return tree;
}

juce::StringArray KsPresetTree::allPaths() const
{
    juce::StringArray paths;

    for (const auto& folder : folders)
        for (const auto& file : folder.presets)
            paths.add (file.getFullPathName());

    for (const auto& file : topPresets)
        paths.add (file.getFullPathName());

    return paths;
}

int KsPresetTree::getNumPresets() const noexcept
{
    int n = topPresets.size();
    for (const auto& folder : folders)
        n += folder.presets.size();
    return n;
}

// Returns a 1-based position, with 0 for an empty list. For example, with 3 paths and the current
// path at index 2, next wraps to 1. From index 0, previous wraps to 3. A current path that is not
// in the list gives 1.
int KsPresetTree::stepTarget (const juce::StringArray& paths, const juce::String& currentPath, bool next)
{
    const auto n = paths.size();

    if (n == 0)
        return 0;

    if (currentPath.isEmpty())
        return next ? 1 : n;

    // The match is case-sensitive, so a path stored with different case counts as not found.
    const auto i = paths.indexOf (currentPath, false);

    if (i < 0)
        return 1;

    if (next)
        return i == n - 1 ? 1 : i + 2;

    return i == 0 ? n : i;
}

// The check looks only at the name; scanning separately requires a regular file.
bool KsPresetTree::isPresetFileName (const juce::String& fileName)
{
    return fileName.matchesWildcard ("*.zip", ! juce::File::areFileNamesCaseSensitive());
}
