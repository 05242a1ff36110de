/*
 * Maps each KsIcon to a readable name and to its stored path bytes, and turns those bytes into
 * paths. getData feeds createPath, and drawIcon scales the result into a target rectangle. Nothing
 * is cached, so every createPath call parses the bytes again into a new Path.
 */
#include "lookandfeel/KsIconPaths.h"

#include "ZentavoResources.h"

namespace KsIconPaths
{
const std::array<KsIcon, numIcons>& getAllIcons() noexcept
{
    // Built on the first call and kept for the process, in the enum's declaration order. A new
    // enumerator needs numIcons raised and an entry added here; a shorter list would still
    // compile, and the rest of the array would be filled with sync, the first enumerator.
    static const std::array<KsIcon, numIcons> icons {
        KsIcon::sync, KsIcon::pingPong, KsIcon::unlink, KsIcon::tape, KsIcon::bufferClear, KsIcon::sidechain,
        KsIcon::info, KsIcon::undo, KsIcon::redo, KsIcon::menu, KsIcon::previousPreset, KsIcon::nextPreset,
        KsIcon::power, KsIcon::lockOn, KsIcon::lockOff, KsIcon::randomise, KsIcon::modDepth
    };
    return icons;
}

juce::String getName (KsIcon icon)
{
    // The switch covers every enumerator with no default.
    switch (icon)
    {
        case KsIcon::sync:           return "sync";
        case KsIcon::pingPong:       return "ping-pong";
        case KsIcon::unlink:         return "unlink";
        case KsIcon::tape:           return "tape";
        case KsIcon::bufferClear:    return "buffer clear";
        case KsIcon::sidechain:      return "sidechain";
        case KsIcon::info:           return "info";
        case KsIcon::undo:           return "undo";
        case KsIcon::redo:           return "redo";
        case KsIcon::menu:           return "menu";
        case KsIcon::previousPreset: return "previous preset";
        case KsIcon::nextPreset:     return "next preset";
        case KsIcon::power:          return "power";
        case KsIcon::lockOn:         return "lock, on";
        case KsIcon::lockOff:        return "lock, off";
        case KsIcon::randomise:      return "randomise";
        case KsIcon::modDepth:       return "modulation depth";
    }
    // A value outside the enumerators falls through to an empty name.
    return {};
}

Data getData (KsIcon icon) noexcept
{
    using namespace ZentavoResources;

    switch (icon)
    {
        case KsIcon::sync:           return { icon_sync_path, (size_t) icon_sync_pathSize };
        case KsIcon::pingPong:       return { icon_pingpong_path, (size_t) icon_pingpong_pathSize };
        case KsIcon::unlink:         return { icon_unlink_path, (size_t) icon_unlink_pathSize };
        case KsIcon::tape:           return { icon_tape_path, (size_t) icon_tape_pathSize };
        case KsIcon::bufferClear:    return { icon_bufferclear_path, (size_t) icon_bufferclear_pathSize };
        case KsIcon::sidechain:      return { icon_sidechain_path, (size_t) icon_sidechain_pathSize };
        case KsIcon::info:           return { icon_info_path, (size_t) icon_info_pathSize };
        case KsIcon::undo:           return { icon_undo_path, (size_t) icon_undo_pathSize };
        case KsIcon::redo:           return { icon_redo_path, (size_t) icon_redo_pathSize };
        case KsIcon::menu:           return { icon_menu_path, (size_t) icon_menu_pathSize };
        case KsIcon::previousPreset: return { icon_previous_path, (size_t) icon_previous_pathSize };
        case KsIcon::nextPreset:     return { icon_next_path, (size_t) icon_next_pathSize };
        case KsIcon::power:          return { icon_power_path, (size_t) icon_power_pathSize };
        case KsIcon::lockOn:         return { icon_lockon_path, (size_t) icon_lockon_pathSize };
        case KsIcon::lockOff:        return { icon_lockoff_path, (size_t) icon_lockoff_pathSize };
        case KsIcon::randomise:      return { icon_randomise_path, (size_t) icon_randomise_pathSize };
        case KsIcon::modDepth:       return { icon_moddepth_path, (size_t) icon_moddepth_pathSize };
    }
    // A value outside the enumerators gets the sync icon's bytes, so createPath always has a path
    // to read.
    return { icon_sync_path, (size_t) icon_sync_pathSize };
}

juce::Path createPath (KsIcon icon)
{
    const auto d = getData (icon);
    // The stream reads the stored bytes in place instead of copying them, so they must outlive it;
    // as module resource data, they do.
    juce::MemoryInputStream in (d.data, d.size, false);
    juce::Path p;
    // Reads path commands from the stream until it reaches the end marker.
    p.loadPathFromStream (in);
    return p;
}

void drawIcon (juce::Graphics& g, KsIcon icon, juce::Rectangle<float> area)
{
    if (area.isEmpty() || ! area.isFinite())
        return;

    auto p = createPath (icon);
    // The fit keeps the proportions and centres the shape both ways. For example, design bounds of
    // 100 x 50 fitted into a 40 x 40 area scale by 0.4 to 40 x 20, with 10 pixels of space above
    // and below.
    p.applyTransform (p.getTransformToScaleToFit (area, true, juce::Justification::centred));
    g.fillPath (p);
}
}
