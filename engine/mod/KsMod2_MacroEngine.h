#pragma once

#include "engine/mod/KsMod2_EngineBase.h"
#include "core/MacroParams.h"

// Turns the four macro values into four control signals smoothed over 10 ms,
// macro k + 1 on channel k.
class KsMod2_MacroEngine : public KsMod2_EngineBase
{
public:
    explicit KsMod2_MacroEngine (MacroParams& params);
    ~KsMod2_MacroEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override {}
    void rebuildTables() override;
    void setParameterById (const juce::String&, float) override {}

    using KsMod2_EngineBase::processBlockValues;
    void processBlockValues (juce::dsp::AudioBlock<float>& out) override;

    const juce::SmoothedValue<float>& getSmoother (int macro) const noexcept   { return macroSmoothers[macro]; }

private:
    juce::SmoothedValue<float> macroSmoothers[MacroParams::numMacros];
    MacroParams* block;

    JUCE_DECLARE_NON_COPYABLE (KsMod2_MacroEngine)
};
