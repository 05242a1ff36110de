#pragma once

#include <juce_core/juce_core.h>

// The text rules of the GRAIN, GROOVE and PM read-outs, apart from any
// component so that they can be checked on their own.
namespace DelayPageText
{
    // The beat names of the GRAIN and GROOVE read-outs, "1/1" at 1 down to
    // "1/32" at 0; a value that selects no name gives an empty string.
    juce::String beatNameFromNormalised (float value);

    // GRAIN: the delay time, milliseconds over 30 ms to 1 s, or the beat name
    // while synced.
    juce::String grainTimeText (float value, bool synced);

    // GRAIN: the whole semitones of the tune value ("+1 st", "0 st", "-3 st");
    // a positive tune below one semitone reads "+0 st".
    juce::String grainPitchText (float tune);

    // GRAIN: the grain length, 5 to 100 ms over 0 to 1 ("52 ms").
    juce::String grainLengthText (float value);

    // GROOVE: the shuffle as -100% to +100% over 0 to 1, whole percent cut
    // toward zero, with "+" above zero.
    juce::String grooveShuffleText (float value);

    // PM: the eight time multipliers; an index outside 0..7 is held to the
    // nearest end.
    float pmMultiplier (int index) noexcept;
    static constexpr int numPmMultipliers = 8;

    // PM: a time knob's index into the time table, its value cut toward zero
    // and held to the table (0 for a value that is not a number).
    int pmTimeIndex (float knobValue) noexcept;

    // PM: the time a field shows, floor(seconds x 1000 x multiplier x factor)
    // followed by "ms".
    juce::String pmTimeText (float seconds, float multiplier, float factor);
}
