/*
 * A sixteen-step sequencer LFO. A synced cycle generator runs at one sixteenth of the step rate,
 * so one cycle spans sixteen steps. Swing can warp that phase through SwingCurve, and the current
 * step is read from the warped phase. Each step plays its own shape, scaled by its level and gated
 * by its on flag. The shape is read from a free step generator whose phase restarts at every step
 * change and whose rate is the base rate or a per-step modifier. Start, size and a wrap counter
 * choose which slot plays.
 */
#include "engine/mod/KsMod_StepLfoEngine.h"

#include <cmath>

namespace
{
    constexpr int stepShapeTypes[KsMod_StepLfoEngine::numShapes] = { 0, 1, 2, 3, 6, 9, 7, 10, 12, 13, 15, 14, 17 };

    // Steps per bar and multiplier; 0.67 (not 2/3) makes a dotted length.
    constexpr KsMod_StepLfoEngine::NoteEntry speedEntries[KsMod_StepLfoEngine::numSpeeds] =
    {
        { 32, 1 }, { 16, 1.5 }, { 32, 0.67 }, { 16, 1 }, { 8, 1.5 }, { 16, 0.67 }, { 8, 1 }, { 4, 1.5 },
        { 8, 0.67 }, { 4, 1 }, { 2, 1.5 }, { 4, 0.67 }, { 2, 1 }, { 1, 1.5 }, { 2, 0.67 }, { 1, 1 },
        { 0.5, 1.5 }, { 1, 0.67 }, { 0.5, 1 }, { 0.25, 1.5 }, { 0.5, 0.67 }, { 0.25, 1 }, { 0.125, 1 },
        { 0.0625, 1 }, { 0.03125, 1 }
    };

    // Modifier value m reads entry m - 1; 0 means no modifier.
    constexpr KsMod_StepLfoEngine::NoteEntry modifierEntries[KsMod_StepLfoEngine::numSpeeds] =
    {
        { 64, 1 }, { 32, 1.5 }, { 64, 0.67 }, { 32, 1 }, { 16, 1.5 }, { 32, 0.67 }, { 16, 1 }, { 8, 1.5 },
        { 16, 0.67 }, { 8, 1 }, { 4, 1.5 }, { 8, 0.67 }, { 4, 1 }, { 2, 1.5 }, { 4, 0.67 }, { 2, 1 },
        { 1, 1.5 }, { 2, 0.67 }, { 1, 1 }, { 0.5, 1.5 }, { 1, 0.67 }, { 0.5, 1 }, { 0.25, 1.5 },
        { 0.5, 0.67 }, { 0.25, 1 }
    };

    // The largest float below 1, so a swung phase never reaches step 16.
    constexpr float belowOne = 0.99999994f;

    int stepOf (float phase) noexcept
    {
        // Example: phase 0.0626 gives 1.0016, which is step 1; the factor maps phases just below 1
        // to step 15, and the result is held to 0..15.
        return juce::jlimit (0, 15, (int) std::floor (juce::jmax (phase, 0.0f) * 15.9995f));
    }
}

//==============================================================================
void SwingCurve::rebuild (double newAmount)
{
    amount = newAmount;
    const double c = amount;

    for (int i = 0; i < 128; ++i)
    {
        // e counts step pairs across the table and g is its fractional part. The first step of
        // each pair takes c/2 of the pair's time: c = 1 gives the identity (table[i] = i/127), and
        // c = 1.5 gives the first step 75%.
        const double e = (double) (stepCount / 2) * i / 127.0;
        const double g = (double) (float) (e - std::floor (e));
        const double h = 2.0 * g;
        const double y = h < c ? h / c : 1.0 + (h - c) / (2.0 - c);
        table[i] = (y + 2.0 * (e - g)) / (double) stepCount;
    }

    table[128] = table[0];
    lastAmount = amount;
}

float SwingCurve::read (float x) const noexcept
{
    // The index is capped at 126.999999, so k + 1 stays at or below 127.
    const double scaled = juce::jlimit (0.0, 126.999999, (double) x * scale);
    const int k = (int) scaled;
    const double v = table[k] + (table[k + 1] - table[k]) * (scaled - k);
    return juce::jlimit (0.0f, belowOne, (float) v);
}

//==============================================================================
KsMod_StepLfoEngine::KsMod_StepLfoEngine (StepLfoParams& params, int index)
    : block (&params)
{
    unitIndex = index;
    fillOwnIds ({ "_slfo_spd", "_slfo_start", "_slfo_size", "_slfo_stepratemode", "_slfo_swg" });

    std::copy (std::begin (speedEntries), std::end (speedEntries), speedTable);
    std::copy (std::begin (modifierEntries), std::end (modifierEntries), modifierTable);

    rebuildTables();
    updateSpeed();
}

KsMod_StepLfoEngine::~KsMod_StepLfoEngine() = default;

double KsMod_StepLfoEngine::noteRate (const NoteEntry& entry, double tempo) noexcept
{
    // Four beats per bar divided by steps per bar gives the step length; example: {16, 1} at 120
    // BPM lasts 0.125 s, which is 8 Hz, and {8, 1.5} gives 6 Hz.
    return 1.0 / ((60.0 / tempo) * 4.0 / entry.stepsPerBar) * entry.multiplier;
}

void KsMod_StepLfoEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    cycleGenerator.prepare (spec);
    stepGenerator.prepare (spec);
    // The cycle always follows the host tempo, while the step generator runs free at the rate it
    // is given.
    cycleGenerator.synced = true;
    stepGenerator.synced = false;
    updateSpeed();
}

void KsMod_StepLfoEngine::reset()
{
    // A step of -1 forces a change on the first chunk, and a lastPhase of -1 keeps that chunk from
    // counting a wrap.
    currentStep = -1;
    wrapCount = 0;
    cycleGenerator.phase = 0.0;
    lastPhase = -1.0f;
}

void KsMod_StepLfoEngine::rebuildTables()
{
    // Entries cycle through 0..15 over 64 slots, so start + position (at most 30) maps back onto a
    // step.
    for (int i = 0; i < 64; ++i)
        slotTable[i] = i % 16;

    for (int k = 0; k < numShapes; ++k)
        fillShapeTable (stepTables[k], stepShapeTypes[k]);
}

void KsMod_StepLfoEngine::syncPhaseToPosition (float ppqPosition)
{
    if (cycleGenerator.synced)
        cycleGenerator.syncToPosition (ppqPosition);
}

void KsMod_StepLfoEngine::setBpm (float newBpm)
{
    const double tempo = juce::jmax (10.0, (double) newBpm);
    bpm = (float) tempo;
    cycleGenerator.setBpm (tempo);
    stepGenerator.setBpm (tempo);
    updateSpeed();
}

void KsMod_StepLfoEngine::updateSpeed()
{
    // Only speeds 0..24 exist; others are held to the nearest one.
    const int index = juce::jlimit (0, numSpeeds - 1, block->speed.load());
    double r = noteRate (speedTable[index], cycleGenerator.bpm);

    // A non-finite rate falls back to a tiny positive one.
    if (! std::isfinite (r))
        r = 0.0000001;

    stepGenerator.setRateTarget (std::abs (r));
    stepRate = std::abs (r);
    // The cycle runs at 1/16 of the step rate; at 120 BPM, 8 Hz steps give a 0.5 Hz cycle of 2 s.
    cycleGenerator.setRateTarget (std::abs (r * 0.0625));
}

void KsMod_StepLfoEngine::updateModifierRates()
{
    const float tempo = (float) cycleGenerator.bpm;

    for (int s = 0; s < numSteps; ++s)
    {
        const int m = block->modifier1[s].load();
        float rate = 0.0f;

        // 0 means no modifier; values past the table are treated the same way.
        if (m >= 1 && m <= numSpeeds)
        {
            const auto& entry = modifierTable[m - 1];
            // Example: m = 10 reads {8, 1}, which is 4 Hz at 120 BPM.
            rate = 1.0f / ((60.0f / tempo) * 4.0f / (float) entry.stepsPerBar) * (float) entry.multiplier;

            if (! std::isfinite (rate))
                rate = 1.0f;
        }

        block->modifierRates[s].store (rate);
    }
}

void KsMod_StepLfoEngine::setStepRateFor (int slotIndex)
{
    // Rate mode 0 uses the modifier's rate in Hz; any other mode multiplies the base step rate by
    // modifier2.
    double rate = block->rateMode.load() == 0 ? (double) block->modifierRates[slotIndex].load()
                                              : (double) block->modifier2[slotIndex].load() * stepRate;

    // A step without a modifier (rate 0) or a non-finite rate plays at the base step rate.
    if (rate == 0.0 || ! std::isfinite (rate))
        rate = stepRate;

    stepGenerator.setRateTarget (std::abs (rate));
}

void KsMod_StepLfoEngine::processBlockValues (juce::dsp::AudioBlock<float>& out,
                                              const juce::dsp::AudioBlock<float>&,
                                              const juce::dsp::AudioBlock<float>&,
                                              float ppqPosition, bool isPlaying,
                                              int restartSample, bool holdStep, int numSamples)
{
    // While the transport is stopped, nothing is written and out keeps its previous contents.
    if (! isPlaying)
        return;

    const int n = juce::jmin (numSamples, (int) out.getNumSamples());

    if (n <= 0 || out.getNumChannels() == 0)
        return;

    // A block longer than the generators' buffers is rendered in pieces; a restart
    // goes to the piece that holds its sample.
    const int pieceLength = juce::jmin (cycleGenerator.getCapacity(), stepGenerator.getCapacity());
    float* dest = out.getChannelPointer (0);

    for (int start = 0; start < n; start += pieceLength)
    {
        const int len = juce::jmin (pieceLength, n - start);
        // The restart is given relative to this piece; every other piece gets -1.
        const int restart = (restartSample >= start && restartSample < start + len) ? restartSample - start : -1;
        renderChunk (dest + start, (double) ppqPosition + start / cycleGenerator.samplesPerBeat, restart, holdStep, len);
    }
}

void KsMod_StepLfoEngine::renderChunk (float* out, double ppqPosition, int restartSample, bool holdStep, int n)
{
    auto& params = *block;

    if (cycleGenerator.synced)
        cycleGenerator.syncToPosition (ppqPosition);

    if (params.speedChanged.exchange (false))
        updateSpeed();

    if (params.modifierChanged.exchange (false))
        updateModifierRates();

    const auto readShape = [&params] (int s)
    {
        const int shape = params.shapes[s].load();
        // An out-of-range shape plays shape 0.
        return (shape >= 0 && shape < numShapes) ? shape : 0;
    };

    int playSlot = juce::jmax (slot, 0);
    int shape = readShape (playSlot);
    float level = params.levels[playSlot].load();
    bool on = params.stepOn[playSlot].load() > 0.0f;

    const int start = juce::jlimit (0, numSteps - 1, params.start.load());
    // count is size + 1, held to 1..16 steps.
    const int count = juce::jlimit (1, numSteps, params.size.load() + 1);
    const float w = juce::jlimit (0.0f, 1.0f, params.swing.load());

    // A swing of exactly 0.5 means none; otherwise it maps to 0.3..1.8, so the first step of each
    // pair gets 15% to 90% of the pair.
    const double amount = w == 0.5f ? 1.0 : (double) w * 1.5 + 0.3;

    if (amount != swingCurve.lastAmount)
        swingCurve.rebuild (amount);

    float* cycle = cycleGenerator.buffer.data();
    cycleGenerator.process (n);

    // The cycle phase dropping means it wrapped; wrapCount lets position advance through patterns
    // whose size does not divide 16.
    if (lastPhase > (float) cycleGenerator.phase)
        ++wrapCount;

    lastPhase = (float) cycleGenerator.phase;

    if (w != 0.5f)
        for (int i = 0; i < n; ++i)
            cycle[i] = swingCurve.read (cycle[i]);

    int endStep = stepOf (cycle[n - 1]);

    // Holding keeps endStep equal to the current step, so only a restart can change it.
    if (holdStep)
        endStep = currentStep;

    bool change = false;
    int changePosition = 0;

    if (restartSample != -1)
    {
        // Example: a phase of 0.4997 gives q of about 8.012 and f of 0.012, so the restart lands
        // on step 8 and switches at restartSample. An f above 0.9 is folded, so a phase just
        // before a boundary counts as near it.
        const double q = wrapPhase (cycleGenerator.phase + 0.001) * 16.001;
        double f = q - std::floor (q);

        if (f > 0.9)
            f = 1.0 - f;

        // Rounding to the nearest boundary can land on the next cycle's first step.
        currentStep = ((int) std::floor (q + 0.5)) % numSteps;
        wrapCount = 0;
        slot = slotTable[(currentStep % count) + start];

        if (f < 0.15)
        {
            change = true;
            changePosition = juce::jlimit (0, n - 1, restartSample);
        }
    }
    else if (endStep != currentStep)
    {
        // The loop ends at the last sample still outside endStep, so the switch lands about 30
        // samples before the new step, held at or above 0.
        for (int i = 0; i < n; ++i)
        {
            if (stepOf (cycle[i]) != currentStep)
            {
                currentStep = endStep;
                changePosition = juce::jlimit (0, n - 1, i - 30);
                change = true;
            }
        }

        // Example: with count 3, wrapCount 1 and endStep 2, (2 + 16) % 3 = 0 plays slot start + 0.
        const int position = (int) (((long long) endStep + 16LL * wrapCount) % count);
        slot = slotTable[position + start];
    }

    // The step rate is set before the step phases are rendered.
    setStepRateFor (slot);

    float* stepPhases = stepGenerator.buffer.data();
    stepGenerator.process (n);
    int k = 0;

    for (int j = 0; j < n; ++j)
    {
        if (change && j == changePosition)
        {
            playSlot = slot;
            shape = readShape (playSlot);
            level = params.levels[playSlot].load();
            on = params.stepOn[playSlot].load() > 0.0f;
            setStepRateFor (playSlot);
            // From the change onward, the step phase restarts at 0 and is re-rendered into the
            // buffer start, so k restarts at 0 to match.
            stepGenerator.phase = 0.0;
            stepGenerator.process (n - j);
            k = 0;
        }

        // A step that is off outputs 0.
        out[j] = on ? stepTables[shape].processSampleUnchecked (stepPhases[k]) * level : 0.0f;
        ++k;
    }

    params.displayValue = slot;
}
