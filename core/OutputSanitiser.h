#pragma once

// The last guard before the host: non-finite samples become silence and the
// rest is clipped to ±20, so a NaN or a runaway never leaves the plug-in.
namespace OutputSanitiser
{
    constexpr float limit = 20.0f;

    // One sample: the rule every block follows.
    float sanitiseSample (float x) noexcept;

    // The same rule over an array, four samples at a time where SSE2 is there.
    void sanitiseAndClip (float* samples, int numSamples) noexcept;
}
