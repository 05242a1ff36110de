#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <limits>

// Applying linear gain smoothers to audio blocks: per sample while a ramp
// runs, one vector multiply per channel once it rests.
//
// A framework smoother is stepped as a local copy, stored back at the end: the
// smoother itself is a member somewhere that the compiler must assume the
// sample stores may overwrite, which would keep its value in memory and put a
// store and a load on every step of the ramp. A LinearRamp is read only
// between runs of plain additions, which step in registers, so it is used in
// place.
namespace KsGainRamp
{
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    // The framework's linear smoother, operation for operation (same values,
    // same rounding), with its step and countdown readable: between the
    // samples where a ramp lands, every value is the last one plus the step,
    // so a block can run as plain additions instead of a countdown test per
    // value and sample.
    class LinearRamp
    {
    public:
        explicit LinearRamp (float initialValue = 0.0f) noexcept
            : current (initialValue), target (initialValue) {}

        void reset (int numSteps) noexcept
        {
            stepsToTarget = numSteps;
            setCurrentAndTargetValue (target);
        }

        void setCurrentAndTargetValue (float newValue) noexcept
        {
            target = current = newValue;
            countdown = 0;
        }

        void setTargetValue (float newValue) noexcept
        {
            if (newValue == target)
                return;

            if (stepsToTarget <= 0)
            {
                setCurrentAndTargetValue (newValue);
                return;
            }

            target = newValue;
            countdown = stepsToTarget;
            step = (target - current) / (float) countdown;
        }

        float getNextValue() noexcept
        {
            if (countdown <= 0)
                return target;

            --countdown;
            current = countdown > 0 ? current + step : target;
            return current;
        }

        float skip (int numSamples) noexcept
        {
            if (numSamples >= countdown)
            {
                setCurrentAndTargetValue (target);
                return target;
            }

            current += step * (float) numSamples;
            countdown -= numSamples;
            return current;
        }

        bool isSmoothing() const noexcept      { return countdown > 0; }
        float getCurrentValue() const noexcept { return current; }
        float getTargetValue() const noexcept  { return target; }

        // How many of the next values are each the last plus the step: all but
        // the landing one while it ramps, any number at rest.
        size_t plainSteps() const noexcept
        {
            return countdown > 0 ? (size_t) (countdown - 1) : std::numeric_limits<size_t>::max();
        }

        // What a plain step adds: the step while it ramps; at rest -0, which
        // leaves every value as it is (+0 and -0 included).
        float plainStep() const noexcept       { return countdown > 0 ? step : -0.0f; }

        // Steps numSamples times, bit for bit as that many getNextValue()
        // calls (skip() instead jumps there in one multiply).
        void stepThrough (size_t numSamples) noexcept
        {
            for (size_t i = 0; i < numSamples && countdown > 0; ++i)
                getNextValue();
        }

        // Takes `count` plain steps whose last value was `last`.
        void advancePlain (size_t count, float last) noexcept
        {
            if (countdown > 0)
            {
                countdown -= (int) count;
                current = last;
            }
        }

    private:
        float current = 0.0f, target = 0.0f, step = 0.0f;
        int countdown = 0, stepsToTarget = 0;
    };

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

    // The same on linear ramps, bit for bit, with the ramps run as plain
    // additions between the samples where one of them lands.
    void applyThenPair (LinearRamp& gain, LinearRamp& left, LinearRamp& right,
                        const juce::dsp::AudioBlock<float>& block) noexcept;

    // apply() on a linear ramp, bit for bit.
    void apply (LinearRamp& ramp, const juce::dsp::AudioBlock<float>& block) noexcept;

    // The master section's mix and output gain in one pass, bit for bit as
    // the separate passes with each ramp stepped once per sample: every wet
    // channel c becomes (wet * wetGain + dry * dryGain) * outputGain for c
    // below dryChannels (and below the dry block's channels), and
    // (wet * wetGain) * outputGain above. The dry block holds at least the
    // wet block's samples.
    void applyMixThenGain (LinearRamp& wetGain, LinearRamp& dryGain, LinearRamp& outputGain,
                           const juce::dsp::AudioBlock<float>& wet, const juce::dsp::AudioBlock<float>& dry,
                           size_t dryChannels) noexcept;

    void setSteps (LinearRamp& ramp, int steps) noexcept;
}
