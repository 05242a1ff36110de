#pragma once

#include <juce_core/juce_core.h>
#include <atomic>

// Parameter block of the 3-band EQ (minimal form: ID list only).
class EqParams
{
public:
    void init()
    {
        ids = { "eq_onoff", "eq_low_freq", "eq_low_gain", "eq_mid_freq", "eq_mid_gain", "eq_high_freq", "eq_high_gain" };

        for (auto* control : { "eq_low_gain", "eq_mid_gain", "eq_high_gain", "eq_low_freq", "eq_mid_freq", "eq_high_freq" })
            for (auto* suffix : { "_modsrc1", "_modsrc2", "_moddep1", "_moddep2" })
                ids.add (juce::String (control) + suffix);
    }

    bool containsId (const juce::String& id) const { return ids.contains (id); }
    const juce::StringArray& getIdList() const noexcept { return ids; }

    void setParameter (const juce::String&, float) {}

private:
    juce::StringArray ids;
};
