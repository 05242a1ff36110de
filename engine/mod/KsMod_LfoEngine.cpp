/*
 * Renders the LFO control signal and its jitter. processBlockValues splits a block into pieces
 * that fit the phase buffer. renderChunk advances the phase generator and reads the selected wave
 * table at that phase. It then applies invert, square, saturation, jitter, smoothing, width and
 * offset, and clips the result to 0..1. JitterGenerator adds random steps ramped by its own phase,
 * and prepare must run before rendering so the buffers exist.
 */
#include "engine/mod/KsMod_LfoEngine.h"

#include <cmath>

namespace
{
    // The shape type handed to the shape factory for each wave index, in order.
    constexpr int lfoShapeTypes[KsMod_LfoEngine::numWaves] = { 0, 2, 6, 7, 12, 15, 19, 20 };

    // The engines' buffers are sized from the maximum block size; at least one
    // sample so that rendering in pieces always advances.
    int bufferLength (const juce::dsp::ProcessSpec& spec)
    {
        return juce::jmax (1, (int) juce::jmin<juce::uint32> (spec.maximumBlockSize, 1u << 20));
    }

    float freeRateHz (float value, float maxHz)
    {
        // Log-linear from 0.01 Hz at 0 to maxHz at 1; with 20 Hz, 0.5 gives about 0.45 Hz.
        return std::exp (std::log (0.01f) + (std::log (maxHz) - std::log (0.01f)) * value);
    }
}

//==============================================================================
void JitterGenerator::prepare (const juce::dsp::ProcessSpec& spec)
{
    phaseBuffer.setSize (1, bufferLength (spec));
    phaseBuffer.clear();
    generator.prepare (spec);
    random.setSeedRandomly();
}

void JitterGenerator::setAmount (float amount) noexcept
{
    // The rate grows as amount^2.5 up to 100 Hz, and depth is 1/150 of the rate. Amount 0.5 gives
    // about 17.7 Hz and depth 0.118. The floor keeps the rate positive at 0.
    const float rate = juce::jmax (100.0f * std::pow (amount, 2.5f), 0.0001f);
    generator.setRateTarget (rate);
    depth = rate * 0.0066666f;
}

void JitterGenerator::process (juce::dsp::AudioBlock<float>& block, int n)
{
    n = juce::jmin (n, (int) block.getNumSamples(), phaseBuffer.getNumSamples());

    if (n <= 0 || block.getNumChannels() == 0)
        return;

    juce::dsp::AudioBlock<float> phases (phaseBuffer);
    const bool wrapped = generator.process (phases, n);

    // A wrap, either reported or seen as the phase falling since the last call, draws a new target
    // in -1..1. The old target becomes the start of the next ramp.
    if (lastPhase > generator.phase || wrapped)
    {
        previousValue = nextValue;
        nextValue = (random.nextFloat() - 0.5f) * 2.0f;
    }

    const float* p = phaseBuffer.getReadPointer (0);
    float* dest = block.getChannelPointer (0);

    for (int i = 0; i < n; ++i)
    {
        // Linear ramp from the previous to the next target, driven by the phase.
        float v = previousValue + (nextValue - previousValue) * p[i];

        if (std::isnan (v))
            v = 0.0f;

        // Adds to channel 0's contents, so the caller clears it first.
        dest[i] += v;
    }

    for (size_t c = 0; c < block.getNumChannels(); ++c)
        juce::FloatVectorOperations::multiply (block.getChannelPointer (c), depth, n);

    lastPhase = generator.phase;
}

//==============================================================================
KsMod_LfoEngine::KsMod_LfoEngine (LfoParams& params, int index)
    : block (&params)
{
    unitIndex = index;
    fillOwnIds ({ "_lfo_wave", "_lfo_rate", "_lfo_sync", "_lfo_ph", "_lfo_inv",
                  "_lfo_offst", "_lfo_jit", "_lfo_squ", "_lfo_sat" });
    jitter.random.setSeedRandomly();
    rebuildTables();
}

KsMod_LfoEngine::~KsMod_LfoEngine() = default;

void KsMod_LfoEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const int length = bufferLength (spec);

    phaseBuffer.setSize (2, length);
    jitterBuffer.setSize (1, length);
    jitter.prepare (spec);
    phaseGenerator.prepare (spec);
    smoother.sampleRate = (float) spec.sampleRate;
    updateRate();

    phaseGenerator.phase = 0.0f;
    jitterBuffer.clear();
}

void KsMod_LfoEngine::reset()
{
    phaseGenerator.phase = 0.0f;
    jitterBuffer.clear();
}

void KsMod_LfoEngine::rebuildTables()
{
    for (int i = 0; i < numWaves; ++i)
        fillShapeTable (waveTables[i], lfoShapeTypes[i]);

    saturationFunction = &juce::dsp::FastMathApproximations::tanh<float>;
}

void KsMod_LfoEngine::setParameterById (const juce::String& id, float value)
{
    // Cases are indices into ownIds in constructor order: 1 rate, 2 sync, 3 phase, 6 jitter. Other
    // ids do nothing.
    switch (ownIds.indexOf (id))
    {
        case 3:   // phase offset
        {
            const float offset = juce::jlimit (0.0f, 0.9999f, value);

            if (offset != phaseGenerator.phaseOffset)
                phaseGenerator.phaseOffset = offset;
            break;
        }
        case 1:   // rate
        case 2:   // sync
            // Both cases re-read rate and sync from LfoParams; value is not used.
            updateRate();
            break;
        case 6:   // jitter
            jitter.setAmount (value);
            break;
        default:
            break;
    }
}

void KsMod_LfoEngine::syncPhaseToPosition (float ppqPosition)
{
    if (phaseGenerator.synced)
        phaseGenerator.syncToPosition (ppqPosition);
}

void KsMod_LfoEngine::setBpm (float newBpm)
{
    // Tempo is floored at 10 BPM before it reaches the phase generator.
    const float tempo = juce::jmax (10.0f, newBpm);
    bpm = tempo;
    phaseGenerator.setBpm (tempo);
}

void KsMod_LfoEngine::updateRate()
{
    phaseGenerator.synced = block->sync.load();
    const float value = block->rate.load();

    // The synced rate comes from syncRateToHz at the generator's tempo, scaled by 1.0001; the free
    // rate spans 0.01 to 20 Hz.
    const float rate = phaseGenerator.synced ? syncRateToHz (value, phaseGenerator.bpm) * 1.0001f
                                             : freeRateHz (value, 20.0f);
    phaseGenerator.setRateImmediately (rate);
}

void KsMod_LfoEngine::processBlockValues (juce::dsp::AudioBlock<float>& out,
                                          const juce::dsp::AudioBlock<float>&,
                                          const juce::dsp::AudioBlock<float>&,
                                          float ppqPosition, bool isPlaying,
                                          int, bool, int numSamples)
{
    const int n = juce::jmin (numSamples, (int) out.getNumSamples());

    if (n <= 0 || out.getNumChannels() == 0)
        return;

    // A block longer than the prepared maximum is rendered in pieces that fit the
    // buffers; each later piece locks to the position where it starts.
    const int pieceLength = phaseBuffer.getNumSamples();

    for (int start = 0; start < n; start += pieceLength)
    {
        const int len = juce::jmin (pieceLength, n - start);
        auto piece = out.getSubBlock ((size_t) start, (size_t) len);
        // Each piece's position moves on by start / samplesPerBeat beats.
        renderChunk (piece, ppqPosition + (float) start / phaseGenerator.samplesPerBeat, isPlaying, len);
    }
}

void KsMod_LfoEngine::renderChunk (juce::dsp::AudioBlock<float>& out, float ppqPosition, bool isPlaying, int n)
{
    auto& params = *block;
    float* dest = out.getChannelPointer (0);

    // Locks to the host position only while playing, with sync set in the parameters and active in
    // the generator.
    if (isPlaying && params.sync.load() && phaseGenerator.synced)
        phaseGenerator.syncToPosition (ppqPosition);

    const float p = params.phase.load();

    if (p != phaseGenerator.phaseOffset)
        phaseGenerator.phaseOffset = p < 0.0f ? 0.0f : juce::jmin (0.9999f, p);

    // A two-channel view of phaseBuffer's first n samples; channel 0 later feeds the wave table.
    juce::dsp::AudioBlock<float> phases (phaseBuffer.getArrayOfWritePointers(), 2, (size_t) n);
    phaseGenerator.process (phases, n);

    // The rate is re-read after this piece's phase is generated, so a change takes effect from the
    // next piece.
    updateRate();
    params.changed.store (false);

    // Only waves 0..7 exist; anything else plays wave 0.
    int wave = params.wave.load();
    if (wave < 0 || wave >= numWaves)
        wave = 0;

    // processUnchecked does no range check, so phases must stay inside the table's 0..1 range.
    waveTables[wave].processUnchecked (phaseBuffer.getReadPointer (0), dest, (size_t) n);

    if (params.invert.load())
    {
        juce::FloatVectorOperations::negate (dest, dest, n);
        juce::FloatVectorOperations::add (dest, 1.0f, n);
    }

    if (params.square.load())
        juce::FloatVectorOperations::multiply (dest, dest, n);

    if (params.saturate.load())
    {
        // Doubled, then passed through the fast tanh: 0.5 becomes about 0.76, and 1 about 0.96.
        juce::FloatVectorOperations::multiply (dest, 2.0f, n);
        juce::dsp::WaveShaper<float, float (*) (float)> shaper { saturationFunction };
        auto channel0 = out.getSingleChannelBlock (0).getSubBlock (0, (size_t) n);
        shaper.process (juce::dsp::ProcessContextReplacing<float> (channel0));
    }

    const float jitterAmount = params.jitter.load();

    if (jitterAmount > 0.0f)
    {
        // Each block's jitter starts from silence, so its size is the depth alone
        // rather than a decaying sum of the blocks before it.
        jitterBuffer.clear (0, 0, n);
        jitter.setAmount (jitterAmount);
        juce::dsp::AudioBlock<float> jitterBlock (jitterBuffer.getArrayOfWritePointers(), 1, (size_t) n);
        jitter.process (jitterBlock, n);
        juce::FloatVectorOperations::add (dest, jitterBuffer.getReadPointer (0), n);
    }

    smoother.processWithAmount (out, params.smooth.load(), n);

    const float w = params.width.load();

    // Width scales about 0.5: w = 0.5 maps 0..1 to 0.25..0.75.
    if (w != 1.0f)
    {
        juce::FloatVectorOperations::multiply (dest, w, n);
        juce::FloatVectorOperations::add (dest, (1.0f - w) * 0.5f, n);
    }

    const float o = params.offset.load();

    if (o != 0.0f)
        juce::FloatVectorOperations::add (dest, o, n);

    // The final clip holds the output in 0..1 whatever jitter, width and offset added.
    juce::FloatVectorOperations::clip (dest, dest, 0.0f, 1.0f, n);

    params.displayValue = (double) phaseGenerator.phase;
}
