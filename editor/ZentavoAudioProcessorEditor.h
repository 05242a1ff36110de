#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/GuiPalette.h"
#include "core/KsMeter.h"
#include "core/ProcessOrder.h"
#include "editor/KsMainMenuHandler.h"
#include "editor/KsMessageWindow.h"
#include "editor/Zentavo_MainPanel.h"
#include "lookandfeel/KsDefaultLookHolder.h"

#include <memory>

class ZentavoAudioProcessor;

// The plug-in's editor window: installs the shared base look, owns the main
// panel and the About window, keeps the window size and scale, accepts dropped
// preset archives and is the target of every menu command.
class ZentavoAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::MultiTimer,
                                    public KsMainMenuHandler,
                                    public juce::FileDragAndDropTarget,
                                    public juce::Value::Listener
{
public:
    ZentavoAudioProcessorEditor (ZentavoAudioProcessor& processor, KsMeter& meter1, KsMeter& meter2,
                                 const juce::Value& levelValue, ProcessOrder& processOrder,
                                 juce::Value& loadingValue, juce::Value& refreshValue);
    ~ZentavoAudioProcessorEditor() override;

    static constexpr int baseWidth = 950;
    static constexpr int baseHeight = 390;
    static constexpr float aspectRatio = (float) baseWidth / (float) baseHeight;

    // The window size for a scale factor: single-precision products, truncated.
    static juce::Point<int> sizeForScale (float scale) noexcept;

    // Timer ids.
    enum TimerId
    {
        presetLoadGuardTimer = 0,
        workListReleaseTimer = 1,
        windowSizeStoreTimer = 2,
        masterLockSyncTimer = 3
    };

    static constexpr int openingGuardMs = 1000;
    static constexpr int loadGuardMs = 200;
    static constexpr int pendingRecheckMs = 60;
    static constexpr int workListReleaseMs = 20;
    static constexpr int windowSizeStoreMs = 300;
    static constexpr int masterLockSyncMs = 1800;

    //==========================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerID) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // The preset archive a drop of these paths loads: the first path, when it
    // names a regular file whose extension is exactly ".zip"; otherwise none.
    static juce::File presetFileFromDrop (const juce::StringArray& files);

    void valueChanged (juce::Value&) override {}

    void setCornerResizerEnabled (bool enabled) override;

    // The randomiser rows' entry point: randomises (or resets) one group.
    void randomiseGroup (const juce::String& groupName, bool reset);

    // Loads a preset item under the preset-load guard: ignored while an earlier
    // load is settling or the processor still has a state pending. True when
    // the load was started.
    bool loadPresetGuarded (int itemId);
    bool isPresetLoadBusy() const noexcept { return presetLoadBusy; }

    // Shows a new About window over everything, replacing any earlier one.
    void showAboutWindow();
    KsMessageWindow* getAboutWindow() const noexcept { return aboutWindow.get(); }

    //==========================================================================
    // Menu commands and preset files: handleMainMenuCommand, savePreset,
    // loadPresetFile, loadPresetByIndex, stepPreset and showPresetListMenu
    // come with the menu handler base.
    juce::PopupMenu createMainMenu();

    //==========================================================================
    ZentavoAudioProcessor& getZentavoProcessor() noexcept { return zentavoProcessor; }
    Zentavo_MainPanel* getMainPanel() noexcept { return mainPanel.get(); }
    juce::Rectangle<int> getMainPanelBounds() const noexcept { return mainPanelBounds; }

protected:
    // What the menu handler asks of the editor.
    bool beginGuardedPresetLoad() override;
    void pasteHandled() override;
    bool hasMainPanel() const override { return mainPanel != nullptr; }
    void resetProcessOrder() override;
    void showAbout() override { showAboutWindow(); }

private:
    // Sets the in/out panel's master-lock button to the processor's lock,
    // once the panels have settled after opening.
    void syncMasterLockButton();
    void storeWindowSize();

    // The look holder installs the shared base look as the process default and
    // gives the default back only with the last holder, so closing one of two
    // editors leaves the other's fonts alone.
    KsDefaultLookHolder look;
    juce::SharedResourcePointer<GuiPalette> palette;
    std::unique_ptr<Zentavo_MainPanel> mainPanel;

    juce::Rectangle<int> localArea;
    juce::Rectangle<float> localAreaF;
    juce::Rectangle<int> mainPanelBounds;

    ZentavoAudioProcessor& zentavoProcessor;
    std::unique_ptr<KsMessageWindow> aboutWindow;
    bool presetLoadBusy = false;
    juce::Value stateLoading;
    juce::Value refreshToggle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZentavoAudioProcessorEditor)
};
