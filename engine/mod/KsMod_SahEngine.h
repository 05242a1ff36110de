/*
 * Declares the sample-and-hold engine: a source and a clock phase generator, each with a phase
 * buffer sized in prepare, plus a source buffer kept between chunks, so random values survive
 * until the source wraps. Wave indices 0..3 pick lookup tables, randomWave picks random mode, and
 * any other index leaves the source buffer as it was.
 */
#pragma once

#include "engine/mod/KsMod2_EngineBase.h"
#include "engine/mod/PhaseGenerator.h"
#include "engine/mod/SlewSmoother.h"
#include "core/SahParams.h"

// The sample and hold of one modulation unit: a clock samples a source (one of
// four waves, or random values renewed each source cycle) and holds the value.
class KsMod_SahEngine : public KsMod2_EngineBase
{
public:
    static constexpr int numWaves = 4;
    static constexpr int randomWave = 4;

    KsMod_SahEngine (SahParams& params, int unitIndex);
    ~KsMod_SahEngine() override;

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

    const PhaseGenerator& getSourceGenerator() const noexcept  { return sourceGenerator; }
    const PhaseGenerator& getClockGenerator() const noexcept   { return clockGenerator; }
    float getHeldValue() const noexcept                        { return heldValue; }

private:
    void updateRates();
    void updateSourceRate();
    float sourceRateHz (float value, float tempo, bool synced);
    void renderChunk (juce::dsp::AudioBlock<float>& out, float ppqPosition, bool isPlaying, int n);

    juce::dsp::LookupTableTransform<float> sourceTables[numWaves];
    // Starting at 1, above any rendered phase, makes the first source phase count as a wrap.
    float lastSourcePhase = 1.0f;
    PhaseGenerator sourceGenerator;
    juce::AudioBuffer<float> sourcePhaseBuffer { 1, 10 };
    juce::AudioBuffer<float> sourceBuffer { 1, 10 };
    PhaseGenerator clockGenerator;
    juce::AudioBuffer<float> clockPhaseBuffer { 1, 10 };
    // The value captured at the last clock tick, carried into later chunks until the next tick.
    float heldValue = 0.0f;
    // Starting at 1 makes the clock's first chunk count as a tick.
    float lastClockPhase = 1.0f;
    SlewSmoother smoother;
    int publishIndex = 0;
    int publishStep = 256;
    SahParams* block;

    JUCE_DECLARE_NON_COPYABLE (KsMod_SahEngine)
};
