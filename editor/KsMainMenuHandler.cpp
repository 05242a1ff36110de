#include "editor/KsMainMenuHandler.h"

#include "editor/KsPresetArchive.h"
#include "editor/KsPresetTree.h"

KsMainMenuHandler::KsMainMenuHandler()
    : services (KsEditorServices::makeSystem())
{
    presetPaths.clear();

    const char* addresses[] = { KsWebLinks::site, KsWebLinks::manual, KsWebLinks::contact };
    const char* names[] = { "Visit Kestrune", "Go to Manual Page", "Bug Report" };

    for (int i = 0; i < 3; ++i)
    {
        linkButtons[i].setButtonText (names[i]);
        linkButtons[i].setURL (juce::URL (addresses[i]));
    }
}

KsMainMenuHandler::~KsMainMenuHandler() = default;

void KsMainMenuHandler::setServices (KsEditorServices replacement)
{
    services = std::move (replacement);
}

void KsMainMenuHandler::buildPresetMenu (juce::PopupMenu& menu, const juce::String& folder,
                                         const juce::String& currentPath)
{
    const auto root = KsPresetArchive::fileFromPath (folder);

    if (root == juce::File())
        return;

    const auto tree = KsPresetTree::scan (root);

    const auto addItems = [this, &currentPath] (juce::PopupMenu& target, const juce::Array<juce::File>& files)
    {
        for (const auto& file : files)
        {
            const auto path = file.getFullPathName();
            target.addItem (presetPaths.size() + 1, file.getFileNameWithoutExtension(), true,
                            path.equalsIgnoreCase (currentPath));
            presetPaths.add (path);
        }
    };

    for (const auto& sub : tree.folders)
    {
        juce::PopupMenu subMenu;
        addItems (subMenu, sub.presets);
        menu.addSubMenu (sub.folder.getFileName(), subMenu);
    }

    addItems (menu, tree.topPresets);
}

juce::PopupMenu KsMainMenuHandler::buildMainMenu (bool cornerResizerOn) const
{
    juce::PopupMenu menu;
    menu.addItem (cmdCopyPreset, "Copy Preset to Clipboard");
    menu.addItem (cmdPastePreset, "Paste From Clipboard");
    menu.addSeparator();
    menu.addItem (cmdInitialise, "Initialize All Param Values");
    menu.addSeparator();
    menu.addItem (cmdSetPresetFolder, "Set Preset Folder Location");
    menu.addItem (cmdOpenPresetFolder, "Open Preset Folder");
    menu.addSeparator();
    menu.addItem (cmdCornerResizer, "Use Corner Resizer", true, cornerResizerOn);

    juce::PopupMenu resize;
    for (int id = cmdResizeFirst; id <= cmdResizeLast; ++id)
        resize.addItem (id, juce::String (50 + 10 * (id - cmdResizeFirst)) + "%");
    menu.addSubMenu ("Resize", resize);

    menu.addSeparator();
    menu.addItem (cmdResetWindowSize, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (cmdVisitSite, "Visit Kestrune");
    menu.addItem (cmdManual, "Go to Manual Page");
    menu.addItem (cmdBugReport, "Bug Report");
    menu.addSeparator();
    menu.addItem (cmdAbout, "About");
    return menu;
}

juce::File KsMainMenuHandler::getPresetFileForIndex (int itemId) const
{
    if (itemId < 1 || itemId > presetPaths.size())
        return {};

    const auto file = KsPresetArchive::fileFromPath (presetPaths[itemId - 1]);
    return file.existsAsFile() ? file : juce::File();
}

float KsMainMenuHandler::scaleForResizeCommand (int commandId) noexcept
{
    return (float) (commandId - cmdResizeFirst) * 0.1f + 0.5f;
}

juce::HyperlinkButton* KsMainMenuHandler::getLinkButtonFor (int commandId) noexcept
{
    switch (commandId)
    {
        case cmdVisitSite: return &linkButtons[0];
        case cmdManual:    return &linkButtons[1];
        case cmdBugReport: return &linkButtons[2];
        default:           return nullptr;
    }
}
