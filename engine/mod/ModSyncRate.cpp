/*
 * Maps a 0..1 sync value to a tempo-synced LFO rate in Hz by looking up one of 27 note lengths.
 * Each length is a bar count and a dotted or triplet multiplier. Out-of-range, non-finite or
 * unusable input returns 0 Hz.
 */
#include "engine/mod/ModSyncRate.h"

#include <cmath>

namespace
{
    struct NoteLength
    {
        float bars;         // length of the plain note it derives from, in bars
        float multiplier;   // 1 plain, 0.666667 dotted, 1.5 triplet
    };

    constexpr NoteLength noteLengths[27] =
    {
        { 16.0f, 1.0f },      { 8.0f, 1.0f },        { 4.0f, 1.0f },
        { 2.0f, 0.666667f },  { 4.0f, 1.5f },        { 2.0f, 1.0f },
        { 1.0f, 0.666667f },  { 2.0f, 1.5f },        { 1.0f, 1.0f },
        { 0.5f, 0.666667f },  { 1.0f, 1.5f },        { 0.5f, 1.0f },
        { 0.25f, 0.666667f }, { 0.5f, 1.5f },        { 0.25f, 1.0f },
        { 0.125f, 0.666667f },{ 0.25f, 1.5f },       { 0.125f, 1.0f },
        { 0.0625f, 0.666667f },{ 0.125f, 1.5f },     { 0.0625f, 1.0f },
        { 0.03125f, 0.666667f },{ 0.0625f, 1.5f },   { 0.03125f, 1.0f },
        { 0.015625f, 0.666667f },{ 0.03125f, 1.5f }, { 0.015625f, 1.0f }
    };
}

float modSyncRateToHz (float value, float bpm) noexcept
{
    // Value 1 gives 26.9999, so it still truncates to index 26 and never reaches 27.
    const float scaled = value * 26.9999f;

    if (! std::isfinite (scaled) || scaled <= -1.0f || scaled >= 27.0f)
        return 0.0f;

    const int index = (int) scaled;   // truncation toward zero: -0.5 still gives 0
    // One 4/4 bar in seconds: at 120 bpm, 60 / 120 * 4 = 2 s.
    const float bar = 60.0f / bpm * 4.0f;
    // Value 0.5 gives scaled 13.49995 and index 13, which is { 0.5, 1.5 }; at 120 bpm that is 1.5
    // / (0.5 * 2) = 1.5 Hz.
    const float hz = noteLengths[index].multiplier / (noteLengths[index].bars * bar);

    // A bpm of 0 makes the bar infinite, which gives 0 Hz here.
    return std::isfinite (hz) ? hz : 0.0f;
}
