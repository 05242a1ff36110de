#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "core/ParameterTable.h"

// Owns the parameter-tree state, its undo manager, the parameter table and the
// "uistate" / "wsshape" trees. Every access by row index goes through rowIds.
class KsValueTreeHandler
{
public:
    KsValueTreeHandler (juce::AudioProcessor& processor);
    virtual ~KsValueTreeHandler();

    virtual juce::AudioProcessorValueTreeState& getValueTreeState() = 0;

    void undo();
    void redo();

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameterState;
    ParameterTable table;
    std::atomic<bool> parametersCreated { false };
    juce::StringArray rowIds;
    juce::ValueTree uiStateTree, wsShapeTree;
    juce::CriticalSection paramLock;

private:
    JUCE_DECLARE_NON_COPYABLE (KsValueTreeHandler)
};
