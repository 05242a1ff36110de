#include "engine/MasterLaws.h"

#include "engine/KsFastMath.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace MasterLaws
{
float gainDb (float normalised) noexcept
{
    return 32.0f * normalised - 16.0f;
}

float gain (float normalised) noexcept
{
    // The close form instead of the library's power: it runs whenever the
    // knob moves, and stays within 1e-5 dB of 10^(dB / 20).
    const auto dB = gainDb (normalised);
    return dB > -100.0f ? KsFastMath::decibelsToGainClose (dB) : 0.0f;
}

float dryGain (float mix) noexcept  { return 1.0f - mix; }
float wetGain (float mix) noexcept  { return mix; }

int rampSteps (double sampleRate) noexcept
{
    // The 5 ms are taken in single precision, as the rest of the section's
    // constants: 239 steps at 48000 Hz.
    return juce::jmax (0, (int) std::floor (sampleRate * (double) 0.005f));
}
}
