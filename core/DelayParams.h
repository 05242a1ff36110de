#pragma once

#include <juce_core/juce_core.h>
#include <atomic>

// Parameter block of the delay modes (minimal form: ID list and raw values).
struct DelayParams
{
    juce::StringArray ids;
    std::atomic<bool> clearRequested { false };

    void init()
    {
        ids = { "delaymode", "simpl_timel", "simpl_timel_sync", "simpl_timer", "simpl_timer_sync", "simpl_offst",
                "simpl_timerng", "simpl_pingpong", "simpl_unlink", "simpl_fb", "simpl_fbinv", "simpl_xfb",
                "simpl_hp", "simpl_lp" };
        for (auto& v : values)
            v.store (0.0f);
    }

    bool containsId (const juce::String& id) const { return ids.contains (id); }

    void setParameter (const juce::String& id, float v)
    {
        const int i = ids.indexOf (id);
        if (i >= 0 && i < (int) std::size (values))
            values[(size_t) i].store (v);
    }

    std::atomic<float> values[32];
};
