#pragma once

#include <juce_core/juce_core.h>

// The text rules of the delay-time read-outs, apart from any component so
// that they can be checked on their own.
namespace DelayTimeText
{
    // The name of the sync length a sync value selects, longest ("4/1") at 1
    // down to "1/128" at 0; a value outside 0..1 that selects no length gives
    // an empty name.
    juce::String syncNoteName (float value);

    // A time in seconds as milliseconds cut (not rounded) to one decimal.
    float millisecondsFromSeconds (float seconds) noexcept;

    // Milliseconds written as a plain number: at most six significant digits,
    // no trailing zeros, no unit ("29.9", "300", "1234.5").
    juce::String millisecondsText (float milliseconds);

    // The right time the read-out shows while the times are linked and free:
    // the left time (halved with ping-pong) scaled by 0.7 to 1.3 with the
    // offset, cut to one decimal. An estimate for display; the engine applies
    // its own curve.
    float linkedRightMilliseconds (float leftMilliseconds, float offset, bool pingPong) noexcept;

    // The read-out's bounds of a time range in seconds. They sit a hair outside
    // the engine's, so that the range ends read as whole numbers (30 and 3200
    // rather than 30.1 and 3199.9).
    struct Range
    {
        float minimum, maximum;
    };

    static constexpr int numRanges = 3;

    // Index 0 Short, 1 Med, 2 Long; anything else is held to the nearest.
    Range readoutRange (int index) noexcept;

    // The milliseconds text of a free time, or the note name of a synced one.
    juce::String timeText (float value, bool synced, Range range);
}
