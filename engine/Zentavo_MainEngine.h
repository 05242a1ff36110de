#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include "core/DelayParams.h"
#include "core/WsParams.h"
#include "core/ModUnitParams.h"
#include "core/ProcessOrder.h"

// The effect chain under the processor (minimal form: passes audio through).
class Zentavo_MainEngine
{
public:
    Zentavo_MainEngine (DelayParams& delay, WsParams& ws,
                        LfoParams (&lfo)[4], EnvParams (&env)[4], StepLfoParams (&step)[4],
                        MpeParams (&mpe)[4], SahParams (&sah)[4], MacroParams& macros,
                        std::atomic<float>& level, ProcessOrder& order, std::atomic<int>* unitTypes);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void process (juce::AudioBuffer<float>& mainBuffer, juce::AudioBuffer<float>& sidechainBuffer);
    void parameterChanged (const juce::String& id, float value);
    void reset() {}

    void setPlayHead (juce::AudioPlayHead* ph) { playHead = ph; }
    int getLookAheadSamples() const { return lookAheadSamples; }

    std::atomic<bool> latencyChanged { true };
    std::atomic<bool> limiterOn { false };

private:
    std::atomic<float>& levelValue;
    juce::AudioPlayHead* playHead = nullptr;
    juce::dsp::ProcessSpec spec { 0.0, 0, 0 };
    int lookAheadSamples = 0;
};
