#pragma once

#include <juce_dsp/juce_dsp.h>

// Applying linear gain smoothers to audio blocks: per sample while a ramp
// runs, one vector multiply per channel once it rests.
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
}
