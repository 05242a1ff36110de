#pragma once

#include <juce_dsp/juce_dsp.h>

// Applying linear gain smoothers to audio blocks: per sample while a ramp
// runs, one vector multiply per channel once it rests.
//
// A ramp steps a local copy of its smoother and stores it back at the end:
// the smoother itself is a member somewhere that the compiler must assume the
// sample stores may overwrite, which would keep its value in memory and put a
// store and a load on every step of the ramp.
namespace KsGainRamp
{
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    // Gives the smoother a ramp of the given number of steps and lands it on
    // its target.
    void setSteps (Smoother& smoother, int steps) noexcept;

    // Multiplies every channel of the block by the smoother; while it ramps it
    // advances once per sample, one value shared by all channels.
    void apply (Smoother& smoother, const juce::dsp::AudioBlock<float>& block) noexcept;

    // Multiplies channel 0 by the left smoother and channel 1 by the right one;
    // both advance per sample while either ramps.
    void applyPair (Smoother& left, Smoother& right, const juce::dsp::AudioBlock<float>& block) noexcept;

    // apply (gain) followed by applyPair (left, right) on a two-channel block,
    // in one pass with the same products in the same order:
    // (sample * gain) * side.
    void applyThenPair (Smoother& gain, Smoother& left, Smoother& right,
                        const juce::dsp::AudioBlock<float>& block) noexcept;
}
