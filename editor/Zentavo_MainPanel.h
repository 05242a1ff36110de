/*
 * Declares the main panel, which owns every section as a member and exposes each by reference.
 * Layout groups the eight rectangles that computeLayout produces, and layout holds the latest
 * result, so getLayout reads what the last updateLayout computed.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KsMeter.h"
#include "core/ProcessOrder.h"
#include "lookandfeel/Zentavo_GuiBase.h"
#include "editor/Ks3BandEQ_Panel.h"
#include "editor/KsDucker_Panel.h"
#include "editor/Zentavo_AmpPanPanel.h"
#include "editor/Zentavo_BottomPanel.h"
#include "editor/Zentavo_DelayModeMainPanel.h"
#include "editor/Zentavo_InOutRndPanel.h"
#include "editor/Zentavo_MenuPanel.h"
#include "editor/Zentavo_SecOrderPanel.h"

// The editor's only child: holds every section of the interface and cuts its
// area into their rectangles by fixed fractions.
class Zentavo_MainPanel : public Zentavo_GuiBase,
                          public juce::DragAndDropContainer
{
public:
    // Where each section goes for a panel of the given size.
    struct Layout
    {
        // All empty until the first updateLayout; inOut and bottomBar span the panel's full width.
        juce::Rectangle<int> menuBar, delayArea, orderStrip, inOut, bottomBar, ampPan, eq, ducker;
    };

    // Static and noexcept: the result depends only on the two sizes, and negative sizes count as
    // 0.
    static Layout computeLayout (int width, int height) noexcept;

    Zentavo_MainPanel (juce::AudioProcessorValueTreeState& parameterState, juce::UndoManager& undoManager,
                       juce::ValueTree stateTree, KsMeter& meter1, KsMeter& meter2, const juce::Value& levelValue,
                       ProcessOrder& processOrder, juce::Value& presetNameValue, bool masterLock,
                       bool randomiseFxType, bool randomiseModulation);
    ~Zentavo_MainPanel() override;

    void updateLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    const Layout& getLayout() const noexcept { return layout; }

    // The getters return the members themselves, so callers change the live components; the
    // references stay valid as long as this panel does.
    Zentavo_DelayModeMainPanel& getDelayArea() noexcept   { return delayArea; }
    Zentavo_MenuPanel& getMenuBar() noexcept              { return menuBar; }
    Zentavo_SecOrderPanel& getOrderPanel() noexcept       { return orderPanel; }
    Zentavo_InOutRndPanel& getInOutPanel() noexcept       { return inOutPanel; }
    Zentavo_BottomPanel& getBottomBar() noexcept          { return bottomBar; }
    Zentavo_AmpPanPanel& getAmpPanPanel() noexcept        { return ampPanPanel; }
    Ks3BandEQ_Panel& getEqPanel() noexcept                { return eqPanel; }
    KsDucker_Panel& getDuckerPanel() noexcept             { return duckerPanel; }

private:
    Layout layout;

    // Members are built in this declaration order, delayArea first, whatever order the
    // constructor's initialiser list uses.
    Zentavo_DelayModeMainPanel delayArea;
    Zentavo_MenuPanel menuBar;
    Zentavo_SecOrderPanel orderPanel;
    Zentavo_InOutRndPanel inOutPanel;
    Zentavo_BottomPanel bottomBar;
    Zentavo_AmpPanPanel ampPanPanel;
    Ks3BandEQ_Panel eqPanel;
    KsDucker_Panel duckerPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_MainPanel)
};
