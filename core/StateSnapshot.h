#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <mutex>

/** The parts of the state XML that are not host parameters (those are
    atomics and are read directly), copied together on the message thread.
    Never changed once published, so any thread may read it without a lock. */
struct StateSnapshot
{
    juce::String presetName, lastPresetPath, orderText;
    int masterLock = 0, rndFxType = 0, rndMod = 0;
    std::unique_ptr<juce::XmlElement> wsShape;                   // none when the tree does not exist
    std::array<std::unique_ptr<juce::XmlElement>, 4> unitTrees;  // likewise, per drawn-curve unit
    std::array<juce::String, 4> tableTexts;
};

/** The latest published snapshot. The message thread replaces it in one
    step; readers on other threads take a reference to it. The lock guards
    only the pointer and is held for a copy or a swap, never for the reading
    or the freeing of a snapshot. */
class StateSnapshotHolder
{
public:
    void publish (std::shared_ptr<const StateSnapshot> snapshot)
    {
        {
            const std::lock_guard<std::mutex> sl (lock);
            std::swap (current, snapshot);
        }
        // `snapshot` holds the replaced one, released outside the lock.
    }

    std::shared_ptr<const StateSnapshot> latest() const
    {
        const std::lock_guard<std::mutex> sl (lock);
        return current;
    }

private:
    mutable std::mutex lock;
    std::shared_ptr<const StateSnapshot> current;
};
