#include "editor/FxOrderToolBar.h"

#include "editor/Zentavo_SecOrderPanel.h"
#include "core/ProcessOrder.h"

namespace
{
    const char* const tileTooltip = "Process Order  :  you can change its order with drag&drop";
}

//==============================================================================
FxOrderToolBar::DemoToolbarItemFactory::CustomToolbarButton::CustomToolbarButton (int itemId,
                                                                                   const juce::String& label,
                                                                                   juce::LookAndFeel& look,
                                                                                   juce::Colour background)
    : juce::ToolbarButton (itemId, label, std::make_unique<juce::DrawableRectangle>(), nullptr)
{
    setLookAndFeel (&look);
    setColour (juce::Toolbar::backgroundColourId, background);
    setTooltip (tileTooltip);
}

bool FxOrderToolBar::DemoToolbarItemFactory::CustomToolbarButton::getToolbarItemSizes (int, bool isToolbarVertical,
                                                                                       int& preferredSize,
                                                                                       int& minSize, int& maxSize)
{
    if (isToolbarVertical)
        return false;

    preferredSize = 100;
    minSize = 20;
    maxSize = 500;
    return true;
}

//==============================================================================
FxOrderToolBar::DemoToolbarItemFactory::DemoToolbarItemFactory() = default;
FxOrderToolBar::DemoToolbarItemFactory::~DemoToolbarItemFactory() = default;

juce::String FxOrderToolBar::DemoToolbarItemFactory::labelFor (int itemId)
{
    static const char* const labels[] = { "DELAY", "AMP", "WS", "EQ", "FX1", "FX2" };
    return juce::isPositiveAndBelow (itemId - 1, 6) ? juce::String (labels[itemId - 1]) : juce::String();
}

void FxOrderToolBar::DemoToolbarItemFactory::getAllToolbarItemIds (juce::Array<int>& ids)
{
    for (int id = 1; id <= 6; ++id)
        ids.add (id);

    ids.add (separatorBarId);
}

void FxOrderToolBar::DemoToolbarItemFactory::getDefaultItemSet (juce::Array<int>& ids)
{
    for (int id = 1; id <= 6; ++id)
        ids.add (id);
}

juce::ToolbarItemComponent* FxOrderToolBar::DemoToolbarItemFactory::createItem (int itemId)
{
    const auto label = labelFor (itemId);

    if (label.isEmpty())
        return nullptr;

    return new CustomToolbarButton (itemId, label, *toolbarButtonLook, palette->getColour (11));
}

//==============================================================================
FxOrderToolBar::FxOrderToolBar (Zentavo_SecOrderPanel* ownerPanel, const juce::String& initialOrder)
    : orderString (initialOrder), owner (ownerPanel)
{
    addAndMakeVisible (toolbar);

    // Older states wrote a blank after the prefix.
    if (orderString.startsWith ("TB: "))
        orderString = "TB:" + orderString.substring (4);

    restoreTiles (orderString);
    toolbar.setEditingActive (true);
    toolbar.setVertical (false);
    toolbar.setStyle (juce::Toolbar::textOnly);

    // A drop ends with a mouse release somewhere on the bar or a tile.
    toolbar.addMouseListener (this, true);

    stopTimer();
    setOpaque (true);
    setOrderString (orderString);
}

FxOrderToolBar::~FxOrderToolBar()
{
    stopTimer();
    cancelPendingUpdate();
    toolbar.removeMouseListener (this);
}

void FxOrderToolBar::restoreTiles (const juce::String& order)
{
    if (! order.startsWith ("TB:"))
        return;

    // The framework's own reading turns some non-positive IDs into spacers and
    // asserts on others; an order string comes from a state or preset file,
    // so only the units' own IDs are passed on and everything else is skipped.
    // The string may be any length: it is walked in place, and the walk
    // ends at the sixth tile, so the bar never holds more than the units.
    juce::String known ("TB:");
    int tiles = 0;
    auto p = order.getCharPointer() + 3;   // past the "TB:" checked above

    while (tiles < ProcessOrder::numEntries)
    {
        while (ProcessOrder::isSeparator (*p))
            ++p;

        if (p.isEmpty())
            break;

        const int id = ProcessOrder::leadingInteger (p);

        while (! p.isEmpty() && ! ProcessOrder::isSeparator (*p))
            ++p;

        if (DemoToolbarItemFactory::labelFor (id).isNotEmpty())
        {
            known << id << ' ';
            ++tiles;
        }
    }

    toolbar.restoreFromString (factory, known.trimEnd());
}

void FxOrderToolBar::setOrderString (const juce::String& order)
{
    restoreTiles (order);
    stopTimer();
}

void FxOrderToolBar::commitDisplayedOrder()
{
    orderString = toolbar.toString();

    if (owner != nullptr)
        owner->writeOrder (orderString);
}

void FxOrderToolBar::resized()
{
    toolbar.setBounds (getLocalBounds());
}

void FxOrderToolBar::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (11));
}

void FxOrderToolBar::mouseUp (const juce::MouseEvent&)
{
    // Commit only after the framework has finished the drop.
    startTimer (1);
}

void FxOrderToolBar::timerCallback()
{
    stopTimer();
    commitDisplayedOrder();
}

void FxOrderToolBar::valueChanged (juce::Value&)
{
    stopTimer();
    triggerAsyncUpdate();
}
