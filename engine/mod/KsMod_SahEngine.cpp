/*
 * Sample and hold built from two phase generators. The source generator either drives one of four
 * wave lookup tables or, in random mode, refills the source buffer with new random values each
 * time its phase wraps. The clock generator decides when the current source sample is captured
 * into heldValue. Each chunk is filled with the old held value, then from the tick sample onward
 * with the new one, and is then slewed by the smoother. Change flags in SahParams are consumed at
 * the start of each chunk, and two output samples are published for display.
 */
#include "engine/mod/KsMod_SahEngine.h"

#include <cmath>

namespace
{
    // Maps each of the four source wave indices to the shape code that fillShapeTable builds.
    constexpr int sahShapeTypes[KsMod_SahEngine::numWaves] = { 0, 2, 6, 9 };

    int bufferLength (const juce::dsp::ProcessSpec& spec)
    {
        return juce::jmax (1, (int) juce::jmin<juce::uint32> (spec.maximumBlockSize, 1u << 20));
    }

    float freeRateHz (float value, float maxHz)
    {
        // Exponential from 0.01 Hz at value 0 to maxHz at value 1; with maxHz 300, a value of 0.5
        // gives about 1.73 Hz.
        return std::exp (std::log (0.01f) + (std::log (maxHz) - std::log (0.01f)) * value);
    }
}

KsMod_SahEngine::KsMod_SahEngine (SahParams& params, int index)
    : block (&params)
{
    unitIndex = index;
    // The order of the ids fixes the indices that setParameterById switches on, from 0 (wave)
    // through 6 (smoothing).
    fillOwnIds ({ "_sah_srcwave", "_sah_srcrate", "_sah_srcsync", "_sah_srcph",
                  "_sah_dstrate", "_sah_dstsync", "_sah_smth" });
    sourceBuffer.clear();
    rebuildTables();
}

KsMod_SahEngine::~KsMod_SahEngine() = default;

void KsMod_SahEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // The engine writes a single modulation channel, so the generators are prepared as mono.
    spec.numChannels = 1;

    const int length = bufferLength (spec);
    sourcePhaseBuffer.setSize (1, length);
    clockPhaseBuffer.setSize (1, length);
    sourceBuffer.setSize (1, length);
    sourceBuffer.clear();

    sourceGenerator.prepare (spec);
    clockGenerator.prepare (spec);

    sourceGenerator.phase = 0.0f;
    clockGenerator.phase = 0.0f;
    // Starting the last source phase at 1 makes the first rendered source phase count as a wrap,
    // so random mode fills the source on its first chunk.
    lastSourcePhase = 1.0f;
    smoother.sampleRate = (float) spec.sampleRate;
}

void KsMod_SahEngine::reset()
{
    lastSourcePhase = 1.0f;
    sourceGenerator.phase = 0.0f;
    clockGenerator.phase = 0.0f;
}

void KsMod_SahEngine::rebuildTables()
{
    for (int i = 0; i < numWaves; ++i)
        fillShapeTable (sourceTables[i], sahShapeTypes[i]);
}

void KsMod_SahEngine::setParameterById (const juce::String& id, float value)
{
    switch (ownIds.indexOf (id))
    {
        case 3:   // source phase
        {
            // The offset is held below one cycle.
            const float offset = juce::jlimit (0.0f, 0.9999f, value);

            if (offset != sourceGenerator.phaseOffset)
                sourceGenerator.phaseOffset = offset;
            break;
        }
        case 1:   // source rate
            // The rate itself is reread from the parameters, and it glides through setRateTarget
            // instead of jumping.
            updateSourceRate();
            break;
        case 2:   // source sync
            sourceGenerator.synced = value > 0.0f;
            updateSourceRate();
            break;
        // A clock change rereads both sync flags and both rates and sets them at once.
        case 4:   // clock rate
        case 5:   // clock sync
            updateRates();
            break;
        default:
            break;
    }
}

void KsMod_SahEngine::syncPhaseToPosition (float ppqPosition)
{
    if (sourceGenerator.synced)
        sourceGenerator.syncToPosition (ppqPosition);

    if (clockGenerator.synced)
        clockGenerator.syncToPosition (ppqPosition);
}

void KsMod_SahEngine::setBpm (float newBpm)
{
    // The tempo is floored at 10 BPM, so zero or a negative tempo also becomes 10.
    const float tempo = juce::jmax (10.0f, newBpm);
    bpm = tempo;
    sourceGenerator.setBpm (tempo);
    clockGenerator.setBpm (tempo);
}

float KsMod_SahEngine::sourceRateHz (float value, float tempo, bool synced)
{
    return synced ? syncRateToHz (value, tempo)
                  : freeRateHz (value, 20.0f);
}

void KsMod_SahEngine::updateRates()
{
    auto& params = *block;
    sourceGenerator.synced = params.sourceSync.load();
    clockGenerator.synced = params.clockSync.load();

    // Both rates use the clock generator's tempo.
    const float tempo = clockGenerator.bpm;
    float sourceRate = sourceRateHz (params.sourceRate.load(), tempo, sourceGenerator.synced);

    if (sourceGenerator.synced)
        sourceRate *= 1.0001f;

    const float clockValue = params.clockRate.load();
    // Free clock rates reach 300 Hz; a synced clock, like a synced source, runs 0.01% faster than
    // its nominal rate.
    const float clockRate = clockGenerator.synced ? syncRateToHz (clockValue, tempo) * 1.0001f
                                                  : freeRateHz (clockValue, 300.0f);

    sourceGenerator.setRateImmediately (sourceRate);
    clockGenerator.setRateImmediately (clockRate);
}

void KsMod_SahEngine::updateSourceRate()
{
    sourceGenerator.setRateTarget (sourceRateHz (block->sourceRate.load(), sourceGenerator.bpm,
                                                 sourceGenerator.synced));
}

void KsMod_SahEngine::processBlockValues (juce::dsp::AudioBlock<float>& out,
                                          const juce::dsp::AudioBlock<float>&,
                                          const juce::dsp::AudioBlock<float>&,
                                          float ppqPosition, bool isPlaying,
                                          int, bool, int numSamples)
{
    const int n = juce::jmin (numSamples, (int) out.getNumSamples());

    if (n <= 0 || out.getNumChannels() == 0)
        return;

    const int pieceLength = sourceBuffer.getNumSamples();

    for (int start = 0; start < n; start += pieceLength)
    {
        const int len = juce::jmin (pieceLength, n - start);
        auto piece = out.getSubBlock ((size_t) start, (size_t) len);
        renderChunk (piece, ppqPosition + (float) start / clockGenerator.samplesPerBeat, isPlaying, len);
    }
}

void KsMod_SahEngine::renderChunk (juce::dsp::AudioBlock<float>& out, float ppqPosition, bool isPlaying, int n)
{
    auto& params = *block;
    float* dest = out.getChannelPointer (0);

    // While the transport plays, each synced generator is snapped to the host position at every
    // chunk.
    if (isPlaying)
        syncPhaseToPosition (ppqPosition);

    // exchange(false) clears each flag as it reads it, so every change is acted on once.
    if (params.sourceChanged.exchange (false))
        updateSourceRate();

    if (params.clockChanged.exchange (false))
        updateRates();

    const int wave = params.sourceWave.load();
    float* source = sourceBuffer.getWritePointer (0);
    juce::dsp::AudioBlock<float> sourcePhases (sourcePhaseBuffer.getArrayOfWritePointers(), 1, (size_t) n);

    if (wave >= 0 && wave < numWaves)
    {
        const float p = params.sourcePhase.load();

        if (p != sourceGenerator.phaseOffset)
            sourceGenerator.phaseOffset = p < 0.0f ? 0.0f : juce::jmin (0.9999f, p);

        sourceGenerator.process (sourcePhases, n);
        // processUnchecked does no range checks on the phases it is given.
        sourceTables[wave].processUnchecked (sourcePhaseBuffer.getReadPointer (0), source, (size_t) n);
    }
    else if (wave == randomWave)
    {
        if (sourceGenerator.phaseOffset != 0.0f)
            sourceGenerator.phaseOffset = 0.0f;

        const bool sourceWrapped = sourceGenerator.process (sourcePhases, n);

        // Also a source that ran a whole cycle within the block has wrapped.
        if (lastSourcePhase > sourceGenerator.phase || sourceWrapped)
        {
            // The whole chunk gets fresh values, and the clock picks one of them as the held
            // sample.
            random.setSeedRandomly();

            for (int i = 0; i < n; ++i)
                source[i] = random.nextFloat();
        }

        lastSourcePhase = sourceGenerator.phase;
    }
    // Other waves leave the source as it was.

    juce::dsp::AudioBlock<float> clockPhases (clockPhaseBuffer.getArrayOfWritePointers(), 1, (size_t) n);
    const bool clockWrapped = clockGenerator.process (clockPhases, n);

    // Until a tick occurs, the chunk carries the previous held value, floored at 0.
    juce::FloatVectorOperations::fill (dest, juce::jmax (heldValue, 0.0f), n);

    // A clock faster than the block still ticks once in it; comparing the phases
    // alone would miss every block whose last tick leaves it above its start.
    if (lastClockPhase > clockGenerator.phase || clockWrapped)
    {
        // Samples since the wrap: the tick falls at sample n - elapsed.
        const float increment = clockGenerator.getRateTarget() * clockGenerator.inverseSampleRate;
        // Example: a 300 Hz clock at 48 kHz advances 0.00625 per sample; a fractional phase of
        // 0.05 gives elapsed = 8, so in a 64-sample chunk the tick lands at sample 56. An elapsed
        // count of n or more puts the tick at sample 0.
        const float fraction = clockGenerator.phase - std::floor (clockGenerator.phase);
        const double elapsed = increment > 0.0f ? (double) fraction / (double) increment : 0.0;
        const int e = (int) juce::jlimit (0.0, (double) n, elapsed);
        const int k = juce::jlimit (0, n - 1, n - e);

        // Outside a source wrap in random mode, the source buffer still holds the values from an
        // earlier chunk.
        heldValue = source[k];
        juce::FloatVectorOperations::fill (dest + k, heldValue, n - k);
    }

    lastClockPhase = clockGenerator.phase;

    smoother.processWithAmount (out, params.smooth.load(), n);

    // Publishes two samples 256 apart, each taken modulo n, and moves on by the step; with n =
    // 300, one chunk reads samples 0 and 256, and the next reads 212 and 168.
    const int k1 = publishIndex % n;
    const int k2 = (k1 + publishStep) % n;
    params.displayValue1.store (dest[k1]);
    params.displayValue2.store (dest[k2]);
    publishIndex = k2 + publishStep;
}
