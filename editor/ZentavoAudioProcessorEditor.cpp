/*
 * Sets up the plug-in's editor window. The constructor colours the shared base look, shares the
 * caller's loading and refresh values, builds the main panel from the processor's state and starts
 * two timers, then sizes the window from the stored scale. One MultiTimer runs four one-shot jobs,
 * and each callback stops its own timer first. A menu preset load goes through
 * beginGuardedPresetLoad: it sets presetLoadBusy and arms the guard timer, and the guard clears
 * the flag once the processor has no state pending. Each resize re-arms the size-store timer, so
 * settings are saved once, 300 ms after the last resize.
 */
#include "editor/ZentavoAudioProcessorEditor.h"

#include "core/ZentavoAudioProcessor.h"

ZentavoAudioProcessorEditor::ZentavoAudioProcessorEditor (ZentavoAudioProcessor& p, KsMeter& meter1,
                                                          KsMeter& meter2, const juce::Value& levelValue,
                                                          ProcessOrder& processOrder, juce::Value& loadingValue,
                                                          juce::Value& refreshValue)
    : juce::AudioProcessorEditor (p), KsMainMenuHandler (p, *this), zentavoProcessor (p)
{
    // These colours go on the shared base look, so every component using the default look gets
    // them; 0x00000000 has zero alpha, so text buttons draw no fill.
    auto& base = look.get();
    base.setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    base.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
    base.setColour (juce::TextButton::textColourOnId, palette->getColour (47));
    base.setColour (juce::TextButton::textColourOffId, palette->getColour (47));
    base.setColour (juce::PopupMenu::backgroundColourId, palette->getColour (16));
    base.setColour (juce::PopupMenu::textColourId, palette->getColour (3));
    base.setColour (juce::PopupMenu::highlightedTextColourId, palette->getColour (16));
    base.setColour (juce::PopupMenu::highlightedBackgroundColourId, palette->getColour (3));
    base.setColour (juce::AlertWindow::textColourId, palette->getColour (47));
    base.setColour (juce::AlertWindow::backgroundColourId, palette->getColour (46));
    base.setColour (juce::BubbleComponent::backgroundColourId, palette->getColour (46));
    base.setColour (juce::BubbleComponent::outlineColourId, palette->getColour (47));

    // referTo makes these share the caller's underlying values; the destructor points them back at
    // fresh values before the editor goes.
    stateLoading.referTo (loadingValue);
    refreshToggle.referTo (refreshValue);
    refreshToggle.addListener (this);

    // The panel is created before setSize below, so the first resized() finds it and gives it
    // bounds.
    mainPanel = std::make_unique<Zentavo_MainPanel> (
        p.getValueTreeState(), p.undoManager, p.getValueTreeState().state, meter1, meter2, levelValue, processOrder,
        p.presetNameValue, p.getMasterLock(), p.getRandomiseOption (false), p.getRandomiseOption (true));
    addAndMakeVisible (*mainPanel);

    // The opening guard sets no flag here: after 1000 ms its callback checks statePending again
    // every 60 ms and clears presetLoadBusy once nothing is pending.
    startTimer (presetLoadGuardTimer, openingGuardMs);

    // An owned timer rather than a free-standing delayed call: it dies with the
    // editor, so nothing is left pending when the host unloads the module.
    startTimer (masterLockSyncTimer, masterLockSyncMs);

    // The editor is still 0 by 0 here, so with the corner off no size limits are pinned yet.
    setCornerResizerEnabled (zentavoProcessor.getResizeRightCorner());

    // Scale 1.5 gives 950 × 1.5 = 1425 by 390 × 1.5 = 585.
    const auto size = sizeForScale (zentavoProcessor.scaleFactor);
    setSize (size.x, size.y);
}

ZentavoAudioProcessorEditor::~ZentavoAudioProcessorEditor()
{
    // Listener and timers go first, so no callback such as syncMasterLockButton runs while
    // mainPanel is being reset.
    refreshToggle.removeListener (this);
    stopTimer (presetLoadGuardTimer);
    stopTimer (workListReleaseTimer);
    stopTimer (windowSizeStoreTimer);
    stopTimer (masterLockSyncTimer);
    stateLoading.referTo (juce::Value());
    refreshToggle.referTo (juce::Value());
    aboutWindow.reset();
    mainPanel.reset();
}

// Truncation toward zero: scale 0.75 gives 712.5 → 712 by 292.5 → 292.
juce::Point<int> ZentavoAudioProcessorEditor::sizeForScale (float scale) noexcept
{
    return { (int) ((float) baseWidth * scale), (int) ((float) baseHeight * scale) };
}

void ZentavoAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (5));
}

void ZentavoAudioProcessorEditor::resized()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    // The panel is inset one pixel left and right at full height, e.g. {1, 0, 948, 390} at 950 ×
    // 390; jmax keeps the width at 0 when the editor is narrower than 2 px.
    mainPanelBounds = { 1, 0, juce::jmax (0, getWidth() - 2), getHeight() };
    if (mainPanel != nullptr)
        mainPanel->setBounds (mainPanelBounds);

    // Restarting the countdown on every resize means only the size held 300 ms after the last one
    // is stored.
    startTimer (windowSizeStoreTimer, windowSizeStoreMs);
}

void ZentavoAudioProcessorEditor::setCornerResizerEnabled (bool enabled)
{
    if (enabled)
    {
        setResizable (true, true);
        // The fixed ratio 950 / 390 ≈ 2.436 keeps corner drags proportional between the min and
        // max scale sizes.
        setResizeLimits ((int) ((float) baseWidth * PluginSettingState::minScaleFactor),
                         (int) ((float) baseHeight * PluginSettingState::minScaleFactor),
                         (int) ((float) baseWidth * PluginSettingState::maxScaleFactor),
                         (int) ((float) baseHeight * PluginSettingState::maxScaleFactor));
        if (auto* constrainer = getConstrainer())
            constrainer->setFixedAspectRatio ((double) baseWidth / (double) baseHeight);
    }
    else
    {
        setResizable (false, false);

        // Without the corner the size stays where it is, unless a command sets it.
        if (getWidth() > 0 && getHeight() > 0)
        {
            if (auto* constrainer = getConstrainer())
                constrainer->setFixedAspectRatio (0.0);
            setResizeLimits (getWidth(), getHeight(), getWidth(), getHeight());
        }
    }
}

void ZentavoAudioProcessorEditor::timerCallback (int timerID)
{
    // Every job is one-shot; it runs again only if the case below starts its timer again.
    stopTimer (timerID);

    switch (timerID)
    {
        case presetLoadGuardTimer:
            // While a state is still pending, recheck in 60 ms and keep presetLoadBusy as it is,
            // so guarded loads stay refused.
            if (zentavoProcessor.statePending.load())
                startTimer (presetLoadGuardTimer, pendingRecheckMs);
            else
                presetLoadBusy = false;
            break;

        case workListReleaseTimer:
            // Swapping with an empty vector frees the list's capacity, which clear() would keep.
            std::vector<int>().swap (zentavoProcessor.randomiseWorkList);
            break;

        case windowSizeStoreTimer:
            storeWindowSize();
            break;

        case masterLockSyncTimer:
            if (mainPanel != nullptr)
                syncMasterLockButton();
            break;

        default:
            break;
    }
}

void ZentavoAudioProcessorEditor::storeWindowSize()
{
    auto& settings = zentavoProcessor;
    // Nothing is stored while corner resizing is off.
    if (! settings.getResizeRightCorner())
        return;

    if (getWidth() != settings.getWindowSize().width)
        settings.setWindowSize (getWidth(), getHeight());

    // The scale comes from the height alone: 585 / 390 = 1.5.
    settings.setScaleFactor ((float) getHeight() / (float) baseHeight);
    settings.saveSettings();
}

// The in/out panel's master-lock button arrives with that panel; until then
// there is nothing to set.
void ZentavoAudioProcessorEditor::syncMasterLockButton()
{
    mainPanel->getInOutPanel().setMasterLockShown (zentavoProcessor.getMasterLock());
}

bool ZentavoAudioProcessorEditor::isInterestedInFileDrag (const juce::StringArray&)
{
    // Every drag is accepted; presetFileFromDrop does the filtering, so a drop it rejects does
    // nothing.
    return true;
}

juce::File ZentavoAudioProcessorEditor::presetFileFromDrop (const juce::StringArray& files)
{
    // Only the first path counts, and a relative path is refused.
    if (files.isEmpty() || ! juce::File::isAbsolutePath (files[0]))
        return {};

    const juce::File file (files[0]);

    // Exactly ".zip": the case-insensitive check would also take ".ZIP".
    if (! KsPresetArchive::isRegularFile (file) || file.getFileExtension() != ".zip")
        return {};

    return file;
}

void ZentavoAudioProcessorEditor::filesDropped (const juce::StringArray& files, int, int)
{
    // A drop bypasses the preset-load guard and leaves the current preset path
    // alone, so the arrows go on from the preset chosen before.
    const auto file = presetFileFromDrop (files);
    // An empty File is what presetFileFromDrop returns for every refused drop.
    if (file != juce::File())
        loadPresetFile (file);
}

void ZentavoAudioProcessorEditor::randomiseGroup (const juce::String& groupName, bool reset)
{
    zentavoProcessor.randomise (groupName, reset);

    // Only these three group names arm the release of the processor's randomiseWorkList 20 ms
    // later.
    if (groupName == "ALL" || groupName == "FX1" || groupName == "FX2")
        startTimer (workListReleaseTimer, workListReleaseMs);
}

bool ZentavoAudioProcessorEditor::loadPresetGuarded (int itemId)
{
    if (! beginGuardedPresetLoad())
        return false;

    loadPresetByIndex (itemId);
    return true;
}

bool ZentavoAudioProcessorEditor::beginGuardedPresetLoad()
{
    // Refused while an earlier load is settling or the processor has a state pending; otherwise
    // the flag is set and the guard checks again after 200 ms.
    if (presetLoadBusy || zentavoProcessor.statePending.load())
        return false;

    presetLoadBusy = true;
    startTimer (presetLoadGuardTimer, loadGuardMs);
    return true;
}

void ZentavoAudioProcessorEditor::pasteHandled()
{
    // Restarts the 200 ms guard countdown without setting presetLoadBusy, so any busy flag is
    // cleared later.
    startTimer (presetLoadGuardTimer, loadGuardMs);
}

void ZentavoAudioProcessorEditor::resetProcessOrder()
{
    if (mainPanel != nullptr)
        mainPanel->getOrderPanel().resetOrder();
}

void ZentavoAudioProcessorEditor::showAboutWindow()
{
    // Resetting first removes any earlier window before the new one covers the editor's current
    // bounds.
    aboutWindow.reset();
    aboutWindow = std::make_unique<KsMessageWindow> (KsMessageWindow::aboutText(), palette->getColour (4),
                                                     palette->getColour (3));
    addAndMakeVisible (*aboutWindow);
    aboutWindow->setBounds (getLocalBounds());
}

juce::PopupMenu ZentavoAudioProcessorEditor::createMainMenu()
{
    // Rebuilt on each call, so it follows the processor's current corner-resize setting.
    return buildMainMenu (zentavoProcessor.getResizeRightCorner());
}
