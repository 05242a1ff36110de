#pragma once

#include "engine/KsProcBase.h"
#include "engine/DuckerParams.h"

// Ducker (minimal form: never ducks).
class KsDucker_Engine : public KsProcBase
{
public:
    explicit KsDucker_Engine (DuckerParams& p) : params (&p) {}

    void prepare (const juce::dsp::ProcessSpec& s) override { spec = s; }
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    void processDucking (const juce::dsp::AudioBlock<float>& /*wet*/,
                         const juce::dsp::AudioBlock<float>& /*dry*/,
                         const juce::dsp::AudioBlock<float>& /*sidechain*/) noexcept {}

    juce::dsp::AudioBlock<float> modulationBlock;

private:
    juce::dsp::ProcessSpec spec { 44100.0, 32, 2 };
    DuckerParams* params;
};
