#include "engine/Zentavo_SimpleDelayEngine.h"
#include "engine/Zentavo_MainEngine.h"

#include <cmath>
#include <type_traits>

namespace
{
    // Values from the parameter block are 0..1 by range; anything else (including
    // NaN) is pulled back in before it can reach a table index or the delay lines.
    inline float unitRange (float x) noexcept
    {
        return x >= 0.0f ? (x <= 1.0f ? x : 1.0f) : 0.0f;
    }

    inline float limitTo (float x, float lo, float hi) noexcept
    {
        return x >= lo ? (x <= hi ? x : hi) : lo;
    }
}

const float Zentavo_SimpleDelayEngine::syncNoteTable[numSyncNotes] {
    960.0f, 720.0f, 639.36f, 480.0f, 360.0f, 319.68f, 240.0f, 180.0f, 159.84f, 120.0f,
    90.0f, 79.92f, 60.0f, 45.0f, 39.96f, 30.0f, 22.5f, 19.98f, 15.0f, 11.25f,
    9.99f, 7.5f, 5.625f, 4.995f, 3.75f, 2.8125f, 2.4975f, 1.875f
};

constexpr Zentavo_SimpleDelayEngine::TimeRange Zentavo_SimpleDelayEngine::timeRanges[3];

Zentavo_SimpleDelayEngine::Zentavo_SimpleDelayEngine (DelayParams& p)
    : Zentavo_DelayProcBase (p)
{
    for (int r = 0; r < 3; ++r)
    {
        lnTimeRanges[r][0] = std::log (timeRanges[r].minimum);
        lnTimeRanges[r][1] = std::log (timeRanges[r].maximum);
    }
}

//==============================================================================
float Zentavo_SimpleDelayEngine::syncNoteSeconds (float value, float bpm) noexcept
{
    const auto scaled = std::floor (value * 27.9999f);

    if (! (scaled >= 0.0f && scaled <= 27.0f))
        return 0.0f;

    const auto index = 27 - (int) scaled;
    return syncNoteTable[index] / bpm;
}

float Zentavo_SimpleDelayEngine::delayTimeFromNormalised (float value, float minimum, float maximum) noexcept
{
    return delayTimeFromLogRange (value, std::log (minimum), std::log (maximum));
}

float Zentavo_SimpleDelayEngine::delayTimeFromLogRange (float value, float lnMinimum, float lnMaximum) noexcept
{
    return juce::dsp::FastMathApproximations::exp (lnMinimum + (lnMaximum - lnMinimum) * value);
}

float Zentavo_SimpleDelayEngine::offsetRatio (float o) const noexcept
{
    if (o <= 0.5f)
        return 0.7f + 0.3f * powCubeRoot (2.0f * o);

    return 1.0f + 0.29999995f * powCube (2.0f * o - 1.0f);
}

float Zentavo_SimpleDelayEngine::saturate (float x) noexcept
{
    const auto a = std::abs (x);
    const auto x2 = x * x;
    const auto num = x * (2.4555075f + 2.4555075f * a + (0.89322984f + 0.82122666f * a) * x2);
    const auto den = 2.4450665f + (2.4450665f + x2) * std::abs (x + 0.81464273f * x * a);
    return num / den;
}

//==============================================================================
void Zentavo_SimpleDelayEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;

    // A nonsensical host rate must not size the lines to nothing.
    const auto rate = spec.sampleRate >= 1000.0 ? spec.sampleRate : 1000.0;
    spec.sampleRate = rate;

    allocateDelayLines (rate);
    allocateTimeBuffers ((int) spec.maximumBlockSize);
    timeSmoother.setup (rate, 1.0, 1.4);

    lowPass  = std::make_unique<OnePoleFilter> ((float) rate, 1000.0f);
    highPass = std::make_unique<OnePoleFilter> ((float) rate, 1000.0f);
    highPassAt = lowPassAt = -1.0f;

    const auto oneMs = (int) (rate * 0.001);
    const auto halfMs = (int) (rate * 0.0005);
    writeGain.reset (oneMs);
    feedback.reset (halfMs);
    crossFeedback.reset (halfMs);
    feedbackSign.reset (oneMs);
    highPassPosition.reset (halfMs);
    lowPassPosition.reset (halfMs);

    highPassMin = 35.0f;
    highPassMax = 1400.0f;
    lowPassMin = 250.0f;
    lowPassMax = juce::jmax (250.0f, juce::jmin (17000.0f, (float) rate * 0.5f));
    highPassLaw.build (highPassMin, highPassMax, (float) rate);
    lowPassLaw.build (lowPassMin, lowPassMax, (float) rate);

    for (auto& r : readState)
        r.lastTime = -1.0f;

    force = true;
    atRest = false;
}

void Zentavo_SimpleDelayEngine::reset()
{
    clearBuffers();

    // With the lines empty there is nothing to glide from: the next block
    // starts on the times of the current settings and tempo.
    jumpToTargets = true;
    atRest = false;

    highPassPosition.setCurrentAndTargetValue (highPassPosition.getTargetValue());
    lowPassPosition.setCurrentAndTargetValue (lowPassPosition.getTargetValue());
    writeGain.setCurrentAndTargetValue (1.0f);

    updateFilterCutoffs (true, true);

    for (auto* f : { highPass.get(), lowPass.get() })
        if (f != nullptr)
            f->reset();
}

void Zentavo_SimpleDelayEngine::updateFilterCutoffs (bool highPassMoved, bool lowPassMoved) noexcept
{
    if (highPass == nullptr || lowPass == nullptr)
        return;

    // Only the coefficient reaches the loop; the cutoff in Hz is worked out
    // when asked for (loopCutoff).
    if (highPassMoved)
    {
        highPassAt = limitTo (highPassPosition.getCurrentValue(), 0.00001f, 0.999999f);
        highPass->setCoefficientOnly (highPassLaw.coefficientAt (highPassAt));
    }

    if (lowPassMoved)
    {
        lowPassAt = limitTo (lowPassPosition.getCurrentValue(), 0.00001f, 0.999999f);
        lowPass->setCoefficientOnly (lowPassLaw.coefficientAt (lowPassAt));
    }
}

float Zentavo_SimpleDelayEngine::loopCutoff (const OnePoleFilter* filter, const OnePoleCutoffLaw& law, float position) noexcept
{
    if (filter == nullptr)
        return 0.0f;

    return position >= 0.0f ? law.cutoffAt (position) : filter->getCutoff();
}

//==============================================================================
void Zentavo_SimpleDelayEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& out = context.getOutputBlock();

    if (context.usesSeparateInputAndOutputBlocks())
        out.copyFrom (context.getInputBlock());

    if (lineStart[0] == nullptr || out.getNumChannels() == 0 || out.getNumSamples() == 0)
        return;

    // A host may send more samples than it announced: work through the block in
    // pieces that fit the per-sample time buffers.
    const auto maxChunk = timeBuffers.getNumSamples();

    if (out.getNumSamples() <= maxChunk)
    {
        processChunk (out);
        return;
    }

    for (size_t start = 0; start < out.getNumSamples(); start += maxChunk)
    {
        const auto length = juce::jmin (maxChunk, out.getNumSamples() - start);
        processChunk (out.getSubBlock (start, length));
    }
}

inline Zentavo_SimpleDelayEngine::BlockSettings Zentavo_SimpleDelayEngine::readSettings() const noexcept
{
    BlockSettings s;
    s.timeL = params.simplTimeL.load();
    s.timeR = params.simplTimeR.load();
    s.offset = params.simplOffset.load();
    s.feedback = params.simplFeedback.load();
    s.crossFeedback = params.simplXfb.load();
    s.highPass = params.simplHp.load();
    s.lowPass = params.simplLp.load();
    s.feedbackInvert = params.simplFbInv.load();
    s.tempo = tempo;
    s.range = params.simplTimeRange.load();
    s.syncL = params.simplTimeLSync.load();
    s.syncR = params.simplTimeRSync.load();
    s.pingPong = params.simplPingPong.load();
    s.unlink = params.simplUnlink.load();
    s.offsetModulated = params.modulated[DelayParams::knobOffset].load();
    return s;
}

void Zentavo_SimpleDelayEngine::processChunk (const juce::dsp::AudioBlock<float>& block)
{
    const auto n = (int) block.getNumSamples();

    // The exchange is a locked operation; a plain load tells first whether
    // there is anything to take.
    if (params.clearRequested.load() && params.clearRequested.exchange (false))
        clearBuffers();

    // Taken before the values: a value stored after it shows in the next
    // block's count.
    const auto changes = params.changeCount.load();

#if ZENTAVO_DELAY_SSE
    // After a block that left everything at rest, no new value and the same
    // tempo give the same gains, times and read positions: the loop runs on
    // them as they stand.
    if (atRest && changes == lastChangeCount && tempo == lastSettings.tempo && ! sampleBySample
        && block.getNumChannels() >= 2)
    {
        static constexpr bool resting[2] {};
        const auto* times = timeBuffers.getChannelPointer (0);
        renderStereo (block.getChannelPointer (0), block.getChannelPointer (1), n, times, times, resting,
                      (float) spec.sampleRate);
        return;
    }

    atRest = false;
#endif

    lastChangeCount = changes;
    updateParameters (readSettings(), n);

    const auto wg = writeGain.getNextValue();

    if (! writeGain.isSmoothing() && writeGain.getTargetValue() != 1.0f)
        writeGain.setTargetValue (1.0f);

    // The lines run at a quarter of the input level and the echoes come back
    // at 4.05 times theirs; the stereo loop applies both on the way.
    renderDelayLines (block, (float) spec.sampleRate, wg);
}


float Zentavo_SimpleDelayEngine::timeFromSettings (float value, bool synced, int rangeIndex) const noexcept
{
    if (synced)
        return limitTo (syncNoteSeconds (value, tempo), minSyncedSeconds, maxSyncedSeconds);

    return delayTimeFromLogRange (value, lnTimeRanges[rangeIndex][0], lnTimeRanges[rangeIndex][1]);
}

void Zentavo_SimpleDelayEngine::updateDelayTimes (const BlockSettings& settings, int numSamples)
{
    const auto rangeIndex = juce::jlimit (0, 2, settings.range);

    const auto left = timeFromSettings (unitRange (settings.timeL), settings.syncL, rangeIndex);

    if (left != leftTarget)
    {
        leftTarget = left;

        if (writeGain.getTargetValue() != 0.7f)
            writeGain.setTargetValue (0.7f);
    }

    unlinked = settings.unlink;
    const auto offsetModulated = settings.offsetModulated;
    float right;

    if (unlinked)
    {
        right = timeFromSettings (unitRange (settings.timeR), settings.syncR, rangeIndex);
        pingPong = false;
    }
    else
    {
        const auto o = unitRange (settings.offset);
        ratio = offsetRatio (o);

        if (offsetModulated)
        {
            const auto slot = 2 * DelayParams::knobOffset;
            const auto w = Zentavo_MainEngine::modulationAmount (modulationBlock,
                                                                 params.modSources[slot].load(),
                                                                 params.modDepths[slot].load(),
                                                                 params.modSources[slot + 1].load(),
                                                                 params.modDepths[slot + 1].load(),
                                                                 numSamples);
            ratio = limitTo (ratio + 0.1f * w * (w >= 0.0f ? 1.0f - o : o), 0.7f, 1.3f);
        }

        right = left * ratio;
        pingPong = settings.pingPong;
    }

    if (right != rightTarget)
    {
        rightTarget = right;

        if (! offsetModulated && writeGain.getTargetValue() != 0.75f)
            writeGain.setTargetValue (0.75f);
    }

    if (force || jumpToTargets)
    {
        timeSmoother.jumpTo (0, leftTarget);
        timeSmoother.jumpTo (1, rightTarget);
    }

    if (jumpToTargets)
    {
        // No glide follows, so the write gain needs no dip to hide one.
        writeGain.setCurrentAndTargetValue (1.0f);
        jumpToTargets = false;
    }
}

void Zentavo_SimpleDelayEngine::updateParameters (const BlockSettings& settings, int numSamples)
{
    // Settings with the same bits as the last block's give the same targets,
    // which the times and smoothers already hold. A modulated offset moves
    // with the modulation signal, so it is worked out every block.
    const auto unchanged = ! force && ! jumpToTargets && ! settings.offsetModulated && settings.sameAs (lastSettings);

    if (! unchanged)
    {
        updateDelayTimes (settings, numSamples);

        feedback.setTargetValue (limitTo (settings.feedback, 0.01f, 1.0f));
        crossFeedback.setTargetValue (limitTo (settings.crossFeedback, 0.01f, 1.0f));
        highPassPosition.setTargetValue (limitTo (settings.highPass, 0.01f, 1.0f));
        lowPassPosition.setTargetValue (limitTo (settings.lowPass, 0.01f, 1.0f));
        feedbackSign.setTargetValue (settings.feedbackInvert == 0.0f ? 2.0f : 0.0f);
        lastSettings = settings;
    }

    const auto hpMoving = highPassPosition.isSmoothing() || force;
    const auto lpMoving = lowPassPosition.isSmoothing() || force;

    if (hpMoving)
        highPassPosition.getNextValue();

    if (lpMoving)
        lowPassPosition.getNextValue();

    if (hpMoving || lpMoving)
        updateFilterCutoffs (hpMoving, lpMoving);

    force = false;
}

void Zentavo_SimpleDelayEngine::fillDelayTimeBuffers (int numSamples)
{
    offsetActive = leftTarget != rightTarget;

    // At rest every sample of a channel's time is its target: the staged
    // loop reads the targets, and only the paths that read the buffers
    // sample by sample fill them (fillRestingTimeBuffers).
    if (timeSmoother.restsOn (leftTarget, rightTarget))
    {
        timesMoving[0] = timesMoving[1] = false;
        timesFilled = false;
        return;
    }

    glideFloor = juce::jmin (timeSmoother.lowestTowards (0, leftTarget), timeSmoother.lowestTowards (1, rightTarget));
    glideCeiling = juce::jmax (timeSmoother.highestTowards (0, leftTarget), timeSmoother.highestTowards (1, rightTarget));
    timeSmoother.glideBoth (timeBuffers.getChannelPointer (0), timeBuffers.getChannelPointer (1),
                            leftTarget, rightTarget, numSamples, timesMoving);
    timesFilled = true;
}

void Zentavo_SimpleDelayEngine::fillRestingTimeBuffers (int numSamples) noexcept
{
    if (timesFilled)
        return;

    juce::FloatVectorOperations::fill (timeBuffers.getChannelPointer (0), leftTarget, numSamples);
    juce::FloatVectorOperations::fill (timeBuffers.getChannelPointer (1), rightTarget, numSamples);
    timesFilled = true;
}

float Zentavo_SimpleDelayEngine::feedbackGain (float smoothedFeedback) noexcept
{
    // The smoothed feedback rests between moves: the power law runs only
    // for a value it has not seen last.
    if (smoothedFeedback != lastSmoothedFeedback)
    {
        lastSmoothedFeedback = smoothedFeedback;
        lastFeedbackGain = 1.08f * powThreeQuarter (smoothedFeedback);
    }

    return lastFeedbackGain;
}

namespace
{
    // floor() of a delay in samples. Delays are positive; anything else (no
    // setting produces it) reads as zero rather than reaching an undefined
    // conversion.
    inline float wholeSamples (float x) noexcept
    {
        const auto held = x > 0.0f ? (x < 1073741824.0f ? x : 1073741824.0f) : 0.0f;
        return (float) (int) held;
    }
}

#if ZENTAVO_DELAY_SSE
namespace
{
    // Gliding times turned into reads, as updateReadState converts one time:
    // each sample's whole delay (at least one sample, below the ring length),
    // its fraction, and the ring slot of its older tap, counted back from the
    // slot before the one the sample's loop input goes to. The newer tap is
    // the slot after it; the mirrored slot past the ring's end stands in for
    // slot 0 after the last slot, so the pair never wraps.
    struct GlidingReads
    {
        GlidingReads (float sampleRate, int ringLength) noexcept
            : rate (_mm_set1_ps (sampleRate)), longest (_mm_set1_ps ((float) (ringLength - 1))),
              ring (_mm_set1_epi32 (ringLength)), scalarRate (sampleRate), length (ringLength) {}

        // Four consecutive samples, the first counted back from `firstSlot`:
        // their slots and fractions, and their delays as floats.
        forcedinline __m128 plan (__m128 times, int firstSlot, int* positions, __m128& fractions) const noexcept
        {
            const auto x = _mm_mul_ps (times, rate);
            const auto whole = _mm_cvtepi32_ps (_mm_cvttps_epi32 (_mm_min_ps (_mm_max_ps (x, _mm_setzero_ps()),
                                                                              _mm_set1_ps (1073741824.0f))));
            const auto delay = _mm_min_ps (_mm_max_ps (whole, _mm_set1_ps (1.0f)), longest);
            fractions = _mm_sub_ps (x, whole);

            // slot - delay, brought back into the ring from either side.
            const auto slots = _mm_add_epi32 (_mm_set1_epi32 (firstSlot), _mm_setr_epi32 (0, 1, 2, 3));
            auto p = _mm_sub_epi32 (slots, _mm_cvttps_epi32 (delay));
            p = _mm_add_epi32 (p, _mm_and_si128 (_mm_cmplt_epi32 (p, _mm_setzero_si128()), ring));
            p = _mm_sub_epi32 (p, _mm_andnot_si128 (_mm_cmplt_epi32 (p, ring), ring));
            _mm_store_si128 (reinterpret_cast<__m128i*> (positions), p);
            return delay;
        }

        // plan() for times whose delays are known to lie within the clamps'
        // range: the clamps then change nothing, and the whole delay is the
        // truncated position itself. Without `wrap` the caller knows every
        // slot to lie on one lap of the ring and has counted `firstSlot` on
        // that lap.
        forcedinline void planUnclamped (__m128 times, int firstSlot, bool wrap, int* positions,
                                         __m128& fractions) const noexcept
        {
            const auto x = _mm_mul_ps (times, rate);
            const auto whole = _mm_cvttps_epi32 (x);
            fractions = _mm_sub_ps (x, _mm_cvtepi32_ps (whole));

            const auto slots = _mm_add_epi32 (_mm_set1_epi32 (firstSlot), _mm_setr_epi32 (0, 1, 2, 3));
            auto p = _mm_sub_epi32 (slots, whole);

            if (wrap)
            {
                p = _mm_add_epi32 (p, _mm_and_si128 (_mm_cmplt_epi32 (p, _mm_setzero_si128()), ring));
                p = _mm_sub_epi32 (p, _mm_andnot_si128 (_mm_cmplt_epi32 (p, ring), ring));
            }

            _mm_store_si128 (reinterpret_cast<__m128i*> (positions), p);
        }

        // The whole delay of a time whose delay lies within the clamps' range.
        int unclampedDelay (float time) const noexcept   { return (int) (time * scalarRate); }

        // The fewest whole samples any time from `lowest` to `highest` reads
        // at, when every such read's delay lies within the clamps' range of 1
        // to ringLength - 1 (the position is monotonic in the time); 0 when
        // some might not.
        int unclampedShortest (float lowest, float highest) const noexcept
        {
            const auto low = lowest * scalarRate, high = highest * scalarRate;

            if (length >= (1 << 24) || ! (low >= 1.0f && high < (float) (length - 1)))
                return 0;

            return (int) low;
        }

        // One sample by the same arithmetic; returns its delay.
        forcedinline int planOne (float time, int slot, int& position, float& fraction) const noexcept
        {
            const auto x = time * scalarRate;
            const auto whole = wholeSamples (x);
            const auto delay = (int) limitTo (whole, 1.0f, (float) (length - 1));
            fraction = x - whole;

            auto p = slot - delay;
            p += p < 0 ? length : 0;
            p -= p >= length ? length : 0;
            position = p;
            return delay;
        }

        // The echoes of four planned reads of one line.
        static forcedinline __m128 read (const float* line, const int* positions, __m128 fractions) noexcept
        {
            // Each pair is one 64-bit load: older tap low, newer tap high.
            const auto zero = _mm_setzero_ps();
            auto pairs01 = _mm_loadl_pi (zero, reinterpret_cast<const __m64*> (line + positions[0]));
            pairs01 = _mm_loadh_pi (pairs01, reinterpret_cast<const __m64*> (line + positions[1]));
            auto pairs23 = _mm_loadl_pi (zero, reinterpret_cast<const __m64*> (line + positions[2]));
            pairs23 = _mm_loadh_pi (pairs23, reinterpret_cast<const __m64*> (line + positions[3]));
            const auto b = _mm_shuffle_ps (pairs01, pairs23, _MM_SHUFFLE (2, 0, 2, 0));
            const auto a = _mm_shuffle_ps (pairs01, pairs23, _MM_SHUFFLE (3, 1, 3, 1));
            return _mm_add_ps (a, _mm_mul_ps (_mm_sub_ps (b, a), fractions));
        }

        static forcedinline float readOne (const float* line, int position, float fraction) noexcept
        {
            const auto b = line[position];
            const auto a = line[position + 1];
            return a + (b - a) * fraction;
        }

        __m128 rate, longest;
        __m128i ring;
        float scalarRate;
        int length;
    };
}
#endif

inline void Zentavo_SimpleDelayEngine::updateReadState (int channel, float time, float sampleRate) noexcept
{
    auto& rs = readState[channel];

    if (time != rs.lastTime)
    {
        rs.lastTime = time;
        const auto x = time * sampleRate;
        const auto whole = wholeSamples (x);
        // The second tap sits one sample further back; keeping the delay below
        // the ring length keeps that tap off the slot written most recently.
        const auto limit = (float) (ringLength - 1);
        rs.delay = (int) limitTo (whole, 1.0f, limit);
        rs.fraction = x - whole;
    }
}

inline float Zentavo_SimpleDelayEngine::readLine (int channel, float time, float sampleRate) noexcept
{
    updateReadState (channel, time, sampleRate);
    const auto& rs = readState[channel];

    const auto* line = lineStart[channel];
    auto posA = writePosition - rs.delay;
    if (posA < 0)
        posA += ringLength;
    auto posB = posA - 1;
    if (posB < 0)
        posB += ringLength;

    const auto a = line[posA];
    const auto b = line[posB];
    return a + (b - a) * rs.fraction;
}

void Zentavo_SimpleDelayEngine::renderDelayLines (const juce::dsp::AudioBlock<float>& block,
                                                  float sampleRate, float wg)
{
    const auto n = (int) block.getNumSamples();
    fillDelayTimeBuffers (n);

    const auto g = feedbackGain (feedback.getNextValue());
    const auto s = limitTo (feedbackSign.getNextValue() - 1.0f, -1.0f, 1.0f);
    const auto c = crossFeedback.getNextValue();

    const auto* leftTimes = timeBuffers.getChannelPointer (0);
    const auto* rightTimes = offsetActive ? timeBuffers.getChannelPointer (1) : leftTimes;

    auto* lineL = lineStart[0];
    auto* lineR = lineStart[1];
    auto& hp = *highPass;
    auto& lp = *lowPass;

    if (block.getNumChannels() < 2)
    {
        fillRestingTimeBuffers (n);
        auto* io = block.getChannelPointer (0);

        for (int i = 0; i < n; ++i)
        {
            const auto y = readLine (0, leftTimes[i], sampleRate);
            const auto in = (io[i] * 0.25f + saturate (y * g * s)) * wg;
            lineL[writePosition] = lp.processLowPassLoopForm (0, hp.processHighPassLoopForm (0, in));

            if (++writePosition >= ringLength)
                writePosition = 0;

            io[i] = y * 4.05f;
        }

        mirrorRingStart();
        return;
    }

    auto* ioL = block.getChannelPointer (0);
    auto* ioR = block.getChannelPointer (1);

#if ZENTAVO_DELAY_SSE
    if (! sampleBySample)
    {
        const bool moving[2] { timesMoving[0], offsetActive ? timesMoving[1] : timesMoving[0] };
        restingTime[0] = leftTarget;
        restingTime[1] = offsetActive ? rightTarget : leftTarget;
        setLoopGains (wg, g, s, c);
        // No read of this block's glide is shorter than this many samples,
        // nor clamped: a piece no longer than it needs no plan to find its
        // shortest delay.
        const auto glideShortest = moving[0] && moving[1]
                                     ? GlidingReads (sampleRate, ringLength).unclampedShortest (glideFloor, glideCeiling)
                                     : 0;
        if (juce::jmin (scratchFrames, n) <= glideShortest)
            renderGlide (ioL, ioR, n, leftTimes, rightTimes, sampleRate, glideShortest);
        else
            renderStereo (ioL, ioR, n, leftTimes, rightTimes, moving, sampleRate);

        // Once no smoother moves and both times rest, the next block with the
        // same settings would work out these same gains and times again.
        atRest = ! moving[0] && ! moving[1] && ! lastSettings.offsetModulated
              && ! writeGain.isSmoothing() && ! feedback.isSmoothing() && ! crossFeedback.isSmoothing()
              && ! feedbackSign.isSmoothing() && ! highPassPosition.isSmoothing() && ! lowPassPosition.isSmoothing();
        return;
    }
#endif

    fillRestingTimeBuffers (n);

    for (int i = 0; i < n; ++i)
    {
        const auto yL = readLine (0, leftTimes[i], sampleRate);
        const auto yR = readLine (1, rightTimes[i], sampleRate);

        float inL, inR;

        if (pingPong)
        {
            inL = (ioL[i] * 0.25f + ioR[i] * 0.25f) * 0.707f + saturate (g * s * yR);
            inR = 0.0f + saturate (s * yL);
        }
        else
        {
            inL = ioL[i] * 0.25f + saturate (((1.0f - c) * yL + c * yR) * g * s);
            inR = ioR[i] * 0.25f + saturate (((1.0f - c) * yR + c * yL) * g * s);
        }

        lineL[writePosition] = lp.processLowPassLoopForm (0, hp.processHighPassLoopForm (0, inL * wg));
        lineR[writePosition] = lp.processLowPassLoopForm (1, hp.processHighPassLoopForm (1, inR * wg));

        if (++writePosition >= ringLength)
            writePosition = 0;

        ioL[i] = yL * 4.05f;
        ioR[i] = yR * 4.05f;
    }

    mirrorRingStart();
}

#if ZENTAVO_DELAY_SSE
namespace
{
    inline __m128 absolute (__m128 x) noexcept
    {
        return _mm_andnot_ps (_mm_set1_ps (-0.0f), x);
    }

    // The saturator on four values at once, operation for operation as the
    // scalar form.
    forcedinline __m128 saturateFour (__m128 x) noexcept
    {
        const auto a = absolute (x);
        const auto x2 = _mm_mul_ps (x, x);
        const auto inner = _mm_add_ps (_mm_add_ps (_mm_set1_ps (2.4555075f), _mm_mul_ps (_mm_set1_ps (2.4555075f), a)),
                                       _mm_mul_ps (_mm_add_ps (_mm_set1_ps (0.89322984f),
                                                               _mm_mul_ps (_mm_set1_ps (0.82122666f), a)), x2));
        const auto num = _mm_mul_ps (x, inner);
        const auto bend = absolute (_mm_add_ps (x, _mm_mul_ps (_mm_mul_ps (_mm_set1_ps (0.81464273f), x), a)));
        const auto den = _mm_add_ps (_mm_set1_ps (2.4450665f),
                                     _mm_mul_ps (_mm_add_ps (_mm_set1_ps (2.4450665f), x2), bend));
        return _mm_div_ps (num, den);
    }

    using LoopGains = ZentavoDelayLoopGains;

    // Line inputs for four consecutive samples of each channel: the input at
    // a quarter plus the saturated feedback, times the write gain. The
    // routing is fixed for a block (k.pingPong), so the loops are built for
    // each.
    template <bool pingPong>
    forcedinline void loopInputsFour (__m128 inL, __m128 inR, __m128 yL, __m128 yR, const LoopGains& k,
                                __m128& wL, __m128& wR) noexcept
    {
        const auto qL = _mm_mul_ps (inL, k.quarter);
        const auto qR = _mm_mul_ps (inR, k.quarter);

        if constexpr (pingPong)
        {
            // Left takes the summed input and the right echo, right only the
            // left echo at unity with the feedback sign.
            const auto sum = _mm_mul_ps (_mm_add_ps (qL, qR), k.pingHalf);
            wL = _mm_mul_ps (_mm_add_ps (sum, saturateFour (_mm_mul_ps (k.pingScaleLeft, yR))), k.writeGain);
            wR = _mm_mul_ps (_mm_add_ps (_mm_setzero_ps(), saturateFour (_mm_mul_ps (k.sign, yL))), k.writeGain);
        }
        else
        {
            const auto mixedL = _mm_add_ps (_mm_mul_ps (k.ownShare, yL), _mm_mul_ps (k.otherShare, yR));
            const auto mixedR = _mm_add_ps (_mm_mul_ps (k.ownShare, yR), _mm_mul_ps (k.otherShare, yL));
            const auto fbL = saturateFour (_mm_mul_ps (_mm_mul_ps (mixedL, k.feedbackGain), k.sign));
            const auto fbR = saturateFour (_mm_mul_ps (_mm_mul_ps (mixedR, k.feedbackGain), k.sign));
            wL = _mm_mul_ps (_mm_add_ps (qL, fbL), k.writeGain);
            wR = _mm_mul_ps (_mm_add_ps (qR, fbR), k.writeGain);
        }
    }
    // The line inputs and outputs of one piece: the echoes four samples at a
    // time, then the last one to three samples through the same arithmetic.
    // `echoFour (i, l, r)` gives the echoes of samples i..i + 3, `echoOne (i,
    // l, r)` those of sample i. The inputs go to `loopPairs` as left/right
    // pairs, the echoes at their output level replace the inputs.
    template <bool pingPong, typename EchoFour, typename EchoOne>
    forcedinline void renderLoopInputsRouted (float* inL, float* inR, int count, const LoopGains& k, float* loopPairs,
                                              EchoFour& echoFour, EchoOne& echoOne) noexcept
    {
        const auto outputGain = _mm_set1_ps (4.05f);
        int i = 0;

        for (; i + 4 <= count; i += 4)
        {
            __m128 echoL, echoR, wL, wR;
            echoFour (i, echoL, echoR);
            loopInputsFour<pingPong> (_mm_loadu_ps (inL + i), _mm_loadu_ps (inR + i), echoL, echoR, k, wL, wR);
            _mm_store_ps (loopPairs + 2 * i, _mm_unpacklo_ps (wL, wR));
            _mm_store_ps (loopPairs + 2 * i + 4, _mm_unpackhi_ps (wL, wR));
            _mm_storeu_ps (inL + i, _mm_mul_ps (echoL, outputGain));
            _mm_storeu_ps (inR + i, _mm_mul_ps (echoR, outputGain));
        }

        if (i < count)
        {
            alignas (16) float tail[4][4] {};
            const auto left = count - i;

            for (int j = 0; j < left; ++j)
            {
                tail[0][j] = inL[i + j];
                tail[1][j] = inR[i + j];
                echoOne (i + j, tail[2][j], tail[3][j]);
            }

            __m128 wL, wR;
            const auto echoL = _mm_load_ps (tail[2]), echoR = _mm_load_ps (tail[3]);
            loopInputsFour<pingPong> (_mm_load_ps (tail[0]), _mm_load_ps (tail[1]), echoL, echoR, k, wL, wR);
            alignas (16) float pairs[8];
            _mm_store_ps (pairs, _mm_unpacklo_ps (wL, wR));
            _mm_store_ps (pairs + 4, _mm_unpackhi_ps (wL, wR));
            _mm_store_ps (tail[0], _mm_mul_ps (echoL, outputGain));
            _mm_store_ps (tail[1], _mm_mul_ps (echoR, outputGain));

            for (int j = 0; j < left; ++j)
            {
                loopPairs[2 * (i + j)] = pairs[2 * j];
                loopPairs[2 * (i + j) + 1] = pairs[2 * j + 1];
                inL[i + j] = tail[0][j];
                inR[i + j] = tail[1][j];
            }
        }
    }

    template <typename EchoFour, typename EchoOne>
    forcedinline void renderLoopInputs (float* inL, float* inR, int count, const LoopGains& k, float* loopPairs,
                                        EchoFour&& echoFour, EchoOne&& echoOne) noexcept
    {
        if (k.pingPong)
            renderLoopInputsRouted<true> (inL, inR, count, k, loopPairs, echoFour, echoOne);
        else
            renderLoopInputsRouted<false> (inL, inR, count, k, loopPairs, echoFour, echoOne);
    }
}

int Zentavo_SimpleDelayEngine::planReads (int channel, const float* times, bool moving, int count,
                                          float sampleRate) noexcept
{
    if (! moving)
    {
        updateReadState (channel, restingTime[channel], sampleRate);
        return juce::jmin (count, readState[channel].delay);
    }

    const GlidingReads reads (sampleRate, ringLength);
    const auto firstSlot = writePosition - 1;
    auto shortest = _mm_set1_ps ((float) (ringLength - 1));
    auto* fractions = scratch.fraction[channel];
    auto* positions = scratch.position[channel];
    int i = 0;

    for (; i + 4 <= count; i += 4)
    {
        __m128 fraction;
        const auto delay = reads.plan (_mm_loadu_ps (times + i), firstSlot + i, positions + i, fraction);
        shortest = _mm_min_ps (shortest, delay);
        _mm_store_ps (fractions + i, fraction);
    }

    alignas (16) float lanes[4];
    _mm_store_ps (lanes, shortest);
    auto shortestDelay = (int) juce::jmin (juce::jmin (lanes[0], lanes[1]), juce::jmin (lanes[2], lanes[3]));

    for (; i < count; ++i)
        shortestDelay = juce::jmin (shortestDelay, reads.planOne (times[i], firstSlot + i, positions[i], fractions[i]));

    return juce::jmin (count, shortestDelay);
}

void Zentavo_SimpleDelayEngine::readEchoes (int channel, int planChannel, bool moving, int count) noexcept
{
    // Each read interpolates between slot p (written d + 1 samples ago) and
    // p + 1 (written d ago); the mirrored slot past the ring's end stands in
    // for slot 0 after the last slot, so the pair never wraps.
    const auto* line = lineStart[channel];
    auto* echo = scratch.echo[channel];

    if (moving)
    {
        const auto* fractions = scratch.fraction[planChannel];
        const auto* positions = scratch.position[planChannel];
        int i = 0;

        for (; i + 4 <= count; i += 4)
            _mm_store_ps (echo + i, GlidingReads::read (line, positions + i, _mm_load_ps (fractions + i)));

        for (; i < count; ++i)
            echo[i] = GlidingReads::readOne (line, positions[i], fractions[i]);

        return;
    }

    // A steady time: both taps walk through the ring side by side.
    const auto fraction = readState[channel].fraction;
    const auto f = _mm_set1_ps (fraction);
    const auto length = ringLength;
    auto pos = steadyReadStart (channel);

    for (int i = 0; i < count;)
    {
        const auto run = juce::jmin (count - i, length - pos);
        const auto* b = line + pos;
        const auto* a = b + 1;
        auto* out = echo + i;
        int k = 0;

        for (; k + 4 <= run; k += 4)
        {
            const auto newer = _mm_loadu_ps (a + k);
            _mm_storeu_ps (out + k, _mm_add_ps (newer, _mm_mul_ps (_mm_sub_ps (_mm_loadu_ps (b + k), newer), f)));
        }

        for (; k < run; ++k)
            out[k] = a[k] + (b[k] - a[k]) * fraction;

        i += run;
        pos += run;
        if (pos >= length)
            pos = 0;
    }
}

forcedinline void Zentavo_SimpleDelayEngine::runLoopFilters (int count) noexcept
{
    // Lane 0 carries the left channel, lane 1 the right: the high-pass then
    // the low-pass, each in its loop form, whose state recursion is one
    // multiply-add deep. This recursion is the only part of the loop that
    // must go one sample after the other; each result goes straight into
    // its line.
    auto& hp = *highPass;
    auto& lp = *lowPass;

    auto hpState = _mm_setr_ps (hp.getState (0), hp.getState (1), 0.0f, 0.0f);
    auto lpState = _mm_setr_ps (lp.getState (0), lp.getState (1), 0.0f, 0.0f);
    const auto hpG = _mm_set1_ps (hp.getLoopCoefficient());
    const auto hpDecay = _mm_set1_ps (hp.getStateDecay());
    const auto hpGain = _mm_set1_ps (hp.getStateGain());
    const auto lpG = _mm_set1_ps (lp.getLoopCoefficient());
    const auto lpDecay = _mm_set1_ps (lp.getStateDecay());
    const auto lpGain = _mm_set1_ps (lp.getStateGain());

    // Each sample's left/right pair moves as one 64-bit half of a register.
    const auto* pairs = reinterpret_cast<const __m64*> (scratch.loop);
    const auto zero = _mm_setzero_ps();

    for (int i = 0; i < count;)
    {
        const auto run = juce::jmin (count - i, ringLength - writePosition);
        auto* l = lineStart[0] + writePosition;
        auto* r = lineStart[1] + writePosition;
        const auto* in = pairs + i;

        // One sample of both channels: the filtered left/right pair.
        const auto filter = [&] (const __m64* pair)
        {
            const auto w = _mm_loadl_pi (zero, pair);

            const auto hpLow = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (w, hpState), hpG), hpState);
            const auto highPassed = _mm_sub_ps (w, hpLow);
            hpState = _mm_add_ps (_mm_mul_ps (hpState, hpDecay), _mm_mul_ps (w, hpGain));

            const auto filtered = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (highPassed, lpState), lpG), lpState);
            lpState = _mm_add_ps (_mm_mul_ps (lpState, lpDecay), _mm_mul_ps (highPassed, lpGain));
            return filtered;
        };

        int k = 0;

        // Two samples at a time, so that each line takes one 64-bit store.
        for (; k + 2 <= run; k += 2)
        {
            const auto first = filter (in + k);
            const auto second = filter (in + k + 1);
            const auto byLine = _mm_unpacklo_ps (first, second);   // L0 L1 R0 R1
            _mm_storel_pi (reinterpret_cast<__m64*> (l + k), byLine);
            _mm_storeh_pi (reinterpret_cast<__m64*> (r + k), byLine);
        }

        if (k < run)
        {
            const auto last = filter (in + k);
            _mm_store_ss (l + k, last);
            _mm_store_ss (r + k, _mm_shuffle_ps (last, last, _MM_SHUFFLE (1, 1, 1, 1)));
        }

        i += run;
        writePosition += run;
        if (writePosition >= ringLength)
            writePosition = 0;
    }

    mirrorRingStart();

    alignas (16) float h[4], lo[4];
    _mm_store_ps (h, hpState);
    _mm_store_ps (lo, lpState);
    hp.setState (0, h[0]);
    hp.setState (1, h[1]);
    lp.setState (0, lo[0]);
    lp.setState (1, lo[1]);
}

void Zentavo_SimpleDelayEngine::setLoopGains (float wg, float g, float s, float c) noexcept
{
    auto& k = loopGains;
    k.quarter = _mm_set1_ps (0.25f);
    k.writeGain = _mm_set1_ps (wg);
    k.feedbackGain = _mm_set1_ps (g);
    k.sign = _mm_set1_ps (s);
    k.ownShare = _mm_set1_ps (1.0f - c);
    k.otherShare = _mm_set1_ps (c);
    k.pingScaleLeft = _mm_set1_ps (g * s);
    k.pingHalf = _mm_set1_ps (0.707f);
    k.pingPong = pingPong;
}

void Zentavo_SimpleDelayEngine::renderGlide (float* ioL, float* ioR, int n, const float* leftTimes,
                                             const float* rightTimes, float sampleRate, int glideShortest) noexcept
{
    const auto sharedTimes = rightTimes == leftTimes;

    for (int start = 0; start < n;)
    {
        const auto count = juce::jmin (scratchFrames, n - start);
        renderGlidingPiece (ioL + start, ioR + start, count, leftTimes + start, rightTimes + start, sharedTimes,
                            sampleRate, glideShortest);
        runLoopFilters (count);
        start += count;
    }
}

void Zentavo_SimpleDelayEngine::renderGlidingPiece (float* inL, float* inR, int count, const float* timesL,
                                                    const float* timesR, bool sharedGlide, float sampleRate,
                                                    int glideShortest) noexcept
{
    // Each four samples' reads are planned and taken as the loop inputs are
    // worked out, by the same arithmetic as planReads and readEchoes, with no
    // pass of their own.
    const GlidingReads reads (sampleRate, ringLength);
    const auto firstSlot = writePosition - 1;

    // Every older tap of this piece lies between these slots, counted back
    // from the write position without the ring. When they lie on one lap,
    // taking that lap into the first slot spares each read the wrap.
    const auto earliest = firstSlot - reads.unclampedDelay (glideCeiling);
    const auto latest = firstSlot + count - 1 - glideShortest;
    const auto oneLap = earliest >= 0 ? latest < ringLength : latest < 0;
    const auto lapSlot = firstSlot + (earliest < 0 && oneLap ? ringLength : 0);
    const auto wrap = ! oneLap;
    const auto* lineL = lineStart[0];
    const auto* lineR = lineStart[1];

    // Whether the reads wrap and whether both sides share one time hold for
    // the whole piece: the loop is built for each case, with no test per four
    // samples. A shared glide that wraps (rare) plans both sides the same.
    const auto render = [&] (auto wraps, auto sharedTimes)
    {
        renderLoopInputs (inL, inR, count, loopGains, scratch.loop,
                          [&] (int i, __m128& echoL, __m128& echoR)
                          {
                              // The slots go through the scratch: four loads
                              // take them out of the register cheaper than
                              // shuffles.
                              auto* positions = scratch.position[0] + i;
                              __m128 fractions;
                              reads.planUnclamped (_mm_loadu_ps (timesL + i), lapSlot + i, wraps, positions, fractions);
                              echoL = GlidingReads::read (lineL, positions, fractions);

                              if constexpr (! decltype (sharedTimes)::value)
                              {
                                  positions = scratch.position[1] + i;
                                  reads.planUnclamped (_mm_loadu_ps (timesR + i), lapSlot + i, wraps, positions, fractions);
                              }

                              echoR = GlidingReads::read (lineR, positions, fractions);
                          },
                          [&] (int i, float& echoL, float& echoR)
                          {
                              int position;
                              float fraction;
                              reads.planOne (timesL[i], firstSlot + i, position, fraction);
                              echoL = GlidingReads::readOne (lineL, position, fraction);
                              reads.planOne (timesR[i], firstSlot + i, position, fraction);
                              echoR = GlidingReads::readOne (lineR, position, fraction);
                          });
    };

    using Yes = std::true_type;
    using No = std::false_type;

    if (wrap)
        render (Yes{}, No{});
    else if (sharedGlide)
        render (No{}, Yes{});
    else
        render (No{}, No{});
}

void Zentavo_SimpleDelayEngine::renderStereo (float* ioL, float* ioR, int n,
                                              const float* leftTimes, const float* rightTimes, const bool moving[2],
                                              float sampleRate) noexcept
{
    const auto& k = loopGains;
    const auto sharedGlide = rightTimes == leftTimes && moving[0] && moving[1];

    for (int start = 0; start < n;)
    {
        auto count = juce::jmin (scratchFrames, n - start);
        count = planReads (0, leftTimes + start, moving[0], count, sampleRate);

        // Both lines reading one gliding time read the same slots: the right
        // one takes the left one's plan.
        const auto rightPlan = sharedGlide ? 0 : 1;

        if (! sharedGlide)
            count = planReads (1, rightTimes + start, moving[1], count, sampleRate);

        auto* inL = ioL + start;
        auto* inR = ioR + start;

        // Both times steady and neither read crossing the ring's end in this
        // piece (the usual case): the echoes are read inside the loop below
        // rather than staged in the scratch first, by the same arithmetic as
        // readEchoes.
        const auto olderL = steadyReadStart (0), olderR = steadyReadStart (1);

        if (! moving[0] && ! moving[1] && count <= ringLength - olderL && count <= ringLength - olderR)
        {
            const auto* bL = lineStart[0] + olderL;
            const auto* bR = lineStart[1] + olderR;
            const auto* aL = bL + 1;
            const auto* aR = bR + 1;
            const auto fractionL = readState[0].fraction, fractionR = readState[1].fraction;
            const auto fL = _mm_set1_ps (fractionL), fR = _mm_set1_ps (fractionR);

            renderLoopInputs (inL, inR, count, k, scratch.loop,
                              [&] (int i, __m128& echoL, __m128& echoR)
                              {
                                  const auto newerL = _mm_loadu_ps (aL + i), newerR = _mm_loadu_ps (aR + i);
                                  echoL = _mm_add_ps (newerL, _mm_mul_ps (_mm_sub_ps (_mm_loadu_ps (bL + i), newerL), fL));
                                  echoR = _mm_add_ps (newerR, _mm_mul_ps (_mm_sub_ps (_mm_loadu_ps (bR + i), newerR), fR));
                              },
                              [&] (int i, float& echoL, float& echoR)
                              {
                                  echoL = aL[i] + (bL[i] - aL[i]) * fractionL;
                                  echoR = aR[i] + (bR[i] - aR[i]) * fractionR;
                              });
        }
        else
        {
            readEchoes (0, 0, moving[0], count);
            readEchoes (1, rightPlan, moving[1], count);

            const auto* yL = scratch.echo[0];
            const auto* yR = scratch.echo[1];

            renderLoopInputs (inL, inR, count, k, scratch.loop,
                              [&] (int i, __m128& echoL, __m128& echoR)
                              {
                                  echoL = _mm_load_ps (yL + i);
                                  echoR = _mm_load_ps (yR + i);
                              },
                              [&] (int i, float& echoL, float& echoR)
                              {
                                  echoL = yL[i];
                                  echoR = yR[i];
                              });
        }

        runLoopFilters (count);
        start += count;
    }
}
#endif
