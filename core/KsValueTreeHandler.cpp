#include "core/KsValueTreeHandler.h"

// The undo manager is declared first so that it exists when the parameter-tree
// state, which keeps a pointer to it, is built.
KsValueTreeHandler::KsValueTreeHandler (juce::AudioProcessor& processor)
    : parameterState (processor, &undoManager)
{
    buildParameterTable (table);
}

KsValueTreeHandler::~KsValueTreeHandler() = default;

void KsValueTreeHandler::undo()
{
    if (undoManager.canUndo())
        undoManager.undo();
}

void KsValueTreeHandler::redo()
{
    if (undoManager.canRedo())
        undoManager.redo();
}
