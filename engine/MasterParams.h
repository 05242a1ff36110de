/*
 * Holds the master section's input, mix and output values as atomics, each starting at 0.5,
 * together with the list of IDs the block answers to.
 */
#pragma once

#include <juce_core/juce_core.h>
#include <atomic>

// Parameter block of the master section (minimal form: ID list and the three values).
class MasterParams
{
public:
    void init()
    {
        ids = { "master_in", "master_mix", "master_out" };

        // Each control also gets four modulation IDs (two sources, two depths), so the list holds
        // fifteen IDs; the assignment above resets the list, so repeated calls add no duplicates.
        for (auto* control : { "master_in", "master_mix", "master_out" })
            for (auto* suffix : { "_modsrc1", "_modsrc2", "_moddep1", "_moddep2" })
                ids.add (juce::String (control) + suffix);
    }

    bool containsId (const juce::String& id) const { return ids.contains (id); }
    const juce::StringArray& getIdList() const noexcept { return ids; }

    void setParameter (const juce::String& id, float v)
    {
        // Modulation IDs and unknown IDs store nothing here.
        if (id == "master_in")
            input.exchange (v);
        else if (id == "master_mix")
            mix.exchange (v);
        else if (id == "master_out")
            output.exchange (v);
    }

    std::atomic<float> input { 0.5f }, mix { 0.5f }, output { 0.5f };

private:
    juce::StringArray ids;
};
