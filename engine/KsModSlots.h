#pragma once

#include <array>
#include <atomic>
#include <cmath>

// The two modulation slots (source index and depth) of each modulatable
// control of a parameter block, with the control's modulated flag.
// Written by the thread that sets a parameter, read without a lock.
template <int NumControls>
struct KsModSlots
{
    static constexpr int numControls = NumControls;
    static constexpr int numSlots = 2 * NumControls;

    // Entry 2k is control k's slot 1, entry 2k + 1 its slot 2.
    std::array<std::atomic<float>, numSlots> depths {};
    std::array<std::atomic<int>, numSlots> sources {};
    std::array<std::atomic<bool>, numControls> modulated {};

    void clear() noexcept
    {
        for (auto& d : depths)     d.exchange (0.0f);
        for (auto& s : sources)    s.exchange (0);
        for (auto& m : modulated)  m.exchange (false);
    }

    // Stores a received source index truncated toward zero.
    void setSource (int control, int slot, float value) noexcept
    {
        sources[(size_t) (2 * control + slot)].exchange (toSourceIndex (value));
        updateModulatedFlag (control);
    }

    // Stores an already converted depth.
    void setDepth (int control, int slot, float depth) noexcept
    {
        depths[(size_t) (2 * control + slot)].exchange (depth);
        updateModulatedFlag (control);
    }

    // A control is modulated while either slot has a source and a depth other
    // than 0 (a depth that is not a number counts as not 0).
    void updateModulatedFlag (int control) noexcept
    {
        const auto active = [this] (size_t i) { return sources[i].load() > 0 && depths[i].load() != 0.0f; };
        modulated[(size_t) control].exchange (active ((size_t) (2 * control)) || active ((size_t) (2 * control + 1)));
    }

    // Stores a slot value by its place in a run of four slot IDs per control
    // (source 1, source 2, depth 1, depth 2), converting depths with the
    // given curve.
    template <typename DepthCurve>
    void setByGroupIndex (int index, float value, DepthCurve&& depthCurve) noexcept
    {
        const auto control = index / 4;
        const auto kind = index % 4;

        if (index < 0 || control >= numControls)
            return;

        if (kind < 2)
            setSource (control, kind, value);
        else
            setDepth (control, kind - 2, depthCurve (value));
    }

    // Truncation toward zero that stays defined for values no int can hold.
    static int toSourceIndex (float value) noexcept
    {
        if (! std::isfinite (value))
            return 0;

        return (int) std::fmax (-1.0e6f, std::fmin (value, 1.0e6f));
    }
};
