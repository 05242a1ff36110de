#pragma once

// Gain laws of the master section, kept apart from the engine so they can be
// checked on their own.
namespace MasterLaws
{
    // Input and output knobs (0..1) to dB: -16..+16, 0 dB at 0.5.
    float gainDb (float normalised) noexcept;

    // Input and output knobs to linear gain (0 below the -100 dB floor).
    float gain (float normalised) noexcept;

    // The mix is a linear crossfade between the dry and the wet signal.
    float dryGain (float mix) noexcept;
    float wetGain (float mix) noexcept;

    // Per-sample steps of the four gain ramps (5 ms).
    int rampSteps (double sampleRate) noexcept;
}
