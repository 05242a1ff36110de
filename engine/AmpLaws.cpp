#include "engine/AmpLaws.h"

#include "engine/KsFastMath.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace AmpLaws
{
float volumeDb (float volume) noexcept
{
    if (volume < 0.5f)
        return std::pow (2.0f * volume, 0.4f) * 32.0f - 32.0f;

    return 32.0f * volume - 16.0f;
}

float volumeGain (float volume) noexcept
{
    // The close form instead of the library's power, within 1e-5 dB of
    // 10^(dB / 20); it runs whenever the knob moves.
    const auto dB = volumeDb (volume);
    return dB > -100.0f ? KsFastMath::decibelsToGainClose (dB) : 0.0f;
}

PanGains panGains (float pan) noexcept
{
    if (pan < 0.5f)
        return { 1.0f, 2.0f * pan };

    if (pan > 0.5f)
        return { 2.0f * (1.0f - pan), 1.0f };

    return { 1.0f, 1.0f };
}

int rampSteps (double sampleRate) noexcept
{
    return juce::jmax (0, (int) std::floor (sampleRate * 0.003));
}
}
