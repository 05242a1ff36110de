/*
 * Renders the envelope-follower control signal for one modulation unit. processBlockValues splits
 * a block into pieces no longer than the scratch buffer. For each piece, updateParameters re-reads
 * the shared EnvParams and steps the smoothers. renderChunk then mixes the chosen source to mono,
 * high-passes and low-passes it, rectifies and delays it, and follows it with attack and release.
 * It finally smooths the result and applies gain, a clip, amount and optional inversion. prepare
 * must run first so the scratch buffer, filters and delay line match the spec.
 */
#include "engine/mod/KsMod2_EnvEngine.h"

#include <cmath>

namespace
{
    // Capped at 1 << 20 and at least 1, so the piece loop in processBlockValues always advances.
    int bufferLength (const juce::dsp::ProcessSpec& spec)
    {
        return juce::jmax (1, (int) juce::jmin<juce::uint32> (spec.maximumBlockSize, 1u << 20));
    }

    // Half a millisecond of samples, rounded down: 22 steps at 44100 Hz, 5 at the default 10000 Hz
    // spec.
    int smootherSteps (double sampleRate)
    {
        return (int) std::floor (sampleRate * 0.0005);
    }

    float highPassCutoff (float control) noexcept
    {
        // Exponential in the 0..1 control: 0 gives 20 Hz, 0.5 about 141 Hz, 1 gives 1000 Hz.
        return 20.0f * std::pow (50.0f, control);
    }

    void flushDenormal (float& s) noexcept
    {
        if (std::abs (s) <= 0.00000001f)
            s = 0.0f;
    }

    // Gain or amount: per sample while the smoother moves, else one multiply.
    void applySmoothed (juce::SmoothedValue<float>& smoother, float* samples, int n) noexcept
    {
        if (smoother.isSmoothing())
        {
            for (int i = 0; i < n; ++i)
                samples[i] *= smoother.getNextValue();
        }
        else
        {
            juce::FloatVectorOperations::multiply (samples, smoother.getTargetValue(), n);
        }
    }
}

KsMod2_EnvEngine::KsMod2_EnvEngine (EnvParams& params, int index)
    : block (&params)
{
    // This runs before prepare, so the smoothers use the default 10000 Hz spec, which gives 5
    // steps each.
    unitIndex = index;
    const int steps = smootherSteps (spec.sampleRate);

    for (auto* s : { &gainSmoother, &amountSmoother, &highPassControl, &lowPassControl, &delaySmoother })
        s->reset (steps);
}

KsMod2_EnvEngine::~KsMod2_EnvEngine() = default;

float KsMod2_EnvEngine::attackTimeFor (float value) noexcept
{
    using Fast = juce::dsp::FastMathApproximations;
    // Runs from 0.01 s at value 0 to 0.25 s at value 1 (exp gives 20, and 20 - 1 cancels the 19).
    // The fast exp makes the ends approximate.
    return 0.01f + 0.24f * (Fast::exp (std::log (20.0f) * value) - 1.0f) / 19.0f;
}

float KsMod2_EnvEngine::releaseTimeFor (float value) noexcept
{
    using Fast = juce::dsp::FastMathApproximations;
    // The same curve as attack, spanning 0.015 s at 0 to 0.8 s at 1.
    return 0.015f + 0.785f * (Fast::exp (std::log (20.0f) * value) - 1.0f) / 19.0f;
}

float KsMod2_EnvEngine::delayTimeFor (float value) noexcept
{
    // Held to the control's range so the delay always fits the half-second line.
    const float d = juce::jlimit (0.0f, 1.0f, std::isfinite (value) ? value : 0.0f);
    // Power 1.5 favours short delays: 0.25 gives 0.499 × 0.125 ≈ 0.062 s, and 1 gives 0.499 s.
    return 0.499f * std::pow (d, 1.5f);
}

float KsMod2_EnvEngine::smoothingFor (float value) noexcept
{
    // 0 gives coefficient 0, so the output passes straight through. Any positive value lands near
    // or above 0.98: 1e-10 gives 0.98 + 0.0199 × 0.1 ≈ 0.982, and 1 gives 0.99991.
    return value == 0.0f ? 0.0f : 0.98f + 0.019909978f * std::pow (value, 0.1f);
}

float KsMod2_EnvEngine::lowPassCutoff (float control, float lowEnd) const noexcept
{
    // The top is 15 kHz, or 0.409 of the rate when that is lower: about 9018 Hz at 22050 Hz.
    const float upper = juce::jmin (15000.0f, 0.409f * (float) spec.sampleRate);
    // Log-domain sweep: control 0 gives lowEnd, 1 gives upper, and 0.5 gives their geometric mean.
    return std::exp (std::log (lowEnd) + (std::log (upper) - std::log (lowEnd)) * control);
}

void KsMod2_EnvEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    scratch.setSize (2, bufferLength (spec));
    scratch.clear();

    // Coefficients are set directly as exp(-1 / (time × rate)). updateParameters overwrites both
    // times on every piece, so these values hold only until the first render.
    follower.attack.sampleRate = (float) spec.sampleRate;
    follower.release.sampleRate = (float) spec.sampleRate;
    follower.attack.time = 0.0015f;
    follower.release.time = 0.0055f;
    follower.attack.coefficient = std::exp (-1.0f / (follower.attack.time * follower.attack.sampleRate));
    follower.release.coefficient = std::exp (-1.0f / (follower.release.time * follower.release.sampleRate));

    // The rate is floored at 1000 Hz, so the half-second line has at least 500 samples; prepare
    // also zeroes the line.
    delayLine.sampleRate = juce::jmax ((float) spec.sampleRate, 1000.0f);
    delayLine.prepare (0.5f);

    const int steps = smootherSteps (spec.sampleRate);
    gainSmoother.reset (steps);
    amountSmoother.reset (steps);
    highPassControl.reset (steps);
    lowPassControl.reset (steps);
    // This smoother advances once per piece, so 4 steps means 4 pieces; rebuildTables later sets
    // the half-millisecond count.
    delaySmoother.reset (4);

    lowPass.prepare (spec);
    highPass.prepare (spec);

    const float hp = highPassControl.isSmoothing() ? highPassControl.getNextValue() : highPassControl.getTargetValue();
    highPass.setCutoff (highPassCutoff (hp));
    // The low-pass starts from its target control with a 200 Hz low end.
    lowPass.setCutoff (lowPassCutoff (lowPassControl.getTargetValue(), 200.0f));

    reset();
}

void KsMod2_EnvEngine::reset()
{
    scratch.clear();
    envelope = 0.0f;
    highPass.reset();
    lowPass.reset();
}

void KsMod2_EnvEngine::rebuildTables()
{
    // Puts every smoother at its neutral value with no glide: no delay, unity gain and amount, the
    // high-pass at 20 Hz, and the low-pass at the top of its sweep.
    const int steps = smootherSteps (spec.sampleRate);

    delaySmoother.reset (steps);   delaySmoother.setCurrentAndTargetValue (0.0f);
    gainSmoother.reset (steps);    gainSmoother.setCurrentAndTargetValue (1.0f);
    amountSmoother.reset (steps);  amountSmoother.setCurrentAndTargetValue (1.0f);
    highPassControl.reset (steps); highPassControl.setCurrentAndTargetValue (0.0f);
    lowPassControl.reset (steps);  lowPassControl.setCurrentAndTargetValue (1.0f);
}

void KsMod2_EnvEngine::updateParameters()
{
    auto& params = *block;
    // Clears the change flag without using it, so every piece re-reads all parameters.
    params.changed.exchange (false);

    highPassControl.setTargetValue (params.highPass.load());
    lowPassControl.setTargetValue (params.lowPass.load());

    delaySmoother.setTargetValue (delayTimeFor (params.delay.load()));
    // One smoother step per call, so the delay glides across pieces rather than within one.
    const float delaySeconds = delaySmoother.getNextValue();
    // For example, 0.1 s at 48000 Hz gives 4799 samples; setDelay further limits this to the
    // line's length.
    delayLine.setDelay (juce::jmax ((int) (delaySeconds * delayLine.sampleRate) - 1, 0));

    follower.attack.time = attackTimeFor (params.attack.load());
    follower.attack.coefficient = std::exp (-1.0f / (follower.attack.time * follower.attack.sampleRate));
    follower.release.time = releaseTimeFor (params.release.load());
    follower.release.coefficient = std::exp (-1.0f / (follower.release.time * follower.release.sampleRate));

    const float dB = 16.0f * params.gain.load();
    // Gain maps to 16 dB per unit: 1 gives about ×6.31 and 0 gives unity. A gain at or below -6.25
    // reaches -100 dB and mutes.
    gainSmoother.setTargetValue (dB > -100.0f ? std::pow (10.0f, dB / 20.0f) : 0.0f);

    amountSmoother.setTargetValue (params.amount.load());

    smoothing = smoothingFor (params.smooth.load());
    // The two weights sum to 1, so a steady input leaves the output smoother at the same level.
    smoothingRest = 1.0f - smoothing;

    sidechainOn = params.sidechain.load();

    // Cutoffs also move one step per piece and are left alone once the smoother settles.
    if (highPassControl.isSmoothing())
        highPass.setCutoff (highPassCutoff (highPassControl.getNextValue()));

    if (lowPassControl.isSmoothing())
        lowPass.setCutoff (lowPassCutoff (lowPassControl.getNextValue(), 100.0f));
}

void KsMod2_EnvEngine::processBlockValues (juce::dsp::AudioBlock<float>& out,
                                           const juce::dsp::AudioBlock<float>& input,
                                           const juce::dsp::AudioBlock<float>& sidechain,
                                           float, bool, int, bool, int numSamples)
{
    const int n = juce::jmin (numSamples, (int) out.getNumSamples());

    if (n <= 0 || out.getNumChannels() == 0)
        return;

    // Pieces no longer than the scratch buffer, so a longer block never overruns it.
    const int pieceLength = scratch.getNumSamples();

    for (int start = 0; start < n; start += pieceLength)
    {
        const int len = juce::jmin (pieceLength, n - start);
        updateParameters();

        const auto& source = sidechainOn ? sidechain : input;
        // Source samples inside this piece, from 0 to len; a short sidechain or input gives a
        // short or empty piece, which renderChunk pads with silence.
        const int available = juce::jlimit (0, len, (int) source.getNumSamples() - start);
        const auto sourcePiece = available > 0 ? source.getSubBlock ((size_t) start, (size_t) available)
                                               : juce::dsp::AudioBlock<float>();
        auto outPiece = out.getSubBlock ((size_t) start, (size_t) len);
        renderChunk (outPiece.getChannelPointer (0), sourcePiece, len);

        // Publish the piece's peak over every output channel.
        float peak = 0.0f;

        for (size_t c = 0; c < outPiece.getNumChannels(); ++c)
        {
            const auto range = juce::FloatVectorOperations::findMinAndMax (outPiece.getChannelPointer (c), len);
            // The peak is taken over every channel, although renderChunk writes only channel 0.
            peak = c == 0 ? range.getEnd() : juce::jmax (peak, range.getEnd());
        }

        // Adds less than 0.000001 of randomness, so the published value rarely repeats exactly.
        block->displayValue = (double) (peak + random.nextFloat() * 0.000001f);
    }
}

void KsMod2_EnvEngine::renderChunk (float* out, const juce::dsp::AudioBlock<float>& source, int n)
{
    // Both pointers need n no larger than the scratch length, which the piece loop guarantees.
    float* detector = scratch.getWritePointer (1);
    float* rectified = scratch.getWritePointer (0);

    // A source without channels (or shorter than the block) reads as silence.
    const int available = juce::jmin (n, (int) source.getNumSamples());

    if (source.getNumChannels() >= 2 && available > 0)
    {
        const float* x0 = source.getChannelPointer (0);
        const float* x1 = source.getChannelPointer (1);

        // The first two channels are summed and scaled by 0.707 × 0.9 ≈ 0.636; any further
        // channels are ignored.
        for (int i = 0; i < available; ++i)
            detector[i] = (x0[i] + x1[i]) * 0.707f * 0.9f;
    }
    else if (source.getNumChannels() == 1 && available > 0)
    {
        juce::FloatVectorOperations::multiply (detector, source.getChannelPointer (0), 0.9f, available);
    }

    const int filled = source.getNumChannels() > 0 ? juce::jmax (available, 0) : 0;
    if (filled < n)
        juce::FloatVectorOperations::clear (detector + filled, n - filled);

    for (int i = 0; i < n; ++i)
        detector[i] = lowPass.processLowPass (0, highPass.processHighPass (0, detector[i]));

    // Only the first channel of each filter runs; a state that has decayed to
    // almost nothing is cleared.
    for (auto* filter : { &highPass, &lowPass })
        if (std::abs (filter->getState (0)) <= 0.00000001f && std::abs (filter->getState (1)) <= 0.00000001f)
            filter->reset();

    juce::FloatVectorOperations::abs (rectified, detector, n);
    delayLine.process (rectified, n);

    const float attackCoefficient = follower.attack.coefficient;
    const float releaseCoefficient = follower.release.coefficient;

    for (int i = 0; i < n; ++i)
    {
        // A pre-smoothing one-pole feeds a target scaled by 2.25.
        preState = preSmoothing * rectified[i] + (1.0f - preSmoothing) * preState;
        const float target = 2.25f * preState;
        // A rising target uses the attack coefficient and a falling one the release. A coefficient
        // nearer 1 is slower: 1.5 ms at 44100 Hz gives exp(-1 / 66.15) ≈ 0.985.
        const float c = target > envelope ? attackCoefficient : releaseCoefficient;
        envelope = c * (envelope - target) + target;
        out[i] = envelope;
    }

    flushDenormal (envelope);

    for (int i = 0; i < n; ++i)
    {
        smoothingState = smoothingState * smoothing + out[i] * smoothingRest;
        out[i] = smoothingState;
    }

    applySmoothed (gainSmoother, out, n);
    // The clip sits between gain and amount, so the follower stays below 1 before amount scales
    // it.
    juce::FloatVectorOperations::clip (out, out, 0.0f, 0.99999f, n);
    applySmoothed (amountSmoother, out, n);

    if (block->invert.load())
    {
        juce::FloatVectorOperations::negate (out, out, n);
        juce::FloatVectorOperations::add (out, 1.0f, n);
    }
}
