/*
 * Two phase ramp generators are defined here: PhaseGenerator writes float phases into up to two
 * channels of an AudioBlock, and PhaseGeneratorD writes double-precision phases into a float array
 * or its own buffer. Each keeps its rate in a SmoothedValue. prepare() must run first, because it
 * sets the sample rate, the 10 ms ramp length, the scratch buffer size and the beat length. After
 * that, setRateTarget and setBpm may arrive at any time. process() advances the stored phase, and
 * syncToPosition overwrites it from a host position using the current target rate and tempo.
 */
#include "engine/mod/PhaseGenerator.h"

#include <cmath>

namespace
{
    int bufferLengthFor (const juce::dsp::ProcessSpec& spec)
    {
        // The block size is capped at 1 << 20 before the cast so a huge uint32 cannot turn
        // negative as an int. It is then clamped to 16..4096.
        return juce::jlimit (16, 4096, (int) juce::jmin<juce::uint32> (spec.maximumBlockSize, 1u << 20));
    }

    float wrapOne (float p) noexcept
    {
        // fmod keeps the sign, so a negative or NaN input falls to 0 rather than wrapping: -0.25
        // gives 0, not 0.75.
        p = std::fmod (p, 1.0f);
        return (p >= 0.0f && p < 1.0f) ? p : 0.0f;
    }

    double wrapOneD (double p) noexcept
    {
        p = std::fmod (p, 1.0);
        return (p >= 0.0 && p < 1.0) ? p : 0.0;
    }
}

PhaseGenerator::PhaseGenerator()
    : buffer (16, 0.0f)
{
    rateSmoother.setCurrentAndTargetValue (0.1f);
}

void PhaseGenerator::prepare (const juce::dsp::ProcessSpec& spec)
{
    // The sample rate never goes below 1000, which keeps inverseSampleRate and the ramp length
    // finite for a zero or missing rate.
    sampleRate = juce::jmax (1000.0f, (float) spec.sampleRate);
    inverseSampleRate = 1.0f / sampleRate;
    // The rate ramps over 10 ms, so 480 samples at 48 kHz.
    rateSmoother.reset ((int) std::floor (sampleRate * 0.01f));
    buffer.assign ((size_t) bufferLengthFor (spec), 0.0f);
    phase = 0.0f;
    // At 48 kHz and 120 bpm this is 48000 * 60 / 120 = 24000 samples per beat.
    samplesPerBeat = sampleRate * 60.0f / bpm;
}

float PhaseGenerator::offsetPhase (float p) const noexcept
{
    // The offset shifts only the written values; the stored phase keeps running unshifted.
    return phaseOffset != 0.0f ? wrapOne (p + phaseOffset) : p;
}

bool PhaseGenerator::process (juce::dsp::AudioBlock<float>& out, int numSamples)
{
    const int n = juce::jmin (numSamples, (int) out.getNumSamples());

    if (n <= 0 || out.getNumChannels() == 0)
        return false;

    const float entryPhase = phase;
    bool wrapped = false;
    float* ch0 = out.getChannelPointer (0);
    float* ch1 = out.getNumChannels() > 1 ? out.getChannelPointer (1) : nullptr;

    // While the rate ramps, each sample takes its own increment from the smoother. Otherwise the
    // steady branch uses one increment for the whole block.
    if (rateSmoother.isSmoothing())
    {
        // The ramping phases pass through the buffer in pieces no longer than it.
        const int pieceLength = (int) buffer.size();

        for (int done = 0; done < n;)
        {
            const int len = juce::jmin (pieceLength, n - done);

            for (int i = 0; i < len; ++i)
            {
                buffer[(size_t) i] = offsetPhase (phase);
                const float next = phase + rateSmoother.getNextValue() * inverseSampleRate;
                // Any step that reaches 1 marks the block as wrapped, even if a later sample wraps
                // again.
                wrapped = wrapped || next >= 1.0f;
                phase = wrapOne (next);
            }

            std::copy (buffer.begin(), buffer.begin() + len, ch0 + done);

            if (ch1 != nullptr)
                std::copy (buffer.begin(), buffer.begin() + len, ch1 + done);

            done += len;
        }
    }
    else
    {
        const float inc = rateSmoother.getTargetValue() * inverseSampleRate;
        float running = phase;

        for (int i = 0; i < n; ++i)
        {
            ch0[i] = offsetPhase (running);
            running = wrapOne (running + inc);
        }

        if (ch1 != nullptr)
            std::copy (ch0, ch0 + n, ch1);

        // The end phase is computed once from the entry phase rather than from the running sum, so
        // rounding does not pile up per sample.
        phase = wrapOne (entryPhase + (float) n * inc);
        // This sum is taken in double so a block ending just past 1 is not missed by float
        // rounding.
        wrapped = (double) entryPhase + (double) n * (double) inc >= 1.0;
    }

    // A block that covers a whole cycle or more has wrapped even when it ends
    // at a later phase than it started.
    return wrapped || entryPhase > phase;
}

void PhaseGenerator::setBpm (float newBpm) noexcept
{
    bpm = newBpm;
    samplesPerBeat = sampleRate * 60.0f / bpm;
}

void PhaseGenerator::syncToPosition (double ppqPosition) noexcept
{
    // The result is the rate times the seconds elapsed at ppqPosition. For example, 2 Hz at 120
    // bpm and ppq 3 gives 3 beats, which is 1.5 s, which is 3 cycles, so the phase is 0.
    const double cycles = (double) inverseSampleRate * (double) rateSmoother.getTargetValue()
                            * (double) samplesPerBeat * ppqPosition;
    phase = wrapPhaseF (cycles);
}

void PhaseGenerator::setRateImmediately (float hz) noexcept
{
    // The absolute value means a negative rate runs forward at the same speed.
    rateSmoother.setCurrentAndTargetValue (std::isfinite (hz) ? std::abs (hz) : 0.0f);
}

void PhaseGenerator::setRateTarget (float hz) noexcept
{
    const float r = std::isfinite (hz) ? std::abs (hz) : 0.0f;

    // Setting the same target again leaves any ramp already in progress untouched.
    if (r != rateSmoother.getTargetValue())
        rateSmoother.setTargetValue (r);
}

//==============================================================================
PhaseGeneratorD::PhaseGeneratorD()
    : buffer (16, 0.0f)
{
    rateSmoother.setCurrentAndTargetValue (0.1);
}

void PhaseGeneratorD::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = juce::jmax (1000.0, spec.sampleRate);
    inverseSampleRate = 1.0 / sampleRate;
    rateSmoother.reset ((int) std::floor (sampleRate * 0.01));
    buffer.assign ((size_t) bufferLengthFor (spec), 0.0f);
    phase = 0.0;
    samplesPerBeat = sampleRate * 60.0 / bpm;
}

bool PhaseGeneratorD::process (float* dest, int numSamples)
{
    // Even an external dest is limited to the buffer's size, which prepare() set.
    const int n = juce::jmin (numSamples, getCapacity());

    if (n <= 0)
        return false;

    const double entryPhase = phase;
    bool wrapped = false;
    const auto withOffset = [this] (double p) { return phaseOffset != 0.0 ? wrapOneD (p + phaseOffset) : p; };

    if (rateSmoother.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
        {
            dest[i] = (float) withOffset (phase);
            const double next = phase + rateSmoother.getNextValue() * inverseSampleRate;
            wrapped = wrapped || next >= 1.0;
            phase = wrapOneD (next);
        }
    }
    else
    {
        const double inc = rateSmoother.getTargetValue() * inverseSampleRate;
        double running = phase;

        for (int i = 0; i < n; ++i)
        {
            dest[i] = (float) withOffset (running);
            running = wrapOneD (running + inc);
        }

        phase = wrapOneD (entryPhase + (double) n * inc);
        wrapped = entryPhase + (double) n * inc >= 1.0;
    }

    // A phase just below 1 must not round up to 1.0f when written out.
    constexpr float belowOne = 0.99999994f;

    // Clamping after the write, in float, catches doubles that round up to exactly 1.0f when
    // narrowed.
    for (int i = 0; i < n; ++i)
        if (dest[i] > belowOne)
            dest[i] = belowOne;

    return wrapped || entryPhase > phase;
}

void PhaseGeneratorD::setBpm (double newBpm) noexcept
{
    bpm = newBpm;
    samplesPerBeat = sampleRate * 60.0 / bpm;
}

void PhaseGeneratorD::syncToPosition (double ppqPosition) noexcept
{
    // This is the same cycles-since-start formula as the float version, kept in double throughout.
    phase = wrapPhase (ppqPosition * samplesPerBeat * inverseSampleRate * rateSmoother.getTargetValue());
}

void PhaseGeneratorD::setRateTarget (double hz) noexcept
{
    const double r = std::isfinite (hz) ? std::abs (hz) : 0.0;

    if (r != rateSmoother.getTargetValue())
        rateSmoother.setTargetValue (r);
}
