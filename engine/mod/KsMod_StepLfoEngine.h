#pragma once

#include "engine/mod/KsMod2_EngineBase.h"
#include "engine/mod/PhaseGenerator.h"
#include "core/StepLfoParams.h"

// Warps a cycle phase so that each pair of steps keeps its total length while the
// boundary between its two steps moves to `amount` step lengths (1 = straight).
class SwingCurve
{
public:
    void rebuild (double newAmount);
    // Reads the curve at x in [0, 1); the result stays in [0, 1).
    float read (float x) const noexcept;

    int stepCount = 16;
    double amount = 1.0;
    double lastAmount = 0.0;
    double breakpoints[3] { 0.0, 1.0, 2.0 };
    double table[129] {};
    double scale = 127.0;
    bool interpolate = true;
};

// The 16-step LFO of one modulation unit, locked to the host tempo.
class KsMod_StepLfoEngine : public KsMod2_EngineBase
{
public:
    static constexpr int numSteps = 16;
    static constexpr int numShapes = 13;
    static constexpr int numSpeeds = 25;

    struct NoteEntry { double stepsPerBar; double multiplier; };

    KsMod_StepLfoEngine (StepLfoParams& params, int unitIndex);
    ~KsMod_StepLfoEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void rebuildTables() override;
    void setParameterById (const juce::String&, float) override {}
    void syncPhaseToPosition (float ppqPosition) override;
    void setBpm (float newBpm) override;

    using KsMod2_EngineBase::processBlockValues;
    void processBlockValues (juce::dsp::AudioBlock<float>& out,
                             const juce::dsp::AudioBlock<float>& input,
                             const juce::dsp::AudioBlock<float>& sidechain,
                             float ppqPosition, bool isPlaying,
                             int restartSample, bool holdStep, int numSamples) override;

    // Rate in Hz of a (steps per bar, multiplier) entry at `tempo`.
    static double noteRate (const NoteEntry& entry, double tempo) noexcept;

    int getCurrentStep() const noexcept                        { return currentStep; }
    int getSlot() const noexcept                               { return slot; }
    int getWrapCount() const noexcept                          { return wrapCount; }
    double getStepRate() const noexcept                        { return stepRate; }
    const PhaseGeneratorD& getCycleGenerator() const noexcept  { return cycleGenerator; }
    const PhaseGeneratorD& getStepGenerator() const noexcept   { return stepGenerator; }
    const SwingCurve& getSwingCurve() const noexcept           { return swingCurve; }

private:
    void updateSpeed();
    void updateModifierRates();
    void setStepRateFor (int slotIndex);
    void renderChunk (float* out, double ppqPosition, int restartSample, bool holdStep, int n);

    juce::dsp::LookupTableTransform<float> stepTables[numShapes];
    PhaseGeneratorD cycleGenerator;
    int currentStep = -1;
    int slot = 0;
    float lastPhase = -1.0f;
    int wrapCount = 0;
    PhaseGeneratorD stepGenerator;
    double stepRate = 0.1;
    NoteEntry speedTable[numSpeeds];
    NoteEntry modifierTable[numSpeeds];
    int slotTable[64] {};
    SwingCurve swingCurve;
    StepLfoParams* block;

    JUCE_DECLARE_NON_COPYABLE (KsMod_StepLfoEngine)
};
