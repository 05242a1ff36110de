/*
 * Plays a stored curve as a repeating modulation signal. A phase generator runs at a rate taken
 * either from a free value, mapped exponentially onto 0.01..10 Hz, or from a synced value. Each
 * phase sample indexes the curve with linear interpolation. processBlockValues cuts the output
 * into pieces no longer than the phase buffer. For each piece, renderChunk takes any new curve,
 * reloads sync and rate from the parameters, renders phases and reads the table. The current phase
 * is published about every publishInterval samples.
 */
#include "engine/mod/KsMod_MpeEngine.h"

#include <cmath>

namespace
{
    int bufferLength (const juce::dsp::ProcessSpec& spec)
    {
        // Holds the buffer length to 1..2^20 samples, so a zero block size still gives one sample;
        // the cast to int comes after the cap, so it cannot overflow.
        return juce::jmax (1, (int) juce::jmin<juce::uint32> (spec.maximumBlockSize, 1u << 20));
    }
}

KsMod_MpeEngine::KsMod_MpeEngine (MpeParams& params, int index)
    : table ((size_t) MpeParams::tableSize + 1, 0.0f),
      stagingTable ((size_t) MpeParams::tableSize, 0.0f),
      block (&params)
{
    unitIndex = index;
    updateRate();
}

KsMod_MpeEngine::~KsMod_MpeEngine() = default;

float KsMod_MpeEngine::updateRate()
{
    float rate;

    // The synced value is reversed before conversion; the free value maps exponentially: 0 gives
    // 0.01 Hz, 0.5 gives about 0.316 Hz, 1 gives 10 Hz.
    if (phaseGenerator.synced)
        rate = syncRateToHz (1.0f - syncRateValue, phaseGenerator.bpm);
    else
        rate = std::exp (std::log (0.01f) + (std::log (10.0f) - std::log (0.01f)) * freeRateValue);

    phaseGenerator.setRateImmediately (rate);
    return rate;
}

void KsMod_MpeEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    phaseGenerator.prepare (spec);
    phaseGenerator.phase = 0.0f;
    phaseBuffer.setSize (2, bufferLength (spec));
    phaseBuffer.clear();
    updateRate();
}

void KsMod_MpeEngine::setBpm (float newBpm)
{
    // A tempo of zero or below falls back to 120 BPM; a positive tempo is floored at 10, so 5
    // becomes 10.
    const float tempo = newBpm > 0.0f ? juce::jmax (newBpm, 10.0f) : 120.0f;
    bpm = tempo;
    phaseGenerator.setBpm (tempo);

    // The free rate does not depend on tempo, so only synced mode needs a new rate.
    if (phaseGenerator.synced)
        updateRate();
}

void KsMod_MpeEngine::rebuildTables()
{
    // Sizes are fixed at construction; only the guard point and scale are renewed.
    table[(size_t) MpeParams::tableSize] = table[(size_t) MpeParams::tableSize - 1];
    tableScale = 1023.0f;
    updateRate();
}

void KsMod_MpeEngine::syncPhaseToPosition (float ppqPosition)
{
    if (phaseGenerator.synced)
        phaseGenerator.syncToPosition (ppqPosition);
}

void KsMod_MpeEngine::processBlockValues (juce::dsp::AudioBlock<float>& out,
                                          const juce::dsp::AudioBlock<float>&,
                                          const juce::dsp::AudioBlock<float>&,
                                          float ppqPosition, bool isPlaying,
                                          int, bool, int numSamples)
{
    // n is the smaller of the requested count and the block length; an empty or channel-less block
    // returns with nothing written.
    const int n = juce::jmin (numSamples, (int) out.getNumSamples());

    if (n <= 0 || out.getNumChannels() == 0)
        return;

    const int pieceLength = phaseBuffer.getNumSamples();
    float* dest = out.getChannelPointer (0);

    for (int start = 0; start < n; start += pieceLength)
    {
        const int len = juce::jmin (pieceLength, n - start);
        // Each piece starts later on the timeline by its offset in beats; only channel 0 is
        // written.
        renderChunk (dest + start, ppqPosition + (float) start / phaseGenerator.samplesPerBeat, isPlaying, len);
    }
}

void KsMod_MpeEngine::renderChunk (float* out, float ppqPosition, bool isPlaying, int n)
{
    auto& params = *block;

    // Takes a new curve only when the writer is not holding it; the copy goes into
    // storage sized at construction, so nothing is allocated here.
    if (params.takeEngineTable (stagingTable.data()))
    {
        std::copy (stagingTable.begin(), stagingTable.end(), table.begin());
        // The extra entry past the curve repeats its last point each time a new curve arrives.
        table[(size_t) MpeParams::tableSize] = table[(size_t) MpeParams::tableSize - 1];
    }

    phaseGenerator.synced = params.sync.load();

    if (phaseGenerator.synced)
        syncRateValue = params.syncRate.load() / 27.0f;
    else
        freeRateValue = params.freeRate.load();

    updateRate();

    // While the transport plays in synced mode, the phase is snapped to the host position at every
    // chunk.
    if (isPlaying && phaseGenerator.synced)
        phaseGenerator.syncToPosition (ppqPosition);

    juce::dsp::AudioBlock<float> phases (phaseBuffer.getArrayOfWritePointers(), 2, (size_t) n);
    phaseGenerator.process (phases, n);

    const float* p = phaseBuffer.getReadPointer (0);

    for (int i = 0; i < n; ++i)
    {
        // With phase 0.5: d = 511.5 and k = 511, so the output is halfway between entries 511 and
        // 512. Capping k at tableSize - 2 keeps k + 1 inside the curve; phase 1.0 gives k = 1022
        // with fraction 1, which reads the last point.
        const float d = p[i] * tableScale;
        const int k = juce::jlimit (0, MpeParams::tableSize - 2, (int) d);
        out[i] = table[(size_t) k] + (table[(size_t) k + 1] - table[(size_t) k]) * (d - (float) k);
    }

    // The tiny random term keeps successive published values from being exactly equal to the bare
    // phase.
    publishCountdown -= n;

    if (publishCountdown <= 0)
    {
        params.displayValue = (double) phaseGenerator.phase + (double) random.nextFloat() * 0.00001;
        publishCountdown = publishInterval;
    }
}
