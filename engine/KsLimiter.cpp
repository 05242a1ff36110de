#include "engine/KsLimiter.h"
#include "engine/StereoMagnitude.h"

#include "engine/KsFastMath.h"
#include "engine/LimiterLaws.h"

#include <algorithm>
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

float KsLimiter::largestRecentPeak (int newest) const noexcept
{
    // The last look-ahead + 1 entries up to `newest`, in at most two runs
    // where they wrap around the end of the history.
    const auto oldest = (newest - lookAhead) & ringMask;
    const auto* h = peakHistory.data();

    if (oldest <= newest)
        return largestOf (h + oldest, (size_t) (newest - oldest + 1));

    return juce::jmax (largestOf (h + oldest, (size_t) (ringMask + 1 - oldest)),
                       largestOf (h, (size_t) newest + 1));
}

float KsLimiter::largestOf (const float* values, size_t n) noexcept
{
    // Every entry is at least the ceiling, never negative and never NaN, so the
    // framework's vector maximum gives the same value as a plain scan.
    return juce::FloatVectorOperations::findMaximum (values, (int) n);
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

    const auto loudest = fillDetector (in0, in1, detector, n);

    const auto ceiling = ceilingGain;

    // At rest on the ceiling with nothing above it in this chunk, the detector
    // only marks time: every gain is 1.
    const auto atRest = heldPeak == ceiling && envelope == ceiling && loudest <= ceiling;

    if (atRest)
        markTimeAtRest (n);
    else
        followPeaks (detector, gain, n);

    delayThroughRing (in0, in1, bypassed || atRest ? nullptr : gain, n);
}

float KsLimiter::fillDetector (const float* in0, const float* in1, float* detector, size_t n) noexcept
{
    // Channel 0 alone for mono.
    return StereoMagnitude::fill (in0, in1 != nullptr ? in1 : in0, detector, n);
}

void KsLimiter::markTimeAtRest (size_t n) noexcept
{
    // What the per-sample loop does with peaks that never exceed the resting
    // ceiling: the history fills with the ceiling and the hold counter runs.
    const auto size = (size_t) ringMask + 1;
    const auto first = juce::jmin (n, size - (size_t) historyIndex);
    std::fill (peakHistory.begin() + historyIndex, peakHistory.begin() + historyIndex + (int) first, ceilingGain);
    std::fill (peakHistory.begin(), peakHistory.begin() + (int) juce::jmin (n - first, size), ceilingGain);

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

void KsLimiter::delayThroughRing (float* in0, float* in1, const float* gain, size_t n) noexcept
{
    // The ring index moves once per sample frame: every channel is delayed by
    // the same look-ahead. Per sample the input is written before the delayed
    // sample is read, so a look-ahead of 0 is a plain pass-through. Runs that
    // wrap neither index go as two passes (all writes, then all reads); a run
    // no longer than the ring minus the look-ahead overwrites no entry before
    // it is read, so the passes give what the per-sample order gives. The
    // reads take the gain on the way out, when there is one.
    const auto size = ringMask + 1;
    auto* ring0 = ring.getChannelPointer (0);
    auto* ring1 = in1 != nullptr ? ring.getChannelPointer (1) : nullptr;
    auto w = writeIndex;

    const auto readOut = [] (const float* from, float* to, const float* g, size_t count)
    {
        if (g == nullptr)
            std::copy (from, from + count, to);
        else
            for (size_t i = 0; i < count; ++i)
                to[i] = from[i] * g[i];
    };

    for (size_t done = 0; done < n;)
    {
        const auto r = (w - lookAhead) & ringMask;
        const auto run = (size_t) juce::jmin ((int) juce::jmin (n - done, (size_t) size),
                                              size - w, size - r, size - lookAhead);
        const auto* g = gain != nullptr ? gain + done : nullptr;

        std::copy (in0 + done, in0 + done + run, ring0 + w);
        readOut (ring0 + r, in0 + done, g, run);

        if (ring1 != nullptr)
        {
            std::copy (in1 + done, in1 + done + run, ring1 + w);
            readOut (ring1 + r, in1 + done, g, run);
        }

        w = (w + (int) run) & ringMask;
        done += run;
    }

    writeIndex = w;
}

void KsLimiter::followPeaks (const float* detector, float* gain, size_t n) noexcept
{
    const auto attackCoef = attackDetector.getCoefficient();
    const auto releaseCoef = releaseDetector.getCoefficient();
    const auto ceiling = ceilingGain;
    const auto look = lookAhead;

    // The state in locals: the stores to the gain signal could otherwise
    // alias the members and force them through memory every sample.
    auto held = heldPeak;
    auto env = envelope;
    auto counter = holdCounter;
    auto index = historyIndex;

    for (size_t i = 0; i < n; ++i)
    {
        const auto peak = juce::jmax (ceiling, detector[i]);

        peakHistory[(size_t) index] = peak;

        if (peak > held)
        {
            held = peak;
            counter = 0;
        }
        else if (++counter >= look)
        {
            // When the hold runs out, the peak still to come out of the delay
            // line is the largest of the last look-ahead + 1 detector values;
            // taking only the current one would let the gain rise while louder
            // samples are still on their way out.
            held = largestRecentPeak (index);
            counter = 0;
        }

        index = (index + 1) & ringMask;

        const auto c = held > env ? attackCoef : releaseCoef;
        env = held + c * (env - held);
        gain[i] = env;
    }

    heldPeak = held;
    envelope = env;
    holdCounter = counter;
    historyIndex = index;

    // The gain law over the whole chunk, apart from the recursion above so
    // that its division runs four samples at a time (the same correctly
    // rounded quotient as one at a time).
    size_t i = 0;

#if KS_FAST_MATH_SSE
    const auto ceilingV = _mm_set1_ps (ceiling), one = _mm_set1_ps (1.0f);

    for (; i + 4 <= n; i += 4)
    {
        const auto e = _mm_loadu_ps (gain + i);
        const auto limited = _mm_div_ps (ceilingV, _mm_max_ps (ceilingV, e));   // NaN stays NaN, as in jmax
        const auto resting = _mm_cmpeq_ps (e, ceilingV);
        _mm_storeu_ps (gain + i, _mm_or_ps (_mm_and_ps (resting, one), _mm_andnot_ps (resting, limited)));
    }
#endif

    for (; i < n; ++i)
    {
        const auto e = gain[i];
        const auto limited = ceiling / juce::jmax (e, ceiling);
        gain[i] = e == ceiling ? 1.0f : limited;
    }
}
