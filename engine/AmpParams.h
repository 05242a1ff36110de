#pragma once

#include <juce_core/juce_core.h>
#include <atomic>

// Parameter block of the amp/pan stage (minimal form: ID list and the two values).
class AmpParams
{
public:
    void init()
    {
        ids = { "amp_vol", "amp_pan",
                "amp_vol_modsrc1", "amp_vol_modsrc2", "amp_vol_moddep1", "amp_vol_moddep2",
                "amp_pan_modsrc1", "amp_pan_modsrc2", "amp_pan_moddep1", "amp_pan_moddep2" };
    }

    bool containsId (const juce::String& id) const { return ids.contains (id); }
    const juce::StringArray& getIdList() const noexcept { return ids; }

    void setParameter (const juce::String& id, float v)
    {
        if (id == "amp_vol")
            volume.exchange (v);
        else if (id == "amp_pan")
            pan.exchange (v);
    }

    std::atomic<float> volume { 0.5f }, pan { 0.5f };

private:
    juce::StringArray ids;
};
