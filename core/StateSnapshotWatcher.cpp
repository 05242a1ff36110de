/*
 * Keeps its own copies of the watched tree handles, preset path, preset name and tables, and calls
 * onChange on any notification from the trees it holds or from the preset name. track attaches
 * listeners through follow to whatever the source references name now and records the values.
 * sourcesMoved compares those records with the sources to catch changes that send no notification.
 * The destructor detaches by following empty trees.
 */
#include "core/StateSnapshotWatcher.h"

StateSnapshotWatcher::StateSnapshotWatcher (juce::Value& presetName_, const juce::String& lastPresetPath_,
                                            const juce::ValueTree& uiState_, const juce::ValueTree& wsShape_,
                                            const MpeParams (&units)[4], std::function<void()> onChange_)
    : presetNameSource (presetName_),
      lastPresetPathSource (lastPresetPath_),
      uiStateSource (uiState_),
      wsShapeSource (wsShape_),
      unitSources (units),
      onChange (std::move (onChange_))
{
    presetNameSource.addListener (this);
}

StateSnapshotWatcher::~StateSnapshotWatcher()
{
    presetNameSource.removeListener (this);

    // Following an empty tree removes the listener from the held one and leaves nothing attached.
    follow (uiState, {});
    follow (wsShape, {});

    for (auto& tree : unitTrees)
        follow (tree, {});
}

void StateSnapshotWatcher::follow (juce::ValueTree& held, const juce::ValueTree& next)
{
    // Equal handles share one tree, so nothing changes; the early return skips removing and
    // re-adding the same listener.
    if (held == next)
        return;

    held.removeListener (this);
    held = next;

    // An invalid tree gets no listener, so an absent tree is tracked as empty until a later track
    // sees it.
    if (held.isValid())
        held.addListener (this);
}

void StateSnapshotWatcher::track()
{
    follow (uiState, uiStateSource);
    follow (wsShape, wsShapeSource);

    for (size_t u = 0; u < unitTrees.size(); ++u)
    {
        follow (unitTrees[u], unitSources[u].unitTree);
        // The table is copied by value, so a direct write to storedTable shows up as a vector
        // mismatch in sourcesMoved.
        tables[u] = unitSources[u].storedTable;
    }

    lastPresetPath = lastPresetPathSource;
    presetName = presetNameSource.toString();
}

bool StateSnapshotWatcher::sourcesMoved() const
{
    if (uiState != uiStateSource || wsShape != wsShapeSource
        || lastPresetPath != lastPresetPathSource || presetName != presetNameSource.toString())
        return true;

    for (size_t u = 0; u < unitTrees.size(); ++u)
        if (unitTrees[u] != unitSources[u].unitTree || tables[u] != unitSources[u].storedTable)
            return true;

    return false;
}
