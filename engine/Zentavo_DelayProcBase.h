#pragma once

#include <juce_dsp/juce_dsp.h>
#include <memory>

#include "core/DelayParams.h"
#include "engine/OnePoleFilter.h"

// Base of the delay engines behind the delay-mode host: owns the two delay
// lines, the per-sample delay-time buffers with their glide, the loop filters
// and the tempo the synced times follow.
class Zentavo_DelayProcBase : public juce::dsp::ProcessorBase
{
public:
    explicit Zentavo_DelayProcBase (DelayParams& params);
    ~Zentavo_DelayProcBase() override;

    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    // Zeroes every sample of both delay lines.
    virtual void clearBuffers() noexcept;

    void setTempo (float bpm) noexcept { tempo = bpm; }
    float getTempo() const noexcept    { return tempo; }

    void setModulationBlock (const juce::dsp::AudioBlock<float>& block) noexcept { modulationBlock = block; }

    // Longest time any setting can reach: a 4 s synced left time stretched by
    // the largest offset ratio of 1.3.
    static constexpr double maxDelaySeconds = 4.0 * 1.3;

    // Ring length that holds every reachable delay plus the interpolation tap.
    static int ringLengthFor (double sampleRate) noexcept;

    int getRingLength() const noexcept { return ringLength; }
    const juce::dsp::ProcessSpec& getSpec() const noexcept { return spec; }

    const OnePoleFilter* getLowPassFilter() const noexcept  { return lowPass.get(); }
    const OnePoleFilter* getHighPassFilter() const noexcept { return highPass.get(); }

protected:
    // Two-stage low-pass that glides the per-sample delay time. Its stages run
    // in double precision: with a 1 Hz coefficient a float stage stops moving
    // once the remaining step falls below its rounding, some samples short of
    // the target time.
    struct TimeSmoother
    {
        void setup (double sampleRate, double baseFrequency, double sensitivity);
        void jumpTo (int channel, float value) noexcept { low1[channel] = low2[channel] = value; }
        void process (float* samples, int channel, int numSamples) noexcept;

        // Fills `samples` with the glide towards `target`. Once both stages
        // round to the target they approach it monotonically, so every later
        // output is the target itself: they are rested on it and the
        // per-sample recursion is skipped from then on, with the same output.
        // Returns false when the channel was at rest: every sample is the target.
        bool glideTo (float* samples, int channel, float target, int numSamples) noexcept;

        // glideTo for both channels at once, each sample for sample as
        // glideTo gives it: the two recursions share one double-precision
        // register. Sets moved[c] as glideTo's result for channel c.
        void glideBoth (float* left, float* right, float leftTarget, float rightTarget,
                        int numSamples, bool moved[2]) noexcept;

        // Whether both channels rest on these targets: every sample glideBoth
        // would give is its channel's target.
        bool restsOn (float leftTarget, float rightTarget) const noexcept
        {
            return low1[0] == (double) leftTarget && low2[0] == (double) leftTarget
                && low1[1] == (double) rightTarget && low2[1] == (double) rightTarget;
        }

        // No time the glide gives for this channel on its way to `target`
        // falls below lowestTowards nor above highestTowards. Each stage
        // steps towards its input by a fraction of the distance (the
        // coefficient is far below one), never past it, and rounding to
        // nearest cannot carry a step beyond an end that is itself a double:
        // every output lies between the stages' values and the target, and
        // converting to float keeps the order.
        float lowestTowards (int channel, float target) const noexcept
        {
            return (float) juce::jmin (low1[channel], low2[channel], (double) target);
        }

        float highestTowards (int channel, float target) const noexcept
        {
            return (float) juce::jmax (low1[channel], low2[channel], (double) target);
        }

        double sampleRate = 44100.0;
        double baseFrequency = 1.0;
        double sensitivity = 1.4;
        double coefficient = 0.0;
        double low1[2] {};
        double low2[2] {};
    };

    void allocateDelayLines (double sampleRate);

    // Copies each ring's first slot into the slot just past its end, so that
    // an interpolating read of slot p and p + 1 needs no wrap between them.
    // Writers call it once they have written a block's samples.
    void mirrorRingStart() noexcept
    {
        for (auto* line : lineStart)
            if (line != nullptr)
                line[ringLength] = line[0];
    }
    void allocateTimeBuffers (int maximumBlockSize);

    DelayParams& params;
    juce::dsp::ProcessSpec spec { 10000.0, 10, 2 };
    float tempo = 120.0f;
    bool force = true;
    bool offsetActive = false;

    std::unique_ptr<OnePoleFilter> lowPass, highPass;
    float highPassMin = 20.0f, highPassMax = 1500.0f;
    float lowPassMin = 200.0f, lowPassMax = 16000.0f;

    juce::HeapBlock<char> delayLineMemory;
    float* lineStart[2] {};   // each ring: ringLength slots and the mirror of slot 0
    int ringLength = 0;
    int writePosition = 0;

    juce::HeapBlock<char> timeBufferMemory;
    juce::dsp::AudioBlock<float> timeBuffers;
    TimeSmoother timeSmoother;

    juce::dsp::AudioBlock<float> modulationBlock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_DelayProcBase)
};
