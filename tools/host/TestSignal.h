#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace zentavo::host
{
// The demo signal: a stereo phrase of short plucked tones with gaps, so echoes
// are audible between the notes.
juce::AudioBuffer<float> makeDemoSignal (double sampleRate, double seconds);

juce::AudioBuffer<float> makeSine (double sampleRate, double seconds, double frequency, float amplitude, int channels);
} // namespace zentavo::host
