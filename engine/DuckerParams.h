/*
 * Holds the ducker's parameter IDs, built by init: five plain IDs, then two source and two depth
 * IDs for each of three controls.
 */
#pragma once

#include <juce_core/juce_core.h>
#include <atomic>

// Parameter block of the ducker (minimal form: ID list only).
class DuckerParams
{
public:
    void init()
    {
        // Assigning replaces the list, so a second init still yields the same 17 IDs.
        ids = { "ducker_onoff", "ducker_sc", "ducker_sens", "ducker_atk", "ducker_rel" };

        for (auto* control : { "ducker_sens", "ducker_atk", "ducker_rel" })
            for (auto* kind : { "_modsrc", "_moddep" })
                for (auto* n : { "1", "2" })
                    ids.add (juce::String (control) + kind + n);
    }

    bool containsId (const juce::String& id) const { return ids.contains (id); }
    const juce::StringArray& getIdList() const noexcept { return ids; }

    void setParameter (const juce::String&, float) {}

private:
    juce::StringArray ids;
};
