#include "engine/Zentavo_MainEngine.h"

Zentavo_MainEngine::Zentavo_MainEngine (DelayParams&, WsParams& ws,
                                        LfoParams (&)[4], EnvParams (&)[4], StepLfoParams (&)[4],
                                        MpeParams (&)[4], SahParams (&)[4], MacroParams&,
                                        std::atomic<float>& level, ProcessOrder&, std::atomic<int>*)
    : levelValue (level)
{
    ws.init();
}

void Zentavo_MainEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    lookAheadSamples = (int) ((float) spec.sampleRate * 0.001f);
}

void Zentavo_MainEngine::process (juce::AudioBuffer<float>& mainBuffer, juce::AudioBuffer<float>&)
{
    if (mainBuffer.getNumChannels() > 0)
        levelValue.store (mainBuffer.getMagnitude (0, mainBuffer.getNumSamples()));
}

void Zentavo_MainEngine::parameterChanged (const juce::String& id, float value)
{
    if (id == "master_lim")
    {
        limiterOn.store (value > 0.0f);
        latencyChanged.exchange (true);
    }
}
