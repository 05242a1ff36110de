#pragma once

#include "engine/DuckerParams.h"
#include "engine/KsProcBase.h"
#include "engine/KsDucker_Engine.h"
#include "engine/KsGainRamp.h"
#include "engine/MasterParams.h"

#include <juce_dsp/juce_dsp.h>

#include <limits>

// Master section: the smoothed input, dry, wet and output gains of the chain,
// with the ducker that acts on the wet signal before the mix.
class KsMasterOutEngine : public KsProcBase
{
public:
    KsMasterOutEngine (MasterParams& masterParams, DuckerParams& duckerParams);
    ~KsMasterOutEngine() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    // Reads the master block and sets the four gain targets; once per block,
    // before any gain is applied.
    void updateTargets();

    // Multiplies the block by the input gain.
    void applyInputGain (const juce::dsp::AudioBlock<float>& block) noexcept;

    // Scales wet and dry by their gains and adds dry channel c into wet
    // channel c (for the channels and samples both blocks have).
    void applyMix (const juce::dsp::AudioBlock<float>& wet, const juce::dsp::AudioBlock<float>& dry) noexcept;

    // Multiplies the block by the output gain.
    void applyOutputGain (const juce::dsp::AudioBlock<float>& block) noexcept;

    // Sets the mod-signal block of the section and of the ducker.
    void setModulationBlock (const juce::dsp::AudioBlock<float>& block) noexcept;

    using Ramp = KsGainRamp::LinearRamp;

    // The four gains of the chain, advanced per sample while they move: linear
    // ramps as the framework's smoother steps them, with the step readable so
    // that a block of values can be filled by plain additions.
    Ramp inputGain { 1.0f }, dryGain { 0.5f }, wetGain { 0.5f }, outputGain { 1.0f };

    // The engine's mod-signal block; kept for modulation, not read.
    juce::dsp::AudioBlock<float> modulationBlock;

    KsDucker_Engine ducker;

private:
    // The input and output gain law, remembered for the last knob value.
    struct GainLaw
    {
        float operator() (float normalised) noexcept;

        float lastValue = std::numeric_limits<float>::quiet_NaN();
        float lastGain = 1.0f;
    };

    GainLaw inputLaw, outputLaw;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    MasterParams* params = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsMasterOutEngine)
};
