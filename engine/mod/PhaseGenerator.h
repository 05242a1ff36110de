#pragma once

#include <juce_dsp/juce_dsp.h>
#include <vector>

// Renders a running phase in [0, 1) at a (smoothed) rate in Hz, block by block.
class PhaseGenerator
{
public:
    PhaseGenerator();

    void prepare (const juce::dsp::ProcessSpec& spec);

    // Writes numSamples phases into channel 0 (and channel 1, when present) of `out`;
    // returns true when the phase wrapped past 1 during the block (also when it
    // ran a whole cycle or more and so ends above where it started).
    bool process (juce::dsp::AudioBlock<float>& out, int numSamples);

    // Sets the tempo used by the position lock; the rate in Hz is left alone.
    void setBpm (float newBpm) noexcept;

    // Sets the phase from a host position in quarter notes: the fractional number of
    // cycles since the song start at the current rate and tempo.
    void syncToPosition (double ppqPosition) noexcept;

    // The rate jumps (current and target) to `hz`; a non-finite rate becomes 0.
    void setRateImmediately (float hz) noexcept;
    // The rate ramps to `hz` over the prepared ramp length when it differs.
    void setRateTarget (float hz) noexcept;
    float getRateTarget() const noexcept     { return rateSmoother.getTargetValue(); }

    bool synced = false;
    std::vector<float> buffer;
    juce::SmoothedValue<float> rateSmoother;
    float sampleRate = 48000.0f;
    float inverseSampleRate = 1.0f / 48000.0f;
    float samplesPerBeat = 24000.0f;
    float bpm = 120.0f;
    float phase = 0.0f;
    float phaseOffset = 0.0f;
    float stereoOffset = 0.0f;

private:
    float offsetPhase (float p) const noexcept;
};

// Double-precision phase generator of the step LFO; writes one channel.
class PhaseGeneratorD
{
public:
    PhaseGeneratorD();

    // The buffer holds clamp(maximum block size, 16, 4096) values.
    void prepare (const juce::dsp::ProcessSpec& spec);

    // Writes numSamples phases into `dest` (at most getCapacity() of them are
    // written; the rest of a longer request is left alone).
    bool process (float* dest, int numSamples);
    // Writes into the generator's own buffer.
    bool process (int numSamples)            { return process (buffer.data(), numSamples); }

    void setBpm (double newBpm) noexcept;
    void syncToPosition (double ppqPosition) noexcept;
    void setRateTarget (double hz) noexcept;
    double getRateTarget() const noexcept    { return rateSmoother.getTargetValue(); }

    int getCapacity() const noexcept         { return (int) buffer.size(); }

    bool synced = false;
    std::vector<float> buffer;
    juce::SmoothedValue<double> rateSmoother;
    double sampleRate = 48000.0;
    double inverseSampleRate = 1.0 / 48000.0;
    double samplesPerBeat = 24000.0;
    double bpm = 120.0;
    double phase = 0.0;
    double phaseOffset = 0.0;
    double stereoOffset = 0.0;
};

// Fractional part in [0, 1): x - floor(x), kept below 1 where rounding would
// otherwise return exactly 1 for a tiny negative x.
inline double wrapPhase (double x) noexcept
{
    if (! std::isfinite (x))
        return 0.0;

    const double f = x - std::floor (x);
    return (f >= 0.0 && f < 1.0) ? f : 0.0;
}

// As wrapPhase, in single precision; a value just below 1 that would round up to
// 1.0f stays at the largest float below 1.
inline float wrapPhaseF (double x) noexcept
{
    const auto f = (float) wrapPhase (x);
    return f < 1.0f ? f : std::nextafter (1.0f, 0.0f);
}
