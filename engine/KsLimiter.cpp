#include "engine/KsLimiter.h"

#include "engine/LimiterLaws.h"

#include <cmath>

//==============================================================================
EnvDetectorForLimiter::EnvDetectorForLimiter (float timeSeconds, float newSampleRate)
    : sampleRate (newSampleRate > 0.0f ? newSampleRate : 44100.0f),
      time (timeSeconds)
{
    EnvDetectorForLimiter::updateCoefficient();
}

void EnvDetectorForLimiter::setTime (float seconds)
{
    time = seconds;
    updateCoefficient();
}

void EnvDetectorForLimiter::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    updateCoefficient();
}

void EnvDetectorForLimiter::updateCoefficient()
{
    const auto c = std::exp (-1.0 / ((double) sampleRate * (double) time));
    coefficient = std::isfinite (c) ? (float) c : 0.97f;
}

KsLimiter::FastEnvelope::FastEnvelope (float timeSeconds, float newSampleRate)
    : EnvDetectorForLimiter (timeSeconds, newSampleRate)
{
    FastEnvelope::updateCoefficient();
}

void KsLimiter::FastEnvelope::updateCoefficient()
{
    coefficient = LimiterLaws::envelopeCoefficient (time, sampleRate);
}

//==============================================================================
KsLimiter::KsLimiter()
{
    attackDetector.setSampleRate ((float) spec.sampleRate);
    releaseDetector.setSampleRate ((float) spec.sampleRate);
    setAttack (0.001f);
    setRelease (0.01f);
    reset();
}

void KsLimiter::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    attackDetector.setSampleRate ((float) spec.sampleRate);
    releaseDetector.setSampleRate ((float) spec.sampleRate);

    const auto length = (size_t) juce::jmax (LimiterLaws::ringSize, (int) spec.maximumBlockSize);
    ring = juce::dsp::AudioBlock<float> (ringMemory, juce::jmax ((size_t) 1, (size_t) spec.numChannels), length);
    gainSignal = juce::dsp::AudioBlock<float> (gainMemory, 1, length);
    detectorSignal = juce::dsp::AudioBlock<float> (detectorMemory, 1, length);

    reset();
}

void KsLimiter::reset()
{
    ring.clear();
    gainSignal.clear();
    detectorSignal.clear();
    heldPeak = ceilingGain;
    envelope = ceilingGain;
    holdCounter = 0;
    writeIndex = 0;
    peakHistory.fill (ceilingGain);
    historyIndex = 0;
}

float KsLimiter::largestRecentPeak() const noexcept
{
    auto largest = 0.0f;

    for (int k = 0; k <= lookAhead; ++k)
        largest = juce::jmax (largest, peakHistory[(size_t) ((historyIndex - k) & ringMask)]);

    return largest;
}

void KsLimiter::setCeiling (float dB)
{
    const auto newGain = LimiterLaws::ceilingGain (dB);

    // A detector resting on the old ceiling rests on the new one, so a new
    // ceiling never leaves a quiet signal attenuated while it settles.
    if (heldPeak == ceilingGain && envelope == ceilingGain)
    {
        heldPeak = envelope = newGain;
        peakHistory.fill (newGain);
    }

    ceilingDb = dB;
    ceilingGain = newGain;
}

void KsLimiter::setAttack (float seconds)
{
    lookAhead = LimiterLaws::lookAheadSamples (attackDetector.getSampleRate(), seconds);
    attackDetector.setTime (seconds);
}

void KsLimiter::setRelease (float seconds)
{
    releaseDetector.setTime (seconds);
}

void KsLimiter::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    const auto chunkLength = gainSignal.getNumSamples();

    if (chunkLength == 0)
        return;

    for (size_t start = 0; start < block.getNumSamples(); start += chunkLength)
    {
        const auto n = juce::jmin (chunkLength, block.getNumSamples() - start);
        processChunk (block.getSubBlock (start, n), context.isBypassed);
    }
}

void KsLimiter::processChunk (const juce::dsp::AudioBlock<float>& block, bool bypassed) noexcept
{
    // Mono uses channel 0 alone; anything beyond the first two channels (or
    // beyond what the ring was prepared for) is left alone.
    const auto numChannels = juce::jmin (block.getNumChannels(), ring.getNumChannels(), (size_t) 2);
    const auto n = block.getNumSamples();

    if (numChannels == 0 || n == 0)
        return;

    auto* detector = detectorSignal.getChannelPointer (0);
    auto* gain = gainSignal.getChannelPointer (0);
    auto* in0 = block.getChannelPointer (0);
    auto* in1 = numChannels == 2 ? block.getChannelPointer (1) : nullptr;

    auto loudest = 0.0f;

    if (in1 != nullptr)
        for (size_t i = 0; i < n; ++i)
        {
            detector[i] = juce::jmax (std::abs (in0[i]), std::abs (in1[i]));
            loudest = juce::jmax (loudest, detector[i]);
        }
    else
        for (size_t i = 0; i < n; ++i)
        {
            detector[i] = std::abs (in0[i]);
            loudest = juce::jmax (loudest, detector[i]);
        }

    const auto ceiling = ceilingGain;

    // At rest on the ceiling with nothing above it in this chunk, the detector
    // only marks time: every gain is 1.
    const auto atRest = heldPeak == ceiling && envelope == ceiling && loudest <= ceiling;

    if (atRest)
        markTimeAtRest (n);
    else
        followPeaks (detector, gain, n);

    // The ring index moves once per sample frame: every channel is delayed by
    // the same look-ahead. Writing before reading makes a look-ahead of 0 a
    // plain pass-through.
    auto* ring0 = ring.getChannelPointer (0);
    auto* ring1 = in1 != nullptr ? ring.getChannelPointer (1) : nullptr;
    auto w = writeIndex;

    for (size_t i = 0; i < n; ++i)
    {
        const auto r = (w - lookAhead) & ringMask;
        ring0[w] = in0[i];
        in0[i] = ring0[r];

        if (ring1 != nullptr)
        {
            ring1[w] = in1[i];
            in1[i] = ring1[r];
        }

        w = (w + 1) & ringMask;
    }

    writeIndex = w;

    if (! bypassed && ! atRest)
    {
        juce::FloatVectorOperations::multiply (in0, gain, (int) n);

        if (in1 != nullptr)
            juce::FloatVectorOperations::multiply (in1, gain, (int) n);
    }
}

void KsLimiter::markTimeAtRest (size_t n) noexcept
{
    // What the per-sample loop does with peaks that never exceed the resting
    // ceiling: the history fills with the ceiling and the hold counter runs.
    for (size_t i = 0; i < n; ++i)
        peakHistory[(size_t) ((historyIndex + (int) i) & ringMask)] = ceilingGain;

    historyIndex = (historyIndex + (int) n) & ringMask;

    if (lookAhead <= 0)
    {
        holdCounter = 0;
        return;
    }

    // The counter runs up to the look-ahead and restarts from 0; one left past
    // the look-ahead (the look-ahead just shrank) restarts on the first step.
    auto counter = (int64_t) holdCounter;
    auto steps = (int64_t) n;

    if (counter >= lookAhead && steps > 0)
    {
        counter = 0;
        --steps;
    }

    holdCounter = (int) ((counter + steps) % lookAhead);
}

void KsLimiter::followPeaks (const float* detector, float* gain, size_t n) noexcept
{
    const auto attackCoef = attackDetector.getCoefficient();
    const auto releaseCoef = releaseDetector.getCoefficient();
    const auto ceiling = ceilingGain;

    for (size_t i = 0; i < n; ++i)
    {
        const auto peak = juce::jmax (ceiling, detector[i]);

        peakHistory[(size_t) historyIndex] = peak;

        if (peak > heldPeak)
        {
            heldPeak = peak;
            holdCounter = 0;
        }
        else if (++holdCounter >= lookAhead)
        {
            // When the hold runs out, the peak still to come out of the delay
            // line is the largest of the last look-ahead + 1 detector values;
            // taking only the current one would let the gain rise while louder
            // samples are still on their way out.
            heldPeak = largestRecentPeak();
            holdCounter = 0;
        }

        historyIndex = (historyIndex + 1) & ringMask;

        const auto c = heldPeak > envelope ? attackCoef : releaseCoef;
        envelope = heldPeak + c * (envelope - heldPeak);
        gain[i] = envelope;
    }

    // The gain law over the whole chunk, apart from the recursion above so
    // that its division runs four samples at a time.
    for (size_t i = 0; i < n; ++i)
    {
        const auto e = gain[i];
        const auto limited = ceiling / juce::jmax (e, ceiling);
        gain[i] = e == ceiling ? 1.0f : limited;
    }
}
