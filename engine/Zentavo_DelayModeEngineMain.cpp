/*
 * Wraps one simple delay engine behind the chain's stage interface, passing prepare, process,
 * reset and tempo straight through to it.
 */
#include "engine/Zentavo_DelayModeEngineMain.h"

Zentavo_DelayModeEngineMain::Zentavo_DelayModeEngineMain (DelayParams& p)
    : params (p)
{
    createDelayEngine();
}

Zentavo_DelayModeEngineMain::~Zentavo_DelayModeEngineMain() = default;

void Zentavo_DelayModeEngineMain::createDelayEngine()
{
    engine = std::make_unique<Zentavo_SimpleDelayEngine> (params);
}

void Zentavo_DelayModeEngineMain::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    engine->prepare (spec);
    // The engine gets the modulation block only after its own prepare, and only the block the host
    // held when prepare was called.
    engine->setModulationBlock (modulationBlock);
}

void Zentavo_DelayModeEngineMain::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    engine->process (context);
}

void Zentavo_DelayModeEngineMain::reset()
{
    engine->reset();
}

void Zentavo_DelayModeEngineMain::setTempo (float bpm) noexcept
{
    // Kept here as well, so getTempo answers without asking the engine.
    tempo = bpm;
    engine->setTempo (bpm);
}
