/*
 * Shared helpers of the modulation engines: tempo-synced rate conversion, the unit's own parameter
 * id list, and 128-point shape lookup tables built from the shared shape factory.
 */
#include "engine/mod/KsMod2_EngineBase.h"
#include "engine/mod/ModSyncRate.h"

KsMod2_EngineBase::KsMod2_EngineBase() = default;
KsMod2_EngineBase::~KsMod2_EngineBase() = default;

float KsMod2_EngineBase::syncRateToHz (float value, float tempo)
{
    return modSyncRateToHz (value, tempo);
}

void KsMod2_EngineBase::fillOwnIds (std::initializer_list<const char*> suffixes)
{
    ownIds.clearQuick();
    // Ids number units from one, so unitIndex 0 gives the prefix "mod1".
    const auto prefix = "mod" + juce::String (unitIndex + 1);

    for (auto* suffix : suffixes)
        ownIds.add (prefix + suffix);
}

void KsMod2_EngineBase::fillShapeTable (juce::dsp::LookupTableTransform<float>& table, int type) const
{
    table.initialise (shapeFactory->makeShapeFunction (type), 0.0f, 1.0f, 128);
}
