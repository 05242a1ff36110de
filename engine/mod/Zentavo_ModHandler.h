#pragma once

#include "engine/mod/Zentavo_ModUnitEngine.h"
#include "engine/mod/KsMod2_MacroEngine.h"

#include "engine/KsProcBase.h"

#include <atomic>

// The instance's modulation sources: four units and the macro engine. Owned by
// the main engine, prepared with it and given the host tempo while it plays.
class Zentavo_ModHandler : public KsProcBase
{
public:
    static constexpr int numUnits = 4;

    Zentavo_ModHandler (LfoParams (&lfo)[numUnits], EnvParams (&env)[numUnits],
                        StepLfoParams (&stepLfo)[numUnits], MpeParams (&mpe)[numUnits],
                        SahParams (&sah)[numUnits], MacroParams& macros,
                        std::atomic<int>* unitTypes);
    ~Zentavo_ModHandler() override;

    // Units 1 to 4 in order, then the macro engine.
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    // The units' twenty engines follow the tempo; the macro engine does not.
    void setBpm (float bpm);

    Zentavo_ModUnitEngine& getUnit (int index) const     { return *units[(size_t) index]; }
    KsMod2_MacroEngine& getMacroEngine() noexcept        { return macroEngine; }
    const juce::StringArray& getUnitTypeIds() const      { return unitTypeIds; }

private:
    std::vector<std::unique_ptr<Zentavo_ModUnitEngine>> units;
    KsMod2_MacroEngine macroEngine;
    juce::StringArray unitTypeIds;
    std::atomic<int>* unitTypes;

    JUCE_DECLARE_NON_COPYABLE (Zentavo_ModHandler)
};
