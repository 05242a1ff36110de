#pragma once

#include <juce_dsp/juce_dsp.h>
#include "engine/mod/ShapeFactory.h"

// Base of every modulation engine (LFO, envelope follower, step LFO, drawn curve,
// sample and hold, macros). Engines render control signals between 0 and 1 into
// channel 0 of an output block (the macro engine into one channel per macro).
class KsMod2_EngineBase : public juce::dsp::ProcessorBase
{
public:
    KsMod2_EngineBase();
    ~KsMod2_EngineBase() override;

    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    virtual void rebuildTables() {}
    virtual void setParameterById (const juce::String& id, float value)     { juce::ignoreUnused (id, value); }
    virtual void syncPhaseToPosition (float ppqPosition)                     { juce::ignoreUnused (ppqPosition); }
    virtual void setBpm (float newBpm)                                       { bpm = newBpm; }

    // Unit render: numSamples values into channel 0 of `out`.
    virtual void processBlockValues (juce::dsp::AudioBlock<float>& out,
                                     const juce::dsp::AudioBlock<float>& input,
                                     const juce::dsp::AudioBlock<float>& sidechain,
                                     float ppqPosition, bool isPlaying,
                                     int restartSample, bool holdStep, int numSamples)
    {
        juce::ignoreUnused (out, input, sidechain, ppqPosition, isPlaying, restartSample, holdStep, numSamples);
    }

    // Macro render: one channel per macro.
    virtual void processBlockValues (juce::dsp::AudioBlock<float>& out)      { juce::ignoreUnused (out); }

    virtual float syncRateToHz (float value, float tempo);

    int getUnitIndex() const noexcept                        { return unitIndex; }
    float getBpm() const noexcept                            { return bpm; }
    const juce::dsp::ProcessSpec& getSpec() const noexcept   { return spec; }
    const juce::StringArray& getOwnIds() const noexcept      { return ownIds; }

protected:
    juce::dsp::ProcessSpec spec { 10000.0, 10, 2 };
    float bpm = 120.0f;
    int unitIndex = 0;
    juce::Random random;
    juce::StringArray ownIds;
    juce::SharedResourcePointer<ShapeFactory> shapeFactory;

    // Fills ownIds with "mod<unit>" + each suffix.
    void fillOwnIds (std::initializer_list<const char*> suffixes);

    // Tabulates shape `type` into a 128-point table over [0, 1].
    void fillShapeTable (juce::dsp::LookupTableTransform<float>& table, int type) const;

private:
    JUCE_DECLARE_NON_COPYABLE (KsMod2_EngineBase)
};
