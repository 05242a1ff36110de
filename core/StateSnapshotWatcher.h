#pragma once

#include "core/MpeParams.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <functional>
#include <vector>

/** Tells the processor when the non-parameter state changed, so that it can
    publish a fresh snapshot for state writers on other threads. Listens to
    the trees and the preset name; changes that send no notification (a tree
    handle replaced, a table or the preset path written directly) are found
    by sourcesMoved, which the processor polls on its message-thread timer.
    The watched members are referred to, not copied: a replaced handle is
    seen. Message thread only. */
class StateSnapshotWatcher : private juce::ValueTree::Listener,
                             private juce::Value::Listener
{
public:
    StateSnapshotWatcher (juce::Value& presetName, const juce::String& lastPresetPath,
                          const juce::ValueTree& uiState, const juce::ValueTree& wsShape,
                          const MpeParams (&units)[4], std::function<void()> onChange);
    ~StateSnapshotWatcher() override;

    /** Listens to the trees the members refer to now and notes what the
        snapshot about to be published is made from. */
    void track();

    /** Whether a watched member changed since track() without a notification. */
    bool sourcesMoved() const;

private:
    void follow (juce::ValueTree& held, const juce::ValueTree& next);
    void changed() { onChange(); }

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { changed(); }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override             { changed(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override      { changed(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override              { changed(); }
    void valueTreeRedirected (juce::ValueTree&) override                               { changed(); }
    void valueChanged (juce::Value&) override                                          { changed(); }

    juce::Value& presetNameSource;
    const juce::String& lastPresetPathSource;
    const juce::ValueTree& uiStateSource;
    const juce::ValueTree& wsShapeSource;
    const MpeParams (&unitSources)[4];
    std::function<void()> onChange;

    juce::ValueTree uiState, wsShape;
    std::array<juce::ValueTree, 4> unitTrees;
    juce::String lastPresetPath, presetName;
    std::array<std::vector<float>, 4> tables;

    JUCE_DECLARE_NON_COPYABLE (StateSnapshotWatcher)
};
