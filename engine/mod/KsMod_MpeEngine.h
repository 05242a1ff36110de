#pragma once

#include "engine/mod/KsMod2_EngineBase.h"
#include "engine/mod/PhaseGenerator.h"
#include "core/MpeParams.h"

#include <vector>

// The drawn-curve envelope of one modulation unit: plays the unit's 1024-point
// curve as a repeating signal at a free (0.01..10 Hz) or tempo-synced rate.
class KsMod_MpeEngine : public KsMod2_EngineBase
{
public:
    KsMod_MpeEngine (MpeParams& params, int unitIndex);
    ~KsMod_MpeEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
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

    // Sets the generator's rate from the free or synced value; returns it in Hz.
    float updateRate();

    const PhaseGenerator& getPhaseGenerator() const noexcept    { return phaseGenerator; }
    const std::vector<float>& getTable() const noexcept         { return table; }

private:
    void renderChunk (float* out, float ppqPosition, bool isPlaying, int n);

    PhaseGenerator phaseGenerator;
    float freeRateValue = 0.5f;
    float syncRateValue = 0.5f;
    std::vector<float> table;
    float tableScale = 1023.0f;
    std::vector<float> stagingTable;
    juce::AudioBuffer<float> phaseBuffer { 2, 10 };
    MpeParams* block;
    int publishCountdown = 0;
    int publishInterval = 1000;

    JUCE_DECLARE_NON_COPYABLE (KsMod_MpeEngine)
};
