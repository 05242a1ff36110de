/*
 * Renders one smoothed control signal per macro. Targets are read from the shared MacroParams on
 * each block and glide over the 10 ms step count set in prepare.
 */
#include "engine/mod/KsMod2_MacroEngine.h"

#include <cmath>

KsMod2_MacroEngine::KsMod2_MacroEngine (MacroParams& params)
    : block (&params)
{
}

KsMod2_MacroEngine::~KsMod2_MacroEngine() = default;

void KsMod2_MacroEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // The single-precision 0.01 times the double rate: 440 steps at 44100 Hz.
    const int steps = (int) std::floor (spec.sampleRate * (double) 0.01f);

    for (auto& s : macroSmoothers)
        s.reset (steps);
}

void KsMod2_MacroEngine::rebuildTables()
{
    for (auto& s : macroSmoothers)
        s.setCurrentAndTargetValue (0.0f);
}

void KsMod2_MacroEngine::processBlockValues (juce::dsp::AudioBlock<float>& out)
{
    const int n = (int) out.getNumSamples();

    for (int k = 0; k < MacroParams::numMacros; ++k)
        macroSmoothers[k].setTargetValue (block->values[k].load());

    // Each macro channel starts at 1 and is multiplied by its smoothed value; channels past the
    // macro count stay at 1.
    out.fill (1.0f);

    for (int k = 0; k < juce::jmin (MacroParams::numMacros, (int) out.getNumChannels()); ++k)
    {
        float* data = out.getChannelPointer ((size_t) k);
        auto& smoother = macroSmoothers[k];

        if (smoother.isSmoothing())
        {
            for (int i = 0; i < n; ++i)
                data[i] *= smoother.getNextValue();
        }
        else
        {
            juce::FloatVectorOperations::multiply (data, smoother.getTargetValue(), n);
        }
    }
}
