#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "core/ProcessOrder.h"
#include "editor/FxOrderToolBar.h"
#include "lookandfeel/Zentavo_GuiBase.h"

// The process-order section: the order toolbar, kept in step with the
// "procorder" property of the state's "uistate" tree and with the processor's
// order record. Every change of the property (a commit from the toolbar, undo
// or redo, a state or preset load, a reset) reaches the record and the tiles.
class Zentavo_SecOrderPanel : public Zentavo_GuiBase,
                              public juce::ValueTree::Listener
{
public:
    // stateTree is the "uistate" tree, or a tree that holds it as a child.
    Zentavo_SecOrderPanel (ProcessOrder& order, juce::ValueTree stateTree, juce::UndoManager* undoManager);
    ~Zentavo_SecOrderPanel() override;

    // Back to "TB:1 2 3 4 5 6", as one undoable step.
    void resetOrder();

    // Commits an order string from the toolbar as one undoable step; an
    // order equal to the stored one changes nothing.
    void writeOrder (const juce::String& order);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    FxOrderToolBar& getOrderToolBar() noexcept { return orderToolBar; }
    juce::Rectangle<int> getToolbarArea() const noexcept { return toolbarArea; }

    void updateLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

private:
    static juce::ValueTree findUiState (const juce::ValueTree& tree);

    juce::Rectangle<int> toolbarArea;
    FxOrderToolBar orderToolBar;
    ProcessOrder* processOrder = nullptr;
    juce::ValueTree uiState;
    juce::UndoManager* undoManager = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_SecOrderPanel)
};
