#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The editor's icons. Each is stored in the module as a JUCE binary path (the
// format of Path::writePathToStream, ending in 'e') and is parsed afresh on
// every paint; only the proportions of its design bounds matter, since every
// user scales it into a rectangle of its own.
enum class KsIcon
{
    sync,            // a metronome
    pingPong,        // a table-tennis bat
    unlink,          // a broken chain link
    tape,            // a cassette tape
    bufferClear,     // an eraser
    sidechain,       // a plug facing a socket
    info,            // a small letter i in a filled circle
    undo,            // an arrow curving over to the left and down
    redo,            // the same arrow curving to the right
    menu,            // three horizontal bars
    previousPreset,  // a chevron pointing left
    nextPreset,      // a chevron pointing right
    power,           // the power symbol
    lockOn,          // a closed padlock
    lockOff,         // an open padlock
    randomise,       // a die showing five
    modDepth         // a plus sign in a circle
};

namespace KsIconPaths
{
    constexpr int numIcons = 17;

    const std::array<KsIcon, numIcons>& getAllIcons() noexcept;
    juce::String getName (KsIcon);

    // The stored bytes, through the end marker.
    struct Data
    {
        const void* data;
        size_t size;
    };
    Data getData (KsIcon) noexcept;

    // A new path read from the stored bytes.
    juce::Path createPath (KsIcon);

    // Reads the icon, fits it into area keeping its proportions, centred both
    // ways, and fills it with the context's current colour. An empty (or
    // non-finite) area draws nothing: the framework's fit would fall back to the
    // identity and paint the icon at its design size over the component.
    void drawIcon (juce::Graphics&, KsIcon, juce::Rectangle<float> area);
}
