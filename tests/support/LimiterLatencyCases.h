#pragma once

// The host sample rates every limiter and latency check runs through, with
// the look-ahead the limiter takes at each: one millisecond, truncated to
// whole samples. The plug-in reports exactly this as its latency while the
// limiter is on, and 0 while it is off.
struct LimiterLatencyCase
{
    double sampleRate;
    int lookAhead;
};

inline constexpr LimiterLatencyCase limiterLatencyCases[] = {
    { 44100.0, 44 }, { 48000.0, 48 }, { 88200.0, 88 }, { 96000.0, 96 },
};
