/*
 * The handler owns four modulation units and the macro engine. Preparing and tempo updates are
 * passed on to the units in index order; prepare also reaches the macro engine, last.
 */
#include "engine/mod/Zentavo_ModHandler.h"

Zentavo_ModHandler::Zentavo_ModHandler (LfoParams (&lfo)[numUnits], EnvParams (&env)[numUnits],
                                        StepLfoParams (&stepLfo)[numUnits], MpeParams (&mpe)[numUnits],
                                        SahParams (&sah)[numUnits], MacroParams& macros,
                                        std::atomic<int>* types)
    : macroEngine (macros),
      unitTypes (types)
{
    // Reserving first means the pushes below never reallocate the vector.
    units.reserve (numUnits);

    for (int i = 0; i < numUnits; ++i)
        units.push_back (std::make_unique<Zentavo_ModUnitEngine> (i, lfo[i], env[i], stepLfo[i], mpe[i], sah[i]));

    // These are the type parameter IDs "mod_unit1_type" to "mod_unit4_type", indexed like the
    // units.
    for (int i = 0; i < numUnits; ++i)
        unitTypeIds.add ("mod_unit" + juce::String (i + 1) + "_type");
}

Zentavo_ModHandler::~Zentavo_ModHandler() = default;

void Zentavo_ModHandler::prepare (const juce::dsp::ProcessSpec& spec)
{
    for (auto& unit : units)
        unit->prepare (spec);

    macroEngine.prepare (spec);
}

void Zentavo_ModHandler::setBpm (float bpm)
{
    for (auto& unit : units)
        unit->setBpm (bpm);
}
