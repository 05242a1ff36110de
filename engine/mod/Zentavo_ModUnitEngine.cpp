/*
 * One engine of each kind is built on the unit's own parameter blocks. prepare and setBpm are
 * fanned out to all five engines in the same order.
 */
#include "engine/mod/Zentavo_ModUnitEngine.h"

Zentavo_ModUnitEngine::Zentavo_ModUnitEngine (int unitIndex, LfoParams& lfo, EnvParams& env,
                                              StepLfoParams& stepLfo, MpeParams& mpe, SahParams& sah)
{
    engines.reserve (numEngines);
    // The push order fixes the positions that getEngine returns, 0 through 4.
    engines.push_back (std::make_unique<KsMod_LfoEngine> (lfo, unitIndex));
    engines.push_back (std::make_unique<KsMod2_EnvEngine> (env, unitIndex));
    engines.push_back (std::make_unique<KsMod_StepLfoEngine> (stepLfo, unitIndex));
    engines.push_back (std::make_unique<KsMod_MpeEngine> (mpe, unitIndex));
    engines.push_back (std::make_unique<KsMod_SahEngine> (sah, unitIndex));
}

Zentavo_ModUnitEngine::~Zentavo_ModUnitEngine() = default;

void Zentavo_ModUnitEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    for (auto& engine : engines)
        engine->prepare (spec);
}

void Zentavo_ModUnitEngine::setBpm (float bpm)
{
    for (auto& engine : engines)
        engine->setBpm (bpm);
}
