#pragma once

#include <cmath>

#include "engine/KsProcBase.h"
#include "engine/KsDucker_Engine.h"
#include "engine/MasterParams.h"

// Master section: the input, dry, wet and output gains of the chain, with the
// ducker inside (minimal form).
class KsMasterOutEngine : public KsProcBase
{
public:
    KsMasterOutEngine (MasterParams& m, DuckerParams& d) : params (&m), ducker (d)
    {
        inputGain.setTargetValue (1.0f);
        outputGain.setTargetValue (1.0f);
    }

    void prepare (const juce::dsp::ProcessSpec& s) override
    {
        spec = s;
        const auto steps = (int) (s.sampleRate * 0.005f);

        for (auto* g : { &inputGain, &dryGain, &wetGain, &outputGain })
            g->reset (steps);

        ducker.prepare (s);
    }

    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    void updateTargets() noexcept
    {
        const auto gain = [] (float x)
        {
            const auto dB = 32.0f * x - 16.0f;
            return dB > -100.0f ? std::pow (10.0f, dB / 20.0f) : 0.0f;
        };

        const auto mix = params->mix.load();
        inputGain.setTargetValue (gain (params->input.load()));
        dryGain.setTargetValue (1.0f - mix);
        wetGain.setTargetValue (mix);
        outputGain.setTargetValue (gain (params->output.load()));
    }

private:
    juce::dsp::ProcessSpec spec { 44100.0, 32, 2 };
    MasterParams* params;

public:
    juce::SmoothedValue<float> inputGain { 1.0f }, dryGain { 0.5f }, wetGain { 0.5f }, outputGain { 1.0f };
    juce::dsp::AudioBlock<float> modulationBlock;
    KsDucker_Engine ducker;
};
