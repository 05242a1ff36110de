#pragma once

#include <memory>

#include "engine/KsProcBase.h"
#include "engine/Zentavo_SimpleDelayEngine.h"

// The delay stage of the main engine: owns the current delay engine and
// forwards processing and tempo to it, so the chain sees one delay stage.
class Zentavo_DelayModeEngineMain : public KsProcBase
{
public:
    explicit Zentavo_DelayModeEngineMain (DelayParams& params);
    ~Zentavo_DelayModeEngineMain() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void setTempo (float bpm) noexcept;
    float getTempo() const noexcept { return tempo; }

    // The main engine sets this before it prepares the host.
    void setModulationBlock (const juce::dsp::AudioBlock<float>& block) noexcept { modulationBlock = block; }

    void createDelayEngine();
    Zentavo_SimpleDelayEngine& getDelayEngine() noexcept { return *engine; }

private:
    juce::dsp::ProcessSpec spec { 10000.0, 10, 2 };
    DelayParams& params;
    float tempo = 100.0f;
    std::unique_ptr<Zentavo_SimpleDelayEngine> engine;
    juce::dsp::AudioBlock<float> modulationBlock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_DelayModeEngineMain)
};
