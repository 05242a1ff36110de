/*
 * Formats delay times for the read-outs: a synced value shows as a sync name, and a free time is
 * mapped through the engine's curve and then cut to a tenth of a millisecond.
 */
#include "editor/DelayTimeText.h"

#include "engine/Zentavo_SimpleDelayEngine.h"

#include <cmath>

namespace DelayTimeText
{
juce::String syncNoteName (float value)
{
    static const char* const names[] = {
        "4/1",  "2/1D", "4/1T", "2/1",   "1/1D",  "2/1T", "1/1",
        "1/2D", "1/1T", "1/2",  "1/4D",  "1/2T",  "1/4",  "1/8D",
        "1/4T", "1/8",  "1/16D", "1/8T", "1/16",  "1/32D", "1/16T",
        "1/32", "1/64D", "1/32T", "1/64", "1/128D", "1/64T", "1/128"
    };

    // Value 1 gives 27 and "4/1"; value 0 gives 0 and "1/128".
    const float scaled = std::floor (value * 27.9999f);

    // Checked before the conversion: NaN or a huge value has no int.
    if (! (scaled >= 0.0f && scaled <= 27.0f))
        return {};

    return names[27 - (int) scaled];
}

float millisecondsFromSeconds (float seconds) noexcept
{
    // 0.12345 s gives floor(1234.5) = 1234, so 123.4 ms.
    return std::floor (seconds * 10000.0f) * 0.1f;
}

juce::String millisecondsText (float milliseconds)
{
    return juce::String ((double) milliseconds);
}

float linkedRightMilliseconds (float leftMilliseconds, float offset, bool pingPong) noexcept
{
    // Offset 0 scales by 0.7, 0.5 by about 1.0 and 1 by 1.3; ping-pong halves the left time first,
    // so 400 ms becomes a base of 200 ms.
    const float ratio = offset * 0.6f + 0.7f;
    const float base = pingPong ? leftMilliseconds * 0.5f : leftMilliseconds;
    return std::floor (base * ratio * 10.0f) * 0.1f;
}

Range readoutRange (int index) noexcept
{
    static constexpr Range ranges[numRanges] { { 0.0299f, 0.3f }, { 0.1f, 1.0f }, { 0.8f, 3.2001f } };
    return ranges[juce::jlimit (0, numRanges - 1, index)];
}

juce::String timeText (float value, bool synced, Range range)
{
    if (synced)
        return syncNoteName (value);

    const float seconds = Zentavo_SimpleDelayEngine::delayTimeFromNormalised (value, range.minimum, range.maximum);
    return millisecondsText (millisecondsFromSeconds (seconds));
}
}
