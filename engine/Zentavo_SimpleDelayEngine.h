#pragma once

#include "engine/Zentavo_DelayProcBase.h"
#include "engine/FastPowTable.h"

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define ZENTAVO_DELAY_SSE 1
#else
 #define ZENTAVO_DELAY_SSE 0
#endif

// The stereo delay of the SIMPLE mode: free or tempo-synced times per side, an
// offset ratio or an independent right time, feedback with polarity switch,
// cross-feedback or ping-pong, and a saturator with high-pass and low-pass
// filters inside the loop. Replaces the block with the wet signal only.
class Zentavo_SimpleDelayEngine : public Zentavo_DelayProcBase
{
public:
    explicit Zentavo_SimpleDelayEngine (DelayParams& params);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    //==============================================================================
    // Seconds of one of the 28 synced note lengths: 0 picks the 1/128 note, 1 the
    // four whole notes.
    static float syncNoteSeconds (float value, float bpm) noexcept;

    // Free time: exponential sweep from minimum to maximum over value 0..1.
    static float delayTimeFromNormalised (float value, float minimum, float maximum) noexcept;

    // Right-to-left time ratio for an offset value 0..1 (0.7 .. 1 .. 1.3).
    float offsetRatio (float offset) const noexcept;

    static float saturate (float x) noexcept;

    static constexpr int numSyncNotes = 28;
    static const float syncNoteTable[numSyncNotes];

    struct TimeRange { float minimum, maximum; };
    static constexpr TimeRange timeRanges[3] { { 0.03f, 0.3f }, { 0.1f, 1.0f }, { 0.8f, 3.2f } };

    static constexpr float minSyncedSeconds = 0.03f;
    static constexpr float maxSyncedSeconds = 4.0f;

    //==============================================================================
    float getLeftTargetTime() const noexcept   { return leftTarget; }
    float getRightTargetTime() const noexcept  { return rightTarget; }
    float getHighPassCutoff() const noexcept   { return highPass != nullptr ? highPass->getCutoff() : 0.0f; }
    float getLowPassCutoff() const noexcept    { return lowPass != nullptr ? lowPass->getCutoff() : 0.0f; }
    float getWriteGainTarget() const noexcept  { return writeGain.getTargetValue(); }

private:
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void processChunk (const juce::dsp::AudioBlock<float>& block);
    void updateParameters (int numSamples);
    void updateDelayTimes (int numSamples);
    float timeFromSettings (float value, bool synced, const TimeRange& range) const noexcept;
    void fillDelayTimeBuffers (int numSamples);
    void renderDelayLines (const juce::dsp::AudioBlock<float>& block, float sampleRate, float writeGainValue);
    void updateFilterCutoffs() noexcept;

    struct ReadState
    {
        int delay = 1;
        float fraction = 0.0f;
        float lastTime = -1.0f;
    };

    inline float readLine (int channel, float time, float sampleRate) noexcept;
#if ZENTAVO_DELAY_SSE
    void renderStereoVector (float* ioL, float* ioR, int n, const float* leftTimes, const float* rightTimes,
                             float sampleRate, float writeGainValue, float feedbackGain, float feedbackSign,
                             float crossFeedbackAmount) noexcept;
#endif
    inline void writeLines (float inLeft, float inRight, bool stereo) noexcept;

    bool unlinked = false;
    float ratio = 1.0f;
    bool pingPong = false;
    ReadState readState[2];
    float leftTarget = -1.0f, rightTarget = -1.0f;

    Smoother writeGain { 1.0f }, feedback { 0.5f }, crossFeedback { 0.0f },
             feedbackSign { 2.0f }, highPassPosition { 0.0f }, lowPassPosition { 1.0f };

    FastPowTable powCube { 3.0f }, powCubeRoot { 0.3333f }, powThreeQuarter { 0.75f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_SimpleDelayEngine)
};
