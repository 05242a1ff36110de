#pragma once

// Gain laws of the amp/pan stage, kept apart from the engine so they can be
// checked on their own.
namespace AmpLaws
{
    // Volume knob (0..1) to dB: a bent lower half down to -32 dB, a straight
    // upper half up to +16 dB; both halves meet at 0 dB for 0.5.
    float volumeDb (float volume) noexcept;

    // Volume knob to linear gain (0 below the -100 dB floor).
    float volumeGain (float volume) noexcept;

    struct PanGains
    {
        float left  = 1.0f;
        float right = 1.0f;
    };

    // Balance-style pan: the centre keeps both sides, each half attenuates the
    // opposite side linearly down to silence at the end of its travel.
    PanGains panGains (float pan) noexcept;

    // Number of per-sample steps of the volume and pan ramps (3 ms).
    int rampSteps (double sampleRate) noexcept;
}
