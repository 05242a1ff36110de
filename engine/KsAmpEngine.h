#pragma once

#include "engine/KsProcBase.h"
#include "engine/AmpParams.h"

// Amp/pan stage (minimal form: passes audio through).
class KsAmpEngine : public KsProcBase
{
public:
    explicit KsAmpEngine (AmpParams& p) : params (&p) {}

    void prepare (const juce::dsp::ProcessSpec& s) override { spec = s; }
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    juce::dsp::AudioBlock<float> modulationBlock;

private:
    juce::dsp::ProcessSpec spec { 44100.0, 32, 2 };
    AmpParams* params;
};
