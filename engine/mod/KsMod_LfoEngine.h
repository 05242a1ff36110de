#pragma once

#include "engine/mod/KsMod2_EngineBase.h"
#include "engine/mod/PhaseGenerator.h"
#include "engine/mod/SlewSmoother.h"
#include "core/LfoParams.h"

// Random walk added to the LFO: a new random target in -1..1 each time its own
// phase wraps, approached linearly across the cycle.
class JitterGenerator
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec);

    // Amount 0..1: rate 100 * a^2.5 Hz (at least 0.0001 Hz), depth rate * 0.0066666.
    void setAmount (float amount) noexcept;

    // Adds n jitter values to channel 0 of `block` and scales the n samples of
    // every channel by the depth.
    void process (juce::dsp::AudioBlock<float>& block, int n);

    float getDepth() const noexcept  { return depth; }

    PhaseGenerator generator;
    juce::AudioBuffer<float> phaseBuffer { 1, 16 };
    juce::Random random;
    float previousValue = 0.0f;
    float nextValue = 0.0f;
    float lastPhase = 0.0f;
    float depth = 0.0f;
};

// The LFO of one modulation unit: one of eight waves at a free or tempo-locked rate,
// with phase offset, invert, square, saturation, jitter, smoothing, width and offset.
class KsMod_LfoEngine : public KsMod2_EngineBase
{
public:
    static constexpr int numWaves = 8;

    KsMod_LfoEngine (LfoParams& params, int unitIndex);
    ~KsMod_LfoEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void rebuildTables() override;
    void setParameterById (const juce::String& id, float value) override;
    void syncPhaseToPosition (float ppqPosition) override;
    void setBpm (float newBpm) override;

    using KsMod2_EngineBase::processBlockValues;
    void processBlockValues (juce::dsp::AudioBlock<float>& out,
                             const juce::dsp::AudioBlock<float>& input,
                             const juce::dsp::AudioBlock<float>& sidechain,
                             float ppqPosition, bool isPlaying,
                             int restartSample, bool holdStep, int numSamples) override;

    const PhaseGenerator& getPhaseGenerator() const noexcept   { return phaseGenerator; }
    const SlewSmoother& getSmoother() const noexcept           { return smoother; }
    const JitterGenerator& getJitter() const noexcept          { return jitter; }

private:
    void updateRate();
    void renderChunk (juce::dsp::AudioBlock<float>& out, float ppqPosition, bool isPlaying, int n);

    juce::dsp::LookupTableTransform<float> waveTables[numWaves];
    PhaseGenerator phaseGenerator;
    juce::AudioBuffer<float> phaseBuffer { 2, 10 };
    juce::AudioBuffer<float> jitterBuffer { 1, 10 };
    JitterGenerator jitter;
    SlewSmoother smoother;
    float (*saturationFunction) (float) = nullptr;
    LfoParams* block;

    JUCE_DECLARE_NON_COPYABLE (KsMod_LfoEngine)
};
