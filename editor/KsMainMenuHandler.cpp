/*
 * Turns menu command ids into actions on the processor and the editor. Fixed ids from
 * buildMainMenu and the save call-out run their own operations, and any other positive id is read
 * as a 1-based index into presetPaths, the list that buildPresetMenu fills while it numbers the
 * preset items. A preset is never applied directly: queueArchive and pastePreset hand a parsed
 * state to the processor's pending queue. The processor's lastPresetPath and saveNeedsNewName then
 * decide whether a later Save overwrites or asks for a name. Choosers, dialogs, clipboard and
 * launcher go through the replaceable services, and each callback given to them checks a
 * SafePointer to the owner before it acts.
 */
#include "editor/KsMainMenuHandler.h"

#include "editor/KsPresetArchive.h"
#include "editor/KsPresetTree.h"
#include "core/ZentavoAudioProcessor.h"

KsMainMenuHandler::KsMainMenuHandler (ZentavoAudioProcessor& processor, juce::Component& owner)
    : services (KsEditorServices::makeSystem()), menuProcessor (processor), menuOwner (owner)
{
    presetPaths.clear();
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

    // When fileFromPath gives the default File, the menu and presetPaths are left as they are.
    if (root == juce::File())
        return;

    const auto tree = KsPresetTree::scan (root);

    // An item's id is taken before its path is added, so id N always reads back as presetPaths[N -
    // 1]. With three paths already listed, the next item gets id 4 and its path lands at index 3.
    // The ids run on across submenus and the top level as one sequence.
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

    // Subfolder submenus are filled first, so their items take the lowest ids and the top-level
    // presets are numbered after them; presetPaths keeps that same order.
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
    // The label is 50 plus ten per step, so cmdResizeFirst shows "50%" and cmdResizeLast, 15 ids
    // later, shows "200%": sixteen items in all.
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
    // Id 0, negative ids and ids past the last listed path give the default File.
    if (itemId < 1 || itemId > presetPaths.size())
        return {};

    const auto file = KsPresetArchive::fileFromPath (presetPaths[itemId - 1]);
    // The path is checked again when the item is chosen, not only when it was listed.
    return KsPresetArchive::isRegularFile (file) ? file : juce::File();
}

float KsMainMenuHandler::scaleForResizeCommand (int commandId) noexcept
{
    // Each id step adds 0.1: cmdResizeFirst + 5 gives 0.5 + 0.5 = 1.0, and cmdResizeLast gives
    // about 2.0.
    return (float) (commandId - cmdResizeFirst) * 0.1f + 0.5f;
}

juce::HyperlinkButton* KsMainMenuHandler::getLinkButtonFor (int commandId) noexcept
{
    // The indexes follow the order linkButtons is built in: site, manual, contact.
    switch (commandId)
    {
        case cmdVisitSite: return &linkButtons[0];
        case cmdManual:    return &linkButtons[1];
        case cmdBugReport: return &linkButtons[2];
        default:           return nullptr;
    }
}

//==============================================================================
juce::File KsMainMenuHandler::getPresetFolder() const
{
    // Read from the processor on every call, so a folder chosen since the last call is used at
    // once.
    return KsPresetArchive::fileFromPath (menuProcessor.presetFolderValue.toString());
}

bool KsMainMenuHandler::beginGuardedPresetLoad()
{
    // The default guard refuses a load while the processor still holds a pending state.
    return ! menuProcessor.statePending;
}

// Fixed commands are tried first, then the resize range, and only what is left is treated as a
// preset item.
void KsMainMenuHandler::handleMainMenuCommand (int commandId)
{
    switch (commandId)
    {
        case cmdOverwritePreset:  savePreset (false); return;
        case cmdSavePresetAs:     savePreset (true); return;
        case cmdInitialise:       initialise(); return;
        case cmdSetPresetFolder:  chooseFolder(); return;
        case cmdOpenPresetFolder: openPresetFolder(); return;
        case cmdAbout:            showAbout(); return;
        case cmdResetWindowSize:  menuOwner.setSize (baseWidth, baseHeight); return;
        case cmdCopyPreset:       copyPreset(); return;
        case cmdPastePreset:      pastePreset(); return;
        case cmdCornerResizer:    toggleCornerResizer(); return;

        case cmdVisitSite:
        case cmdManual:
        case cmdBugReport:
            // getLinkButtonFor never returns null here, because only its three ids reach this
            // case.
            services.launcher->openUrl (getLinkButtonFor (commandId)->getURL());
            return;

        default:
            break;
    }

    // The resize ids have no case of their own above; a whole range maps to one scale computation.
    if (commandId >= cmdResizeFirst && commandId <= cmdResizeLast)
    {
        resizeTo (scaleForResizeCommand (commandId));
        return;
    }

    // Ids 1 up that are no command are preset items; the rest do nothing.
    if (commandId < 1 || isFixedCommand (commandId))
        return;

    // A preset item chosen while the guard refuses is dropped, not retried.
    if (beginGuardedPresetLoad())
        loadPresetByIndex (commandId);
}

//==============================================================================
bool KsMainMenuHandler::queueArchive (const juce::File& archive)
{
    // A null result from readArchive is refused like XML with the wrong tag.
    auto xml = KsPresetArchive::readArchive (archive);

    // Only a state is handed over: anything else would just fade the output
    // out and in for nothing.
    if (xml == nullptr || ! xml->hasTagName (menuProcessor.stateTag))
        return false;

    // The parsed XML moves into the processor, which applies it later.
    menuProcessor.queuePendingState (std::move (xml));
    return true;
}

void KsMainMenuHandler::loadPresetFile (const juce::File& archive)
{
    if (queueArchive (archive))
        menuProcessor.saveNeedsNewName = true;
}

// The current preset path changes only after the archive proved to hold a state, so a failed load
// keeps the old Overwrite target.
void KsMainMenuHandler::loadPresetByIndex (int itemId)
{
    const auto archive = getPresetFileForIndex (itemId);

    if (archive == juce::File())
        return;

    // A foreign ".zip" in the preset folder never becomes the Overwrite target.
    if (queueArchive (archive))
    {
        menuProcessor.setLastPresetPath (archive.getFullPathName());
        menuProcessor.saveNeedsNewName = false;
    }
}

void KsMainMenuHandler::stepPreset (bool next)
{
    // The list is rebuilt from disk into a throwaway menu so that presetPaths and the ids match
    // the files as they are now, not as they were when the menu last opened.
    presetPaths.clear();
    juce::PopupMenu unused;
    buildPresetMenu (unused, menuProcessor.presetFolderValue.toString(), menuProcessor.lastPresetPath);

    const auto id = KsPresetTree::stepTarget (presetPaths, menuProcessor.lastPresetPath, next);

    // The step goes through the dispatcher, so it passes the same load guard as a menu click. An
    // id outside 1..size means stepTarget found nothing to step to.
    if (id >= 1 && id <= presetPaths.size())
        handleMainMenuCommand (id);
}

void KsMainMenuHandler::showPresetListMenu (juce::Component* button)
{
    juce::Component::SafePointer<juce::Component> owner (&menuOwner);
    juce::Component::SafePointer<juce::Component> safeButton (button);

    // Every exit below runs this, so the preset-name button is never left pressed. Both pointers
    // are SafePointers, so it is harmless if the button or the editor has gone.
    const auto finish = [owner, safeButton]
    {
        if (auto* b = dynamic_cast<juce::Button*> (safeButton.getComponent()))
            b->setState (juce::Button::buttonNormal);

        if (owner != nullptr)
            owner->repaint();
    };

    const auto folder = menuProcessor.presetFolderValue.toString();

    if (folder.isEmpty())
    {
        finish();
        return;
    }

    // menuResult reads 0 until the menu's callback stores what was picked.
    menuResult = 0;
    presetPaths.clear();
    juce::PopupMenu menu;
    buildPresetMenu (menu, folder, menuProcessor.lastPresetPath);

    if (menu.getNumItems() == 0)
    {
        finish();
        return;
    }

    const auto width = menuOwner.getWidth();
    // The sizes follow the editor width: at 950 pixels the menu is at least 190 wide, with items
    // 22 high.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (button)
                             .withMinimumWidth ((int) (0.2f * (float) width))
                             .withStandardItemHeight ((int) (0.024f * (float) width))
                             .withMaximumNumColumns (8);

    // A result of 0 means the menu was dismissed with nothing chosen. A chosen item goes through
    // the dispatcher and so through the load guard.
    services.dialogs->showMenu (menu, options, [this, owner, finish] (int result)
    {
        if (owner == nullptr)
            return;

        menuResult = result;

        if (result > 0)
        {
            handleMainMenuCommand (result);

            if (juce::Component::getCurrentlyFocusedComponent() != nullptr)
                juce::Component::unfocusAllComponents();
        }

        finish();
    });
}

void KsMainMenuHandler::savePreset (bool saveAs)
{
    const auto current = KsPresetArchive::fileFromPath (menuProcessor.lastPresetPath);

    // Overwrite is used only when a current preset exists and nothing since needs a new name;
    // every other case opens the chooser.
    if (! saveAs && current != juce::File() && ! menuProcessor.saveNeedsNewName)
    {
        writePreset (KsPresetArchive::targetForCurrentPath (current), false);
        return;
    }

    // The chooser opens in the folder of the last save, or else in the preset folder.
    auto start = KsPresetArchive::fileFromPath (menuProcessor.presetFilePath);

    if (start == juce::File())
        start = getPresetFolder();

    // A chooser given a folder that does not exist opens in its parent with
    // the folder's name as the file name, so the first preset would land
    // beside the preset folder and never show in the preset menu. Only a
    // save makes the folder; loading the plug-in leaves the disk alone.
    if (start != juce::File() && ! start.exists())
        start.createDirectory();

    juce::Component::SafePointer<juce::Component> owner (&menuOwner);

    services.chooser->chooseFileToSave ("save preset as...", start, "*.kspreset; *.zip",
                                        [this, owner] (const juce::File& chosen)
    {
        if (owner != nullptr && chosen != juce::File())
            saveToChosenFile (chosen);
    });
}

void KsMainMenuHandler::saveToChosenFile (const juce::File& chosen)
{
    // The typed name is only ever a name in the chosen folder; one that
    // cannot be saved there asks for another instead.
    if (const auto problem = KsPresetArchive::checkChosenFile (chosen); problem.isNotEmpty())
    {
        juce::Component::SafePointer<juce::Component> owner (&menuOwner);

        // Answer 1 is "Save as new", which opens the chooser again.
        services.dialogs->ask (menuOwner, "The preset could not be saved.\n" + problem, "Save as new", "cancel",
                               [this, owner] (int result)
        {
            if (owner != nullptr && result == 1)
                savePreset (true);
        });
        return;
    }

    // targetForChosenFile can give an archive other than the picked file, for example when the
    // typed name lacks ".zip".
    const auto target = KsPresetArchive::targetForChosenFile (chosen);

    // The chooser warned about the file that was picked; typing a name
    // without ".zip" reaches an archive it never asked about.
    if (target.archive != chosen && target.archive.exists())
    {
        juce::Component::SafePointer<juce::Component> owner (&menuOwner);

        services.dialogs->ask (menuOwner, "\"" + target.archive.getFileName() + "\" already exists. Replace it?",
                               "replace", "cancel", [this, owner, target] (int result)
        {
            if (owner != nullptr && result == 1)
                writePreset (target, true);
        });
        return;
    }

    // The chooser has already confirmed any overwrite of the picked file itself.
    writePreset (target, true);
}

void KsMainMenuHandler::writePreset (const KsPresetArchive::SaveTarget& target, bool isNewFile)
{
    // The XML carries the name the preset is saved under, without the
    // modified marker; a failed save puts the old name back.
    const auto oldName = menuProcessor.presetNameValue.toString();
    // The name is set before createPresetXml so that it goes into the saved XML.
    menuProcessor.setPresetName (target.presetName);

    const auto xml = menuProcessor.createPresetXml();
    const auto result = KsPresetArchive::writeArchive (target, xml);

    if (result.failed())
    {
        menuProcessor.setPresetName (oldName);
        services.dialogs->showMessage (menuOwner, "The preset could not be saved.\n" + result.getErrorMessage());
        return;
    }

    // Only a new file moves the next chooser to its folder and makes it the Overwrite target; an
    // overwrite leaves both as they are.
    if (isNewFile)
    {
        menuProcessor.presetFilePath = target.archive.getParentDirectory().getFullPathName();
        menuProcessor.setLastPresetPath (target.archive.getFullPathName());
    }

    // Reached only on success, so a failed save still asks for a name next time.
    menuProcessor.saveNeedsNewName = false;
}

//==============================================================================
void KsMainMenuHandler::copyPreset()
{
    services.clipboard->copyText (KsPresetArchive::stateToText (menuProcessor.createPresetXml()));
}

void KsMainMenuHandler::pastePreset()
{
    // Only XML with the processor's state tag is queued, and a pasted state needs a new name
    // before it can be saved. pasteHandled runs whether or not the paste was taken.
    auto xml = KsPresetArchive::parseStateText (services.clipboard->getText());

    if (xml != nullptr && xml->hasTagName (menuProcessor.stateTag))
    {
        menuProcessor.queuePendingState (std::move (xml));
        menuProcessor.saveNeedsNewName = true;
    }

    pasteHandled();
}

void KsMainMenuHandler::initialise()
{
    // Resets every parameter, names the preset "init*" and clears the current preset path.
    menuProcessor.initialiseParameters();
    menuProcessor.setPresetName ("init*");
    menuProcessor.setLastPresetPath ({});
    menuProcessor.saveNeedsNewName = false;

    // resetProcessOrder runs only when the editor reports a main panel.
    if (hasMainPanel())
        resetProcessOrder();
}

void KsMainMenuHandler::chooseFolder()
{
    // The callback captures the processor itself rather than this, and passes the folder on only
    // while the editor exists. The chooser opens in the parent of the current preset folder.
    auto& processor = menuProcessor;
    juce::Component::SafePointer<juce::Component> owner (&menuOwner);

    services.chooser->chooseFolder ("Select Preset Folder of Dizerid azaz", getPresetFolder().getParentDirectory(),
                                    [&processor, owner] (const juce::File& folder)
    {
        if (owner != nullptr)
            processor.handleChosenPresetFolder (folder);
    });
}

void KsMainMenuHandler::openPresetFolder()
{
    if (! hasMainPanel())
        return;

    // Only a folder is ever handed to the desktop: a file in its place would
    // be run or opened by whatever the desktop pairs it with.
    if (const auto folder = getPresetFolder(); folder.isDirectory())
    {
        services.launcher->openFolder (folder);
        return;
    }

    juce::Component::SafePointer<juce::Component> owner (&menuOwner);

    services.dialogs->ask (menuOwner, "Presets folder not found!", "select default presets folder", "cancel",
                           [this, owner] (int result)
    {
        if (owner != nullptr && result == 1)
            chooseFolder();
    });
}

void KsMainMenuHandler::resizeTo (float scale)
{
    // At scale 1.5 the window becomes 1425 by 585.
    menuOwner.setSize ((int) ((float) baseWidth * scale), (int) ((float) baseHeight * scale));

    // The stored factor is compared in single precision and written only when it differs.
    if ((float) menuProcessor.getScaleFactor() != scale)
        menuProcessor.setScaleFactor (scale);
}

void KsMainMenuHandler::toggleCornerResizer()
{
    const auto on = ! menuProcessor.getResizeRightCorner();
    menuProcessor.setResizeRightCorner (on);
    setCornerResizerEnabled (on);
    // resized() is called directly so the editor lays out again with the resizer just switched.
    menuOwner.resized();
}
