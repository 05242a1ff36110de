/*
 * Tests how KsMainMenuHandler builds the preset menu and the main menu, and how KsPresetTree scans
 * a folder and picks a step target. MenuFixture builds a handler on a processor and an owner
 * component, and PresetFolder makes a scratch tree that touch fills with small placeholder files.
 * topLevel and subMenuItems flatten one level of a PopupMenu into text, id, tick and submenu flags
 * that the tests compare with expected tables. The checks cover item order and ids, the tick on
 * the current preset, bounds on looping or large trees, hidden temporary files, next and previous
 * targets, the main menu layout, resize scales and link buttons.
 */
#include <gtest/gtest.h>

#include "editor/KsMainMenuHandler.h"
#include "editor/KsPresetTree.h"

#include "core/ZentavoAudioProcessor.h"

#include <unistd.h>

namespace
{
    struct MenuFixture
    {
        ZentavoAudioProcessor processor;
        juce::Component owner;
        // Declared after processor and owner, so both exist when the handler is built from them.
        KsMainMenuHandler handler { processor, owner };
    };

    struct PresetFolder
    {
        // Each instance gets a fresh scratch folder, deleted with it.
        PresetFolder() : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                                   .getNonexistentChildFile ("zentavo-tree", "")) { root.createDirectory(); }
        ~PresetFolder() { root.deleteRecursively(); }

        // Creates parent folders so nested paths work; the "x" content is no valid archive, which
        // is enough for tests that only look at names.
        juce::File touch (const juce::String& relative) const
        {
            auto f = root.getChildFile (relative);
            f.getParentDirectory().createDirectory();
            f.replaceWithText ("x");
            return f;
        }

        juce::File root;
    };

    struct MenuItemInfo
    {
        juce::String text;
        int id = 0;
        bool ticked = false;
        bool isSubMenu = false;
    };

    std::vector<MenuItemInfo> topLevel (const juce::PopupMenu& menu)
    {
        std::vector<MenuItemInfo> items;
        // false keeps the iterator on this level instead of descending into submenus.
        for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        {
            const auto& item = it.getItem();
            items.push_back ({ item.text, item.itemID, item.isTicked, item.subMenu != nullptr });
        }
        return items;
    }

    // Gives an empty list both for a missing name and for a submenu with no items.
    std::vector<MenuItemInfo> subMenuItems (const juce::PopupMenu& menu, const juce::String& name)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
            if (it.getItem().text == name && it.getItem().subMenu != nullptr)
                return topLevel (*it.getItem().subMenu);
        return {};
    }
}

TEST (PresetMenu, SubfoldersFirstInPathOrderThenTopLevelFiles)
{
    PresetFolder f;
    const auto a = f.touch ("a.zip");
    const auto c = f.touch ("B/c.zip");
    const auto e = f.touch ("B/D/e.zip");
    f.touch ("B/notes.txt");
    f.touch ("top.kspreset");
    f.root.getChildFile ("Empty").createDirectory();
    f.touch (".hidden/h.zip");

    MenuFixture fx;
    auto& handler = fx.handler;
    juce::PopupMenu menu;
    // The current path is passed in upper case to check that ticking ignores letter case.
    handler.buildPresetMenu (menu, f.root.getFullPathName(), c.getFullPathName().toUpperCase());

    // Folders come first in path order, B then its nested D, each as its own top-level submenu;
    // Empty still gets one, while notes.txt, top.kspreset and the .hidden folder are left out.
    const auto items = topLevel (menu);
    ASSERT_EQ (items.size(), 4u);
    EXPECT_EQ (items[0].text, "B");
    EXPECT_TRUE (items[0].isSubMenu);
    EXPECT_EQ (items[1].text, "D");
    EXPECT_EQ (items[2].text, "Empty");
    EXPECT_TRUE (items[2].isSubMenu);
    EXPECT_EQ (items[3].text, "a");
    // Ids follow menu order: c is 1, e is 2, a is 3.
    EXPECT_EQ (items[3].id, 3);
    EXPECT_FALSE (items[3].ticked);

    const auto b = subMenuItems (menu, "B");
    ASSERT_EQ (b.size(), 1u);
    EXPECT_EQ (b[0].text, "c");
    EXPECT_EQ (b[0].id, 1);
    EXPECT_TRUE (b[0].ticked);   // current path in another letter case
    const auto d = subMenuItems (menu, "D");
    ASSERT_EQ (d.size(), 1u);
    EXPECT_EQ (d[0].id, 2);
    EXPECT_TRUE (subMenuItems (menu, "Empty").empty());

    // presetPaths holds the paths in id order, so id n names presetPaths[n - 1].
    EXPECT_EQ (handler.presetPaths,
               juce::StringArray (c.getFullPathName(), e.getFullPathName(), a.getFullPathName()));
    EXPECT_EQ (handler.getPresetFileForIndex (2), e);
    // 0 and 4 fall outside ids 1 to 3 and give an empty file.
    EXPECT_EQ (handler.getPresetFileForIndex (0), juce::File());
    EXPECT_EQ (handler.getPresetFileForIndex (4), juce::File());

    // An item whose file has gone since the menu was built names nothing.
    e.deleteFile();
    EXPECT_EQ (handler.getPresetFileForIndex (2), juce::File());
}

TEST (PresetMenu, EmptyMissingAndRelativeFoldersGiveNoItems)
{
    PresetFolder f;
    MenuFixture fx;
    auto& handler = fx.handler;

    // An empty folder, a missing one, an empty string and a relative path all give no items.
    for (const auto& folder : { f.root.getFullPathName(), f.root.getChildFile ("gone").getFullPathName(),
                                juce::String(), juce::String ("relative/folder") })
    {
        juce::PopupMenu menu;
        handler.presetPaths.clear();
        handler.buildPresetMenu (menu, folder, {});
        EXPECT_EQ (menu.getNumItems(), 0) << folder;
        // presetPaths is cleared before each build, so this checks that the build itself added
        // nothing.
        EXPECT_TRUE (handler.presetPaths.isEmpty());
    }
}

TEST (PresetMenu, ScanOfALoopingOrHugeTreeStopsAtItsBounds)
{
    PresetFolder f;
    f.touch ("a/x.zip");
    f.touch ("a/b/c/d/e/deep.zip");

    // A link back to the root and one to a sibling: each folder is scanned once.
    ASSERT_EQ (symlink (f.root.getFullPathName().toRawUTF8(),
                        f.root.getChildFile ("a/loop").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (symlink (f.root.getChildFile ("a").getFullPathName().toRawUTF8(),
                        f.root.getChildFile ("again").getFullPathName().toRawUTF8()), 0);

    // Neither link leads to a second scan of a folder, so only x.zip and deep.zip count, and no
    // bound was hit.
    const auto tree = KsPresetTree::scan (f.root);
    EXPECT_EQ (tree.getNumPresets(), 2);
    EXPECT_FALSE (tree.truncated);

    KsPresetTree::Limits shallow;
    // Depth 2 keeps a/x.zip but cuts the deeper folders, so deep.zip is missed and the cut is
    // reported.
    shallow.maxDepth = 2;
    const auto cut = KsPresetTree::scan (f.root, shallow);
    EXPECT_EQ (cut.getNumPresets(), 1);
    EXPECT_TRUE (cut.truncated);

    for (int i = 0; i < 30; ++i)
        f.touch ("many/p" + juce::String (i).paddedLeft ('0', 2) + ".zip");

    KsPresetTree::Limits few;
    // With 30 more files in many, the cap stops at 10 presets and marks the result truncated.
    few.maxPresets = 10;
    const auto capped = KsPresetTree::scan (f.root, few);
    EXPECT_EQ (capped.getNumPresets(), 10);
    EXPECT_TRUE (capped.truncated);

    KsPresetTree::Limits fewEntries;
    fewEntries.maxEntries = 5;
    // Five entries are fewer than this tree holds, so the entry bound is reached.
    EXPECT_TRUE (KsPresetTree::scan (f.root, fewEntries).truncated);
}

TEST (PresetMenu, LeftoverTemporaryFilesNeverShow)
{
    PresetFolder f;
    // Names ending in ".saving", hidden or not, never appear; only Pad.zip does.
    f.touch (".Pad.saving");
    f.touch ("Pad1.saving");
    f.touch ("Pad.zip");
    const auto tree = KsPresetTree::scan (f.root);
    EXPECT_EQ (tree.allPaths(), juce::StringArray (f.root.getChildFile ("Pad.zip").getFullPathName()));
}

TEST (PresetMenu, StepTable)
{
    // stepTarget returns a 1-based index into the list, or 0 for an empty list.
    const juce::StringArray abc { "/p/A.zip", "/p/B.zip", "/p/C.zip" };
    struct Case { const char* current; bool next; int expected; };
    // Next from the last wraps to 1 and previous from the first to 3; an empty current gives the
    // first or the last; a current that is not listed gives 1 either way.
    const Case cases[] = {
        { "/p/B.zip", true, 3 },  { "/p/B.zip", false, 1 },
        { "/p/C.zip", true, 1 },  { "/p/A.zip", false, 3 },
        { "", true, 1 },          { "", false, 3 },
        { "/p/X.zip", true, 1 },  { "/p/X.zip", false, 1 },
        { "/p/b.zip", true, 1 },  // the comparison is exact
    };

    for (const auto& c : cases)
        EXPECT_EQ (KsPresetTree::stepTarget (abc, c.current, c.next), c.expected) << c.current << " " << c.next;

    EXPECT_EQ (KsPresetTree::stepTarget ({}, "/p/A.zip", true), 0);
    EXPECT_EQ (KsPresetTree::stepTarget ({}, "", false), 0);
}

TEST (MainMenu, ItemsIdsAndTick)
{
    MenuFixture fx;
    auto& handler = fx.handler;

    for (const bool corner : { false, true })
    {
        const auto menu = handler.buildMainMenu (corner);
        std::vector<std::pair<juce::String, int>> items;
        // Starts opposite to the expected tick, so a menu without the corner item fails the check
        // after the loop.
        bool cornerTicked = ! corner;
        juce::PopupMenu::MenuItemIterator it (menu, false);
        while (it.next())
        {
            const auto& item = it.getItem();
            // Separators are recorded as "-" with id 0, so the layout compares as one list.
            items.emplace_back (item.isSeparator ? juce::String ("-") : item.text, item.itemID);
            if (item.itemID == KsMainMenuHandler::cmdCornerResizer)
                cornerTicked = item.isTicked;
            else
                EXPECT_FALSE (item.isTicked);
        }
        EXPECT_EQ (cornerTicked, corner);

        // The Resize entry is a submenu and so carries id 0.
        const std::vector<std::pair<juce::String, int>> expected {
            { "Copy Preset to Clipboard", 100000015 }, { "Paste From Clipboard", 100000016 }, { "-", 0 },
            { "Initialize All Param Values", 100000003 }, { "-", 0 },
            { "Set Preset Folder Location", 100000006 }, { "Open Preset Folder", 100000007 }, { "-", 0 },
            { "Use Corner Resizer", 100000018 }, { "Resize", 0 }, { "-", 0 },
            { "Reset Window Size", 100000014 }, { "-", 0 },
            { "Visit Kestrune", 100000008 }, { "Go to Manual Page", 100000009 }, { "Bug Report", 100000010 },
            { "-", 0 }, { "About", 100000013 } };
        EXPECT_EQ (items, expected);
    }

    const auto resize = subMenuItems (handler.buildMainMenu (false), "Resize");
    // Sixteen steps of 10 percent from 50 to 200, with consecutive ids: i = 5 gives "100%" with id
    // 100000024.
    ASSERT_EQ (resize.size(), 16u);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (resize[(size_t) i].text, juce::String (50 + 10 * i) + "%");
        EXPECT_EQ (resize[(size_t) i].id, 100000019 + i);
    }
}

TEST (MainMenu, ResizeScalesAndSizes)
{
    struct Case { int id; float scale; int w, h; };
    const Case cases[] = { { 100000019, 0.5f, 475, 195 }, { 100000024, 1.0f, 950, 390 },
                           { 100000031, 1.7f, 1615, 663 }, { 100000034, 2.0f, 1900, 780 },
                           { 100000027, 1.3f, 1235, 506 } };

    for (const auto& c : cases)
    {
        const auto s = KsMainMenuHandler::scaleForResizeCommand (c.id);
        EXPECT_FLOAT_EQ (s, c.scale);
        // Sizes are the 950 by 390 base scaled and truncated: 390 × 1.3f comes out just under 507,
        // so the height is 506.
        EXPECT_EQ ((int) (950.0f * s), c.w) << c.id;
        EXPECT_EQ ((int) (390.0f * s), c.h) << c.id;
    }
}

TEST (MainMenu, LinkButtonsHoldTheThreeAddresses)
{
    MenuFixture fx;
    auto& handler = fx.handler;
    // Each of the three link commands has a button holding its web-link constant; About has none.
    EXPECT_EQ (handler.getLinkButtonFor (KsMainMenuHandler::cmdVisitSite)->getURL().toString (false), KsWebLinks::site);
    EXPECT_EQ (handler.getLinkButtonFor (KsMainMenuHandler::cmdManual)->getURL().toString (false), KsWebLinks::manual);
    EXPECT_EQ (handler.getLinkButtonFor (KsMainMenuHandler::cmdBugReport)->getURL().toString (false), KsWebLinks::contact);
    EXPECT_EQ (handler.getLinkButtonFor (KsMainMenuHandler::cmdAbout), nullptr);
    // Every link button's URL must be well formed.
    for (auto& b : handler.linkButtons)
        EXPECT_TRUE (b.getURL().isWellFormed());
}
