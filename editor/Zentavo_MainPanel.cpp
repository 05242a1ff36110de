/*
 * Sizes and places the sections of the main panel. The constructor adds each shown section and
 * binds its parameters before any layout happens. computeLayout turns a size into rectangles
 * without touching any component; updateLayout keeps the result, and resized applies it.
 */
#include "editor/Zentavo_MainPanel.h"

namespace
{
    // A fraction of a length: single-precision product, truncated toward zero.
    int part (float fraction, int length) noexcept
    {
        // Negative lengths clamp to 0; for example part (0.22f, 420) is 92, from 92.4.
        return juce::jmax (0, (int) ((float) length * fraction));
    }
}

Zentavo_MainPanel::Layout Zentavo_MainPanel::computeLayout (int width, int height) noexcept
{
    const int W = juce::jmax (0, width);
    const int H = juce::jmax (0, height);
    Layout l;

    // With 1000 by 1000: menu bar height 65, left column 580 and yo 770, so the delay area is {0,
    // 65, 580, 705}. Below yo, 230 rows split into inOut 164 high and bottomBar 66 high at y 934.
    // The 420-wide right column gives ampPan 92, eq 209 and ducker 119.
    const int m = juce::jmin (H, part (0.065f, H));
    const int left = juce::jmin (W, part (0.58f, W));
    // jlimit keeps yo between m and H, so upper and s are never negative.
    const int yo = juce::jlimit (m, H, part (0.77f, H));
    const int upper = yo - m;

    l.menuBar = { 0, 0, W, m };
    l.delayArea = { 0, m, left, upper };

    const int r = W - left;
    // The order strip is 5.8% of the height below the menu bar, capped at the rows left below yo.
    l.orderStrip = { left, yo, r, juce::jmin (H - yo, part (0.058f, H - m)) };

    const int s = H - yo;
    const int b = juce::jmin (s, part (0.29f, s));
    l.inOut = { 0, yo, W, s - b };
    l.bottomBar = { 0, H - b, W, b };

    const int a = juce::jmin (r, part (0.22f, r));
    const int e = juce::jmin (r - a, part (0.64f, r - a));
    l.ampPan = { left, m, a, upper };
    l.eq = { left + a, m, e, upper };
    l.ducker = { left + a + e, m, r - a - e, upper };
    return l;
}

Zentavo_MainPanel::Zentavo_MainPanel (juce::AudioProcessorValueTreeState& parameterState, juce::UndoManager& undoManager,
                                      juce::ValueTree stateTree, KsMeter& meter1, KsMeter& meter2,
                                      const juce::Value& levelValue, ProcessOrder& processOrder,
                                      juce::Value& presetNameValue,
                                      bool masterLock, bool randomiseFxType, bool randomiseModulation)
    : orderPanel (processOrder, stateTree, &undoManager),
      inOutPanel (meter1, meter2, levelValue, masterLock, randomiseFxType, randomiseModulation)
{
    // The order section is laid out with the others but never added: the
    // order cannot be edited from the interface.
    addAndMakeVisible (menuBar);
    menuBar.setPresetNameValue (presetNameValue);

    addAndMakeVisible (delayArea);
    delayArea.attachParameters (parameterState);

    addAndMakeVisible (inOutPanel);
    inOutPanel.attachParameters (parameterState);

    addAndMakeVisible (bottomBar);

    addAndMakeVisible (ampPanPanel);
    ampPanPanel.attachParameters (parameterState);

    addAndMakeVisible (eqPanel);
    eqPanel.attachParameters (parameterState);

    addAndMakeVisible (duckerPanel);
    duckerPanel.attachParameters (parameterState);

    setOpaque (true);
}

Zentavo_MainPanel::~Zentavo_MainPanel()
{
    stopTimer (0);
}

void Zentavo_MainPanel::updateLayout()
{
    recordLocalArea();
    layout = computeLayout (getWidth(), getHeight());
}

void Zentavo_MainPanel::resized()
{
    updateLayout();
    menuBar.setBounds (layout.menuBar);
    delayArea.setBounds (layout.delayArea);
    orderPanel.setBounds (layout.orderStrip);
    inOutPanel.setBounds (layout.inOut);
    bottomBar.setBounds (layout.bottomBar);
    ampPanPanel.setBounds (layout.ampPan);
    eqPanel.setBounds (layout.eq);
    duckerPanel.setBounds (layout.ducker);
}

void Zentavo_MainPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (3));
}
