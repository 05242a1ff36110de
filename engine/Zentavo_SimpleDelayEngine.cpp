#include "engine/Zentavo_SimpleDelayEngine.h"
#include "engine/Zentavo_MainEngine.h"

#include <cmath>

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
    const auto lnMin = std::log (minimum);
    const auto x = lnMin + (std::log (maximum) - lnMin) * value;
    return juce::dsp::FastMathApproximations::exp (x);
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

    for (auto& r : readState)
        r.lastTime = -1.0f;

    force = true;
}

void Zentavo_SimpleDelayEngine::reset()
{
    clearBuffers();

    // With the lines empty there is nothing to glide from: the next block
    // starts on the times of the current settings and tempo.
    jumpToTargets = true;

    highPassPosition.setCurrentAndTargetValue (highPassPosition.getTargetValue());
    lowPassPosition.setCurrentAndTargetValue (lowPassPosition.getTargetValue());
    writeGain.setCurrentAndTargetValue (1.0f);

    updateFilterCutoffs();

    for (auto* f : { highPass.get(), lowPass.get() })
        if (f != nullptr)
            f->reset();
}

void Zentavo_SimpleDelayEngine::updateFilterCutoffs() noexcept
{
    if (highPass == nullptr || lowPass == nullptr)
        return;

    const auto hp = limitTo (highPassPosition.getCurrentValue(), 0.00001f, 0.999999f);
    const auto lp = limitTo (lowPassPosition.getCurrentValue(), 0.00001f, 0.999999f);

    const auto lnHpMin = std::log (highPassMin), lnLpMin = std::log (lowPassMin);
    highPass->setCutoff (std::exp (lnHpMin + (std::log (highPassMax) - lnHpMin) * hp));
    lowPass->setCutoff (std::exp (lnLpMin + (std::log (lowPassMax) - lnLpMin) * lp));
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

    for (size_t start = 0; start < out.getNumSamples(); start += maxChunk)
    {
        const auto length = juce::jmin (maxChunk, out.getNumSamples() - start);
        processChunk (out.getSubBlock (start, length));
    }
}

void Zentavo_SimpleDelayEngine::processChunk (const juce::dsp::AudioBlock<float>& block)
{
    const auto n = (int) block.getNumSamples();

    if (params.clearRequested.exchange (false))
        clearBuffers();

    updateParameters (n);

    const auto wg = writeGain.getNextValue();

    if (! writeGain.isSmoothing() && writeGain.getTargetValue() != 1.0f)
        writeGain.setTargetValue (1.0f);

    // The lines run at a quarter of the input level and the echoes come back
    // at 4.05 times theirs; the stereo loop applies both on the way.
    renderDelayLines (block, (float) spec.sampleRate, wg);
}

float Zentavo_SimpleDelayEngine::timeFromSettings (float value, bool synced, const TimeRange& range) const noexcept
{
    if (synced)
        return limitTo (syncNoteSeconds (value, tempo), minSyncedSeconds, maxSyncedSeconds);

    return delayTimeFromNormalised (value, range.minimum, range.maximum);
}

void Zentavo_SimpleDelayEngine::updateDelayTimes (int numSamples)
{
    const auto rangeIndex = juce::jlimit (0, 2, params.simplTimeRange.load());
    const auto& range = timeRanges[rangeIndex];

    const auto left = timeFromSettings (unitRange (params.simplTimeL.load()), params.simplTimeLSync.load(), range);

    if (left != leftTarget)
    {
        leftTarget = left;

        if (writeGain.getTargetValue() != 0.7f)
            writeGain.setTargetValue (0.7f);
    }

    unlinked = params.simplUnlink.load();
    const auto offsetModulated = params.modulated[DelayParams::knobOffset].load();
    float right;

    if (unlinked)
    {
        right = timeFromSettings (unitRange (params.simplTimeR.load()), params.simplTimeRSync.load(), range);
        pingPong = false;
    }
    else
    {
        const auto o = unitRange (params.simplOffset.load());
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
        pingPong = params.simplPingPong.load();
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

void Zentavo_SimpleDelayEngine::updateParameters (int numSamples)
{
    updateDelayTimes (numSamples);

    feedback.setTargetValue (limitTo (params.simplFeedback.load(), 0.01f, 1.0f));
    crossFeedback.setTargetValue (limitTo (params.simplXfb.load(), 0.01f, 1.0f));
    highPassPosition.setTargetValue (limitTo (params.simplHp.load(), 0.01f, 1.0f));
    lowPassPosition.setTargetValue (limitTo (params.simplLp.load(), 0.01f, 1.0f));
    feedbackSign.setTargetValue (params.simplFbInv.load() == 0.0f ? 2.0f : 0.0f);

    const auto hpMoving = highPassPosition.isSmoothing() || force;
    const auto lpMoving = lowPassPosition.isSmoothing() || force;

    if (hpMoving)
        highPassPosition.getNextValue();

    if (lpMoving)
        lowPassPosition.getNextValue();

    if (hpMoving || lpMoving)
        updateFilterCutoffs();

    force = false;
}

void Zentavo_SimpleDelayEngine::fillDelayTimeBuffers (int numSamples)
{
    auto* left = timeBuffers.getChannelPointer (0);
    auto* right = timeBuffers.getChannelPointer (1);

    offsetActive = leftTarget != rightTarget;
    timeSmoother.glideTo (left, 0, leftTarget, numSamples);
    timeSmoother.glideTo (right, 1, rightTarget, numSamples);
}

inline float Zentavo_SimpleDelayEngine::readLine (int channel, float time, float sampleRate) noexcept
{
    auto& rs = readState[channel];

    if (time != rs.lastTime)
    {
        rs.lastTime = time;
        const auto x = time * sampleRate;
        const auto whole = std::floor (x);
        // The second tap sits one sample further back; keeping the delay below
        // the ring length keeps that tap off the slot written most recently.
        const auto limit = (float) (ringLength - 1);
        rs.delay = (int) limitTo (whole, 1.0f, limit);
        rs.fraction = x - whole;
    }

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

    const auto g = 1.08f * powThreeQuarter (feedback.getNextValue());
    const auto s = limitTo (feedbackSign.getNextValue() - 1.0f, -1.0f, 1.0f);
    const auto c = crossFeedback.getNextValue();

    const auto* leftTimes = timeBuffers.getChannelPointer (0);
    const auto* rightTimes = offsetActive ? timeBuffers.getChannelPointer (1) : leftTimes;

    auto* lineL = lineStart[0];
    [[maybe_unused]] auto* lineR = lineStart[1];
    auto& hp = *highPass;
    auto& lp = *lowPass;

    if (block.getNumChannels() < 2)
    {
        auto* io = block.getChannelPointer (0);

        for (int i = 0; i < n; ++i)
        {
            const auto y = readLine (0, leftTimes[i], sampleRate);
            const auto in = (io[i] * 0.25f + saturate (y * g * s)) * wg;
            lineL[writePosition] = lp.processLowPass (0, hp.processHighPass (0, in));

            if (++writePosition >= ringLength)
                writePosition = 0;

            io[i] = y * 4.05f;
        }

        return;
    }

    auto* ioL = block.getChannelPointer (0);
    auto* ioR = block.getChannelPointer (1);

#if ZENTAVO_DELAY_SSE
    renderStereoVector (ioL, ioR, n, leftTimes, rightTimes, sampleRate, wg, g, s, c);
#else
    for (int i = 0; i < n; ++i)
    {
        const auto yL = readLine (0, leftTimes[i], sampleRate);
        const auto yR = readLine (1, rightTimes[i], sampleRate);

        float inL, inR;

        if (pingPong)
        {
            inL = (ioL[i] * 0.25f + ioR[i] * 0.25f) * 0.707f + saturate (g * s * yR);
            inR = saturate (s * yL);
        }
        else
        {
            inL = ioL[i] * 0.25f + saturate (((1.0f - c) * yL + c * yR) * g * s);
            inR = ioR[i] * 0.25f + saturate (((1.0f - c) * yR + c * yL) * g * s);
        }

        lineL[writePosition] = lp.processLowPass (0, hp.processHighPass (0, inL * wg));
        lineR[writePosition] = lp.processLowPass (1, hp.processHighPass (1, inR * wg));

        if (++writePosition >= ringLength)
            writePosition = 0;

        ioL[i] = yL * 4.05f;
        ioR[i] = yR * 4.05f;
    }
#endif
}

#if ZENTAVO_DELAY_SSE
namespace
{
    inline __m128 absolute (__m128 x) noexcept
    {
        return _mm_andnot_ps (_mm_set1_ps (-0.0f), x);
    }

    // The saturator on both channels at once, operation for operation as the
    // scalar form.
    inline __m128 saturateBoth (__m128 x) noexcept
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

    // One-pole low-pass on both channels (the filter's own arithmetic).
    inline __m128 lowPassBoth (__m128 x, __m128& state, __m128 coefficient) noexcept
    {
        const auto v = _mm_mul_ps (_mm_sub_ps (x, state), coefficient);
        const auto low = _mm_add_ps (v, state);
        state = _mm_add_ps (low, v);
        return low;
    }

    inline __m128 swapChannels (__m128 x) noexcept
    {
        return _mm_shuffle_ps (x, x, _MM_SHUFFLE (3, 2, 0, 1));
    }
}

void Zentavo_SimpleDelayEngine::renderStereoVector (float* ioL, float* ioR, int n,
                                                    const float* leftTimes, const float* rightTimes,
                                                    float sampleRate, float wg, float g, float s, float c) noexcept
{
    // Lane 0 carries the left channel, lane 1 the right. The loop filters'
    // recursions and the saturator's division bound the speed, so running
    // the two channels side by side nearly halves the time.
    auto* lineL = lineStart[0];
    auto& hp = *highPass;
    auto& lp = *lowPass;

    auto hpState = _mm_setr_ps (hp.getState (0), hp.getState (1), 0.0f, 0.0f);
    auto lpState = _mm_setr_ps (lp.getState (0), lp.getState (1), 0.0f, 0.0f);
    const auto hpCoefficient = _mm_set1_ps (hp.getCoefficient());
    const auto lpCoefficient = _mm_set1_ps (lp.getCoefficient());
    const auto writeGainV = _mm_set1_ps (wg);
    const auto quarter = _mm_set1_ps (0.25f);
    const auto outputGain = _mm_set1_ps (4.05f);

    // Ping-pong: left takes the summed input and the right echo, right only
    // the left echo. Otherwise each side mixes its own and the other echo.
    const auto gs = g * s;
    const auto pingScale = _mm_setr_ps (gs, s, 0.0f, 0.0f);
    const auto ownShare = _mm_set1_ps (1.0f - c), otherShare = _mm_set1_ps (c);
    const auto gV = _mm_set1_ps (g), sV = _mm_set1_ps (s);
    const auto pingInputMask = _mm_castsi128_ps (_mm_setr_epi32 (-1, 0, 0, 0));

    for (int i = 0; i < n; ++i)
    {
        const auto yL = readLine (0, leftTimes[i], sampleRate);
        const auto yR = readLine (1, rightTimes[i], sampleRate);
        const auto y = _mm_setr_ps (yL, yR, 0.0f, 0.0f);
        const auto io = _mm_mul_ps (_mm_setr_ps (ioL[i], ioR[i], 0.0f, 0.0f), quarter);

        __m128 in;

        if (pingPong)
        {
            const auto sum = _mm_mul_ps (_mm_add_ps (io, swapChannels (io)), _mm_set1_ps (0.707f));
            in = _mm_add_ps (_mm_and_ps (sum, pingInputMask), saturateBoth (_mm_mul_ps (pingScale, swapChannels (y))));
        }
        else
        {
            const auto mixed = _mm_add_ps (_mm_mul_ps (ownShare, y), _mm_mul_ps (otherShare, swapChannels (y)));
            in = _mm_add_ps (io, saturateBoth (_mm_mul_ps (_mm_mul_ps (mixed, gV), sV)));
        }

        const auto w = _mm_mul_ps (in, writeGainV);
        const auto highPassed = _mm_sub_ps (w, lowPassBoth (w, hpState, hpCoefficient));
        const auto filtered = lowPassBoth (highPassed, lpState, lpCoefficient);

        lineL[writePosition] = _mm_cvtss_f32 (filtered);
        lineStart[1][writePosition] = _mm_cvtss_f32 (swapChannels (filtered));

        if (++writePosition >= ringLength)
            writePosition = 0;

        const auto out = _mm_mul_ps (y, outputGain);
        ioL[i] = _mm_cvtss_f32 (out);
        ioR[i] = _mm_cvtss_f32 (swapChannels (out));
    }

    alignas (16) float h[4], l[4];
    _mm_store_ps (h, hpState);
    _mm_store_ps (l, lpState);
    hp.setState (0, h[0]);
    hp.setState (1, h[1]);
    lp.setState (0, l[0]);
    lp.setState (1, l[1]);
}
#endif
