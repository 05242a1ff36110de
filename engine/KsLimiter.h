#pragma once

#include "engine/KsProcBase.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// One-pole envelope detector: a time constant at a sample rate.
class EnvDetectorForLimiter
{
public:
    EnvDetectorForLimiter (float timeSeconds, float sampleRate);
    virtual ~EnvDetectorForLimiter() = default;

    virtual void setTime (float seconds);
    virtual float getTime() const noexcept             { return time; }
    virtual void setSampleRate (float newSampleRate);
    virtual float getSampleRate() const noexcept       { return sampleRate; }
    virtual void updateCoefficient();

    float getCoefficient() const noexcept              { return coefficient; }

protected:
    float sampleRate = 44100.0f;
    float time = 0.001f;
    float coefficient = 0.0f;
};

// Look-ahead peak limiter: delays the signal by the look-ahead and scales it
// by a gain taken from the undelayed peak, held for the look-ahead and
// smoothed with separate attack and release times.
class KsLimiter : public KsProcBase
{
public:
    // Detector whose time is the time a step takes to reach 99 %.
    class FastEnvelope : public EnvDetectorForLimiter
    {
    public:
        FastEnvelope (float timeSeconds, float sampleRate);
        void updateCoefficient() override;
    };

    KsLimiter();
    ~KsLimiter() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void setCeiling (float dB);
    void setAttack (float seconds);
    void setRelease (float seconds);

    int getLookAheadSamples() const noexcept   { return lookAhead; }
    float getCeilingDb() const noexcept        { return ceilingDb; }
    float getCeilingGain() const noexcept      { return ceilingGain; }
    float getEnvelope() const noexcept         { return envelope; }

private:
    void processChunk (const juce::dsp::AudioBlock<float>& block, bool bypassed) noexcept;
    // The largest of the last look-ahead + 1 peaks, the newest at `newest`.
    float largestRecentPeak (int newest) const noexcept;
    static float largestOf (const float* values, size_t n) noexcept;
    // Delays both channels by the look-ahead, scaled by `gain` unless it is null.
    void delayThroughRing (float* in0, float* in1, const float* gain, size_t n) noexcept;
    static float fillDetector (const float* in0, const float* in1, float* detector, size_t numSamples) noexcept;
    void markTimeAtRest (size_t numSamples) noexcept;
    void followPeaks (const float* detector, float* gain, size_t numSamples) noexcept;

    juce::dsp::ProcessSpec spec { 1000.0, 10, 2 };
    float ceilingDb = 0.0f;
    float ceilingGain = 1.0f;
    int lookAhead = 0;
    int holdCounter = 0;
    float heldPeak = 1.0f;
    FastEnvelope attackDetector { 0.001f, 44100.0f };
    FastEnvelope releaseDetector { 0.001f, 44100.0f };
    float envelope = 1.0f;
    static constexpr int ringMask = 1023;
    int writeIndex = 0;

    // The detector's recent peaks (at least the ceiling), for the hold.
    std::array<float, 1024> peakHistory {};
    int historyIndex = 0;

    juce::HeapBlock<char> ringMemory, gainMemory, detectorMemory;
    juce::dsp::AudioBlock<float> ring, gainSignal, detectorSignal;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsLimiter)
};
