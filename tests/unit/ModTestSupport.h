/*
 * Drives a KsMod2_EngineBase without a host. specOf builds the ProcessSpec, and render makes one
 * processBlockValues call into a one-channel buffer. renderPlaying and renderFree split a length
 * into blocks and join each block's render result in order. renderPlaying also moves the transport
 * position forward with the samples. allWithin then checks a rendered range.
 */
#pragma once

#include <juce_dsp/juce_dsp.h>
#include "engine/mod/KsMod2_EngineBase.h"

#include <vector>

// Renders a modulation engine directly and returns channel 0 of its output.
namespace ModTest
{
    inline juce::dsp::ProcessSpec specOf (double rate, int maxBlock, int channels = 2)
    {
        return { rate, (juce::uint32) maxBlock, (juce::uint32) channels };
    }

    struct RenderArgs
    {
        // The defaults describe a stopped transport at position 0 with no restart (-1), no step
        // hold, no input and no sidechain.
        double ppq = 0.0;
        bool playing = false;
        int restartSample = -1;
        bool holdStep = false;
        const juce::dsp::AudioBlock<float>* input = nullptr;
        const juce::dsp::AudioBlock<float>* sidechain = nullptr;
        float initialValue = 0.0f;
    };

    inline std::vector<float> render (KsMod2_EngineBase& engine, int numSamples, const RenderArgs& args = {})
    {
        // jmax keeps the buffer from being empty when numSamples is 0. The returned vector still
        // holds numSamples values, so zero yields an empty result.
        juce::AudioBuffer<float> out (1, juce::jmax (1, numSamples));
        // Samples that the engine leaves unwritten keep initialValue, so a test can see which ones
        // were written.
        for (int i = 0; i < out.getNumSamples(); ++i)
            out.setSample (0, i, args.initialValue);

        juce::dsp::AudioBlock<float> outBlock (out);
        // This empty block is what the engine receives when a test gives no input or sidechain.
        juce::dsp::AudioBlock<float> empty;

        // The position is narrowed to float for the engine.
        engine.processBlockValues (outBlock,
                                   args.input != nullptr ? *args.input : empty,
                                   args.sidechain != nullptr ? *args.sidechain : empty,
                                   (float) args.ppq, args.playing, args.restartSample, args.holdStep, numSamples);

        return { out.getReadPointer (0), out.getReadPointer (0) + numSamples };
    }

    // Renders `total` samples in blocks of `blockSize` as a playing transport at
    // `bpm` from `startPpq`, the position advancing with the samples.
    inline std::vector<float> renderPlaying (KsMod2_EngineBase& engine, int total, int blockSize,
                                             double sampleRate, double bpm, double startPpq = 0.0)
    {
        std::vector<float> result;
        result.reserve ((size_t) total);

        for (int done = 0; done < total; done += blockSize)
        {
            RenderArgs args;
            args.playing = true;
            // At 120 bpm and 48 kHz, done = 24000 gives 24000 × 120 / 2,880,000 = 1.0 beat.
            args.ppq = startPpq + done * bpm / (60.0 * sampleRate);
            // The last block may be shorter. For example, 1000 samples in blocks of 300 run as
            // 300, 300, 300 and 100.
            const auto block = render (engine, juce::jmin (blockSize, total - done), args);
            result.insert (result.end(), block.begin(), block.end());
        }

        return result;
    }

    inline std::vector<float> renderFree (KsMod2_EngineBase& engine, int total, int blockSize)
    {
        std::vector<float> result;

        for (int done = 0; done < total; done += blockSize)
        {
            // Every block renders with the default arguments, so the transport stays stopped at
            // position 0.
            const auto block = render (engine, juce::jmin (blockSize, total - done));
            result.insert (result.end(), block.begin(), block.end());
        }

        return result;
    }

    inline bool allWithin (const std::vector<float>& v, float lo, float hi)
    {
        for (auto x : v)
            if (! (x >= lo && x <= hi))
                return false;
        return true;
    }
}
