/*
 * Declares a rig that puts a Zentavo_SimpleDelayEngine on its own DelayParams block and renders
 * whole buffers through it in sub-blocks. It also has helpers that build silence and impulses,
 * convert seconds to samples and measure the peak position, peak size and energy over a sample
 * range. Parameters can be changed between renders with set; the engine keeps its state from one
 * render to the next.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <vector>

#include "core/DelayParams.h"
#include "engine/Zentavo_SimpleDelayEngine.h"

// A simple delay engine on its own parameter block, with the host defaults
// pushed in, rendering whole signals block by block.
struct DelayTestRig
{
    // params is declared before engine, so it exists when the engine is built with a reference to
    // it. The block is initialised and given its range before the engine is prepared.
    explicit DelayTestRig (double rate = 48000.0, int maxBlock = 512, int channels = 2)
        : sampleRate (rate), blockSize (maxBlock), numChannels (channels)
    {
        params.init();
        // A block on its own has no host to deliver this default, so the rig stores it.
        params.setParameter ("simpl_timerng", 1.0f);   // the host default
        engine.prepare ({ sampleRate, (juce::uint32) blockSize, (juce::uint32) numChannels });
    }

    void set (const char* id, float value) { params.setParameter (id, value); }

    // Runs the signal through the engine in blocks of blockSize and returns the output.
    juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, int block = 0)
    {
        // A block of zero or less means blocks of the prepared maximum size.
        if (block <= 0)
            block = blockSize;

        // The engine works in place on a copy, so the caller's input is left as it was.
        juce::AudioBuffer<float> out (input);
        juce::dsp::AudioBlock<float> all (out);

        for (int start = 0; start < out.getNumSamples(); start += block)
        {
            // The last sub-block takes whatever samples remain, so a length that is not a multiple
            // of the block size still renders fully.
            const auto n = juce::jmin (block, out.getNumSamples() - start);
            auto sub = all.getSubBlock ((size_t) start, (size_t) n);
            engine.process (juce::dsp::ProcessContextReplacing<float> (sub));
        }

        return out;
    }

    juce::AudioBuffer<float> silence (int numSamples) const
    {
        juce::AudioBuffer<float> b (numChannels, numSamples);
        b.clear();
        return b;
    }

    juce::AudioBuffer<float> impulse (int numSamples, int at = 0, float level = 1.0f,
                                      bool left = true, bool right = true) const
    {
        auto b = silence (numSamples);
        if (left)
            b.setSample (0, at, level);
        // The right impulse is written only when a second channel exists.
        if (right && numChannels > 1)
            b.setSample (1, at, level);
        return b;
    }

    // Rounds to the nearest sample: 0.5 s at 48000 Hz is 24000.
    int seconds (double s) const { return (int) std::lround (s * sampleRate); }

    double sampleRate;
    int blockSize, numChannels;
    DelayParams params;
    Zentavo_SimpleDelayEngine engine { params };
};

// Index of the largest magnitude in [from, to) of one channel.
inline int peakIndex (const juce::AudioBuffer<float>& b, int channel, int from, int to)
{
    // A tie keeps the earliest index, and an empty range returns from.
    int best = from;
    for (int i = from; i < to; ++i)
        if (std::abs (b.getSample (channel, i)) > std::abs (b.getSample (channel, best)))
            best = i;
    return best;
}

inline float peakMagnitude (const juce::AudioBuffer<float>& b, int channel, int from, int to)
{
    // getMagnitude takes a start and a count, so the end is turned into a length.
    return b.getMagnitude (channel, from, to - from);
}

inline double energy (const juce::AudioBuffer<float>& b, int channel, int from, int to)
{
    double e = 0.0;
    // The range is clamped to the buffer, so bounds past either end add nothing.
    for (int i = juce::jmax (0, from); i < juce::jmin (to, b.getNumSamples()); ++i)
        e += (double) b.getSample (channel, i) * b.getSample (channel, i);
    return e;
}
