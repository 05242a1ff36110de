/*
 * Keeps a ProcessOrder record in step with the "procorder" property of the uistate tree and with
 * the order toolbar. writeOrder and resetOrder parse the new order into the record and store it in
 * the tree as its own undo transaction. The tree listener parses any later "TB:" order that
 * appears in the tree, such as one restored by undo, and shows it on the toolbar.
 */
#include "editor/Zentavo_SecOrderPanel.h"

namespace
{
    const juce::Identifier procorderId ("procorder");
}

juce::ValueTree Zentavo_SecOrderPanel::findUiState (const juce::ValueTree& tree)
{
    // Accepts either the uistate node itself or a tree holding it as a child.
    return tree.hasType ("uistate") ? tree : tree.getChildWithName ("uistate");
}

Zentavo_SecOrderPanel::Zentavo_SecOrderPanel (ProcessOrder& order, juce::ValueTree stateTree,
                                              juce::UndoManager* undo)
    : orderToolBar (this, order.text),
      processOrder (&order),
      uiState (findUiState (stateTree)),
      undoManager (undo)
{
    addAndMakeVisible (orderToolBar);
    uiState.addListener (this);
    setOpaque (true);
}

Zentavo_SecOrderPanel::~Zentavo_SecOrderPanel()
{
    uiState.removeListener (this);
}

void Zentavo_SecOrderPanel::resetOrder()
{
    const juce::String defaultOrder (ProcessOrder::defaultText);

    processOrder->parseProcessOrder (defaultOrder);
    orderToolBar.setOrderString (defaultOrder);

    // Starting a fresh transaction makes the reset undoable as a single step.
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    uiState.setProperty (procorderId, defaultOrder, undoManager);
}

void Zentavo_SecOrderPanel::writeOrder (const juce::String& order)
{
    // An unchanged order returns early, so no empty transaction or property change is made.
    if (uiState.getProperty (procorderId).toString() == order)
        return;

    // The record only ever takes an order through its parser, which clamps
    // every unit number into range.
    processOrder->parseProcessOrder (order);

    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    uiState.setProperty (procorderId, order, undoManager);
}

void Zentavo_SecOrderPanel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Only the procorder property of a uistate node is handled.
    if (property != procorderId || ! tree.hasType ("uistate"))
        return;

    const auto order = tree.getProperty (procorderId).toString();

    // Orders without the "TB:" prefix leave both the record and the toolbar unchanged.
    if (! order.startsWith ("TB:"))
        return;

    processOrder->parseProcessOrder (order);
    orderToolBar.setOrderString (order);
}

void Zentavo_SecOrderPanel::updateLayout()
{
    recordLocalArea();

    const auto w = getWidth(), h = getHeight();
    const int dx = juce::jmax (1, (int) ((float) w * 0.003f));
    // Each inset is at least 1 pixel: a 1000 x 40 panel gives dx 3 and dy 2, and a 994 x 36
    // toolbar at (3, 2).
    const int dy = juce::jmax (1, (int) ((float) h * 0.07f));
    toolbarArea = { dx, dy, juce::jmax (0, w - 2 * dx), juce::jmax (0, h - 2 * dy) };
}

void Zentavo_SecOrderPanel::resized()
{
    updateLayout();
    orderToolBar.setBounds (toolbarArea);
}

void Zentavo_SecOrderPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (12));
}
