#pragma once

#include "engine/KsProcBase.h"

// Look-ahead limiter (minimal form: passes audio through, reports its look-ahead).
class KsLimiter : public KsProcBase
{
public:
    void prepare (const juce::dsp::ProcessSpec& s) override { spec = s; }
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    void setCeiling (float) {}
    void setAttack (float seconds) { lookAhead = (int) ((float) spec.sampleRate * seconds); }
    void setRelease (float) {}

    int getLookAheadSamples() const noexcept { return lookAhead; }

private:
    juce::dsp::ProcessSpec spec { 1000.0, 10, 2 };
    int lookAhead = 1;
};
