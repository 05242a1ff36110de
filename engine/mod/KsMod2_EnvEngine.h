/*
 * Declares the envelope-follower engine. It owns its filters, detector pair, delay line, smoothers
 * and scratch buffer, and reads its controls through a pointer to EnvParams. Static mappings turn
 * normalised controls into seconds or coefficients, and const getters expose the internal state.
 */
#pragma once

#include "engine/mod/KsMod2_EngineBase.h"
#include "engine/mod/EnvFollower.h"
#include "engine/OnePoleFilter.h"
#include "core/EnvParams.h"

// The envelope follower of one modulation unit: filters, rectifies and delays the
// main or sidechain input and follows it with separate attack and release.
class KsMod2_EnvEngine : public KsMod2_EngineBase
{
public:
    KsMod2_EnvEngine (EnvParams& params, int unitIndex);
    ~KsMod2_EnvEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void rebuildTables() override;
    void setParameterById (const juce::String&, float) override {}

    using KsMod2_EngineBase::processBlockValues;
    void processBlockValues (juce::dsp::AudioBlock<float>& out,
                             const juce::dsp::AudioBlock<float>& input,
                             const juce::dsp::AudioBlock<float>& sidechain,
                             float ppqPosition, bool isPlaying,
                             int restartSample, bool holdStep, int numSamples) override;

    // Times in seconds for the normalised attack and release controls.
    static float attackTimeFor (float value) noexcept;
    static float releaseTimeFor (float value) noexcept;
    // Delay in seconds for the normalised delay control (0 .. 0.499 s).
    static float delayTimeFor (float value) noexcept;
    // Output smoothing coefficient for the normalised smoothing control.
    static float smoothingFor (float value) noexcept;

    const EnvFollower& getFollower() const noexcept       { return follower; }
    const OnePoleFilter& getHighPass() const noexcept     { return highPass; }
    const OnePoleFilter& getLowPass() const noexcept      { return lowPass; }
    const SimpleDelayLine& getDelayLine() const noexcept  { return delayLine; }
    // The delay in seconds as last stepped by updateParameters, not its target.
    float getDelayTime() const noexcept                   { return delaySmoother.getCurrentValue(); }
    float getSmoothing() const noexcept                   { return smoothing; }

private:
    void updateParameters();
    void renderChunk (float* out, const juce::dsp::AudioBlock<float>& source, int n);
    float lowPassCutoff (float control, float lowEnd) const noexcept;

    // Follower output carried from piece to piece; reset sets it to 0.
    float envelope = 0.0f;
    // Re-read on each piece from params.sidechain.
    bool sidechainOn = false;
    juce::SmoothedValue<float> gainSmoother { 1.0f };
    juce::SmoothedValue<float> amountSmoother { 1.0f };
    juce::SmoothedValue<float> highPassControl { 0.0f };
    juce::SmoothedValue<float> lowPassControl { 1.0f };
    juce::SmoothedValue<float> delaySmoother { 0.0f };
    OnePoleFilter highPass { 1000.0f, 10.0f };
    OnePoleFilter lowPass { 1000.0f, 10.0f };
    // Channel 0 holds the rectified signal and channel 1 the detector; prepare resizes the buffer
    // to the maximum block size.
    juce::AudioBuffer<float> scratch { 2, 10 };
    // Coefficient of the one-pole ahead of the attack and release stage.
    const float preSmoothing = 0.019802f;
    float preState = 0.0f;
    EnvFollower follower;
    SimpleDelayLine delayLine;
    float smoothing = 0.0f;
    // Always 1 - smoothing, set together with it.
    float smoothingRest = 1.0f;
    float smoothingState = 0.0f;
    // Not owned: the EnvParams passed in must outlive the engine.
    EnvParams* block;

    JUCE_DECLARE_NON_COPYABLE (KsMod2_EnvEngine)
};
