#pragma once

#include "engine/Zentavo_DelayProcBase.h"
#include "engine/FastPowTable.h"

#include <cstring>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define ZENTAVO_DELAY_SSE 1
#else
 #define ZENTAVO_DELAY_SSE 0
#endif

#if ZENTAVO_DELAY_SSE
// What the stereo loop's gains are for one block, each in every lane.
struct ZentavoDelayLoopGains
{
    __m128 quarter, writeGain, feedbackGain, sign, ownShare, otherShare, pingScaleLeft, pingHalf;
    bool pingPong;
};
#endif

// The stereo delay of the SIMPLE mode: free or tempo-synced times per side, an
// offset ratio or an independent right time, feedback with polarity switch,
// cross-feedback or ping-pong, and a saturator with high-pass and low-pass
// filters inside the loop. Replaces the block with the wet signal only.
class Zentavo_SimpleDelayEngine final : public Zentavo_DelayProcBase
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
    // The same sweep given the natural logs of its ends, for callers that take them once.
    static float delayTimeFromLogRange (float value, float lnMinimum, float lnMaximum) noexcept;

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
    float getHighPassCutoff() const noexcept   { return loopCutoff (highPass.get(), highPassLaw, highPassAt); }
    float getLowPassCutoff() const noexcept    { return loopCutoff (lowPass.get(), lowPassLaw, lowPassAt); }
    float getWriteGainTarget() const noexcept  { return writeGain.getTargetValue(); }

    // The stereo loop one sample after the other, in the plain form the staged
    // loop must equal bit for bit. Builds without SSE2 always run it.
    void setSampleBySampleLoop (bool shouldRunPlain) noexcept { sampleBySample = shouldRunPlain; }

private:
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    // Everything a block's targets are worked out from, read once per block.
    // A block whose settings have the same bits as the last one's leaves
    // every target where it is, so it skips the laws.
    // Compared byte for byte: the members leave no gap, and the last three
    // bytes are spelt out.
    struct BlockSettings
    {
        float timeL = 0.0f, timeR = 0.0f, offset = 0.0f, feedback = 0.0f, crossFeedback = 0.0f,
              highPass = 0.0f, lowPass = 0.0f, feedbackInvert = 0.0f, tempo = 0.0f;
        int range = 0;
        bool syncL = false, syncR = false, pingPong = false, unlink = false, offsetModulated = false;
        unsigned char unused[3] {};

        bool sameAs (const BlockSettings& other) const noexcept
        {
            return std::memcmp (this, &other, sizeof (BlockSettings)) == 0;
        }
    };

    static_assert (sizeof (BlockSettings) == 10 * sizeof (float) + 8, "BlockSettings has a gap");

    void processChunk (const juce::dsp::AudioBlock<float>& block);
    BlockSettings readSettings() const noexcept;
    void updateParameters (const BlockSettings& settings, int numSamples);
    void updateDelayTimes (const BlockSettings& settings, int numSamples);
    float timeFromSettings (float value, bool synced, int rangeIndex) const noexcept;
    void fillDelayTimeBuffers (int numSamples);
    void fillRestingTimeBuffers (int numSamples) noexcept;
    float feedbackGain (float smoothedFeedback) noexcept;
    void renderDelayLines (const juce::dsp::AudioBlock<float>& block, float sampleRate, float writeGainValue);
    void updateFilterCutoffs (bool highPassMoved, bool lowPassMoved) noexcept;
    // A loop filter's cutoff: its law's at the position it was last set to,
    // or the filter's own before the first.
    static float loopCutoff (const OnePoleFilter* filter, const OnePoleCutoffLaw& law, float position) noexcept;

    // A time's read as updateReadState converts it, cached for the time it
    // was converted from: every reader converts its time first, so a glide
    // that reads past it leaves it as it is.
    struct ReadState
    {
        int delay = 1;
        float fraction = 0.0f;
        float lastTime = -1.0f;
    };

    inline void updateReadState (int channel, float time, float sampleRate) noexcept;
    inline float readLine (int channel, float time, float sampleRate) noexcept;
#if ZENTAVO_DELAY_SSE
    // The stereo loop in pieces of at most scratchFrames samples, each piece
    // in stages: the echoes read for the whole piece, the loop inputs for the
    // whole piece four samples at a time, then the loop filters' recursion on
    // its own, writing the lines as it goes. A piece never reads a sample it
    // writes itself (it is no longer than the shortest delay in it), so the
    // stages give the same result as one sample after the other.
    void renderStereo (float* ioL, float* ioR, int n, const float* leftTimes, const float* rightTimes,
                       const bool moving[2], float sampleRate) noexcept;
    // renderStereo for a glide of both times none of whose reads is shorter
    // than glideShortest samples or clamped, when no piece is longer than
    // that: each piece's reads are taken straight from its times, with no
    // plan to find its shortest delay. Kept out of line: inlined, it makes
    // the set-up of a block at rest dearer too.
    [[gnu::noinline]] void renderGlide (float* ioL, float* ioR, int n, const float* leftTimes,
                                        const float* rightTimes, float sampleRate, int glideShortest) noexcept;
    // The loop inputs and echoes of one such piece.
    void renderGlidingPiece (float* inL, float* inR, int count, const float* leftTimes, const float* rightTimes,
                             bool sharedGlide, float sampleRate, int glideShortest) noexcept;
    void setLoopGains (float writeGainValue, float feedbackGain, float feedbackSign, float crossFeedbackAmount) noexcept;
    int planReads (int channel, const float* times, bool moving, int count, float sampleRate) noexcept;
    // Reads one line's echoes; a gliding read takes its slots from the plan
    // planReads made for planChannel.
    void readEchoes (int channel, int planChannel, bool moving, int count) noexcept;
    void runLoopFilters (int count) noexcept;   // also writes the lines

    // The slot of a steady read's older tap for the next sample written.
    int steadyReadStart (int channel) const noexcept
    {
        const auto pos = writePosition - 1 - readState[channel].delay;
        return pos < 0 ? pos + ringLength : pos;
    }

    static constexpr int scratchFrames = 128;

    struct Scratch
    {
        alignas (16) float echo[2][scratchFrames];
        alignas (16) float fraction[2][scratchFrames];
        alignas (16) int position[2][scratchFrames];   // ring slot of each read's older tap; the newer is the next
        alignas (16) float loop[2 * scratchFrames];     // left/right pairs into and out of the filters
    };

    Scratch scratch;
    float restingTime[2] {};   // each channel's time while it does not glide
    ZentavoDelayLoopGains loopGains {};   // the gains of the last stereo block
#endif

    // The last stereo block left every smoother and both times at rest on
    // lastSettings: a block with no new value and the same tempo runs on
    // loopGains as they are.
    bool atRest = false;
    unsigned int lastChangeCount = 0;   // the parameters' change count before the last block read them
    bool unlinked = false;
    float ratio = 1.0f;
    bool pingPong = false;
    bool jumpToTargets = false;
    ReadState readState[2];
    bool sampleBySample = false;
    bool timesMoving[2] {};   // whether each channel's time buffer glides in this block
    bool timesFilled = false; // whether the time buffers hold this block's times (at rest only the targets count)
    float glideFloor = 0.0f, glideCeiling = 0.0f;   // no time of this block's glide lies outside these
    BlockSettings lastSettings;
    float lastSmoothedFeedback = -1.0f, lastFeedbackGain = 0.0f;
    float leftTarget = -1.0f, rightTarget = -1.0f;

    Smoother writeGain { 1.0f }, feedback { 0.5f }, crossFeedback { 0.0f },
             feedbackSign { 2.0f }, highPassPosition { 0.0f }, lowPassPosition { 1.0f };

    FastPowTable powCube { 3.0f }, powCubeRoot { 0.3333f }, powThreeQuarter { 0.75f };
    OnePoleCutoffLaw highPassLaw, lowPassLaw;
    float highPassAt = -1.0f, lowPassAt = -1.0f;   // the positions the loop filters were set to; -1 before the first
    float lnTimeRanges[3][2] {};   // the logarithms of each time range's ends, worked out once

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_SimpleDelayEngine)
};
