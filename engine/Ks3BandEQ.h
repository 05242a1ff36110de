#pragma once

#include "engine/KsProcBase.h"
#include "engine/EqParams.h"

// 3-band EQ stage (minimal form: passes audio through).
class Ks3BandEQ : public KsProcBase
{
public:
    explicit Ks3BandEQ (EqParams& p) : params (&p) {}

    void prepare (const juce::dsp::ProcessSpec& s) override { spec = s; }
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    juce::dsp::AudioBlock<float> modulationBlock;

private:
    juce::dsp::ProcessSpec spec { 44100.0, 32, 2 };
    EqParams* params;
};
