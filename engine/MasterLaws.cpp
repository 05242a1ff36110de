#include "engine/MasterLaws.h"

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
    return juce::Decibels::decibelsToGain (gainDb (normalised), -100.0f);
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
