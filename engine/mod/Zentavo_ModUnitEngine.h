#pragma once

#include "engine/mod/KsMod_LfoEngine.h"
#include "engine/mod/KsMod2_EnvEngine.h"
#include "engine/mod/KsMod_StepLfoEngine.h"
#include "engine/mod/KsMod_MpeEngine.h"
#include "engine/mod/KsMod_SahEngine.h"

#include "engine/KsProcBase.h"

#include <memory>
#include <vector>

// One modulation unit: one engine of every kind, each on the unit's own block.
class Zentavo_ModUnitEngine : public KsProcBase
{
public:
    static constexpr int numEngines = 5;

    Zentavo_ModUnitEngine (int unitIndex, LfoParams&, EnvParams&, StepLfoParams&, MpeParams&, SahParams&);
    ~Zentavo_ModUnitEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    // Passes the tempo to the five engines in position order.
    void setBpm (float bpm);

    // Position 0 LFO, 1 envelope follower, 2 step LFO, 3 drawn curve, 4 sample and hold.
    KsMod2_EngineBase& getEngine (int position) const    { return *engines[(size_t) position]; }

private:
    std::vector<std::unique_ptr<KsMod2_EngineBase>> engines;

    JUCE_DECLARE_NON_COPYABLE (Zentavo_ModUnitEngine)
};
