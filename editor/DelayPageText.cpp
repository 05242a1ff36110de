/*
 * Turns GRAIN, GROOVE and PM control values into read-out strings. Each function stands alone: a
 * non-finite value gets a fixed fallback or an empty string, and each float is held to a bounded
 * range before it is cut to an integer.
 */
#include "editor/DelayPageText.h"

#include "editor/DelayTimeText.h"
#include "editor/PmTimeTable.h"
#include "engine/Zentavo_SimpleDelayEngine.h"

#include <cmath>

namespace DelayPageText
{
juce::String beatNameFromNormalised (float value)
{
    static const char* const names[] = { "1/1",  "1/2D", "1/1T", "1/2",  "1/4D",  "1/2T",  "1/4",  "1/8D",
                                         "1/4T", "1/8",  "1/16D", "1/8T", "1/16", "1/32D", "1/16T", "1/32" };

    if (! std::isfinite (value))
        return {};

    // Value 1 gives step 15 and name index 0 ("1/1"); 0.5 gives floor(7.99995) = 7 and index 8
    // ("1/4T"); 0 gives index 15 ("1/32").
    const float steps = std::floor (value * 15.9999f);

    // Only keeps the cast in range; steps of -1 or 16 still reach the index check below and give
    // an empty string.
    if (steps < -1.0f || steps > 16.0f)
        return {};

    const int index = 15 - (int) steps;
    return juce::isPositiveAndBelow (index, 16) ? juce::String (names[index]) : juce::String();
}

juce::String grainTimeText (float value, bool synced)
{
    if (synced)
        return beatNameFromNormalised (value);

    // The GRAIN page has no range selector: always the engine's 30 ms to 1 s.
    const float seconds = Zentavo_SimpleDelayEngine::delayTimeFromNormalised (value, 0.03f, 1.0f);
    return DelayTimeText::millisecondsText (DelayTimeText::millisecondsFromSeconds (seconds));
}

juce::String grainPitchText (float tune)
{
    const int semitones = std::isfinite (tune) ? (int) juce::jlimit (-1.0e6f, 1.0e6f, tune) : 0;
    // The sign comes from the float and the number is cut toward zero, so a tune of 0.5 reads "+0
    // st" while -0.5 reads "0 st".
    return (tune > 0.0f ? "+" : "") + juce::String (semitones) + " st";
}

juce::String grainLengthText (float value)
{
    const float ms = std::isfinite (value) ? juce::jlimit (-1.0e6f, 1.0e6f, value * 95.0f + 5.0f) : 5.0f;
    return juce::String ((int) ms) + " ms";
}

juce::String grooveShuffleText (float value)
{
    const float percent = std::isfinite (value) ? juce::jlimit (-1.0e6f, 1.0e6f, value * 200.0f - 100.0f) : 0.0f;
    return (percent > 0.0f ? "+" : "") + juce::String ((int) percent) + "%";
}

float pmMultiplier (int index) noexcept
{
    static constexpr float multipliers[numPmMultipliers] = { 1.0f, 2.0f, 4.0f, 8.0f, 1.5f, 3.0f, 6.0f, 12.0f };
    return multipliers[juce::jlimit (0, numPmMultipliers - 1, index)];
}

int pmTimeIndex (float knobValue) noexcept
{
    if (! std::isfinite (knobValue))
        return 0;

    return (int) juce::jlimit (0.0f, (float) (PmTimeTable::numTimes - 1), knobValue);
}

juce::String pmTimeText (float seconds, float multiplier, float factor)
{
    // For example, 0.25 s with multiplier 1.5 and factor 1 gives 375 and "375ms"; the hold before
    // the cast keeps a huge product inside int64.
    const float ms = std::floor (seconds * 1000.0f * multiplier * factor);
    return juce::String ((juce::int64) juce::jlimit (-1.0e15f, 1.0e15f, std::isfinite (ms) ? ms : 0.0f)) + "ms";
}
}
