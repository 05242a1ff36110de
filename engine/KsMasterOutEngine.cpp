#include "engine/KsMasterOutEngine.h"

#include "engine/KsGainRamp.h"
#include "engine/MasterLaws.h"

KsMasterOutEngine::KsMasterOutEngine (MasterParams& masterParams, DuckerParams& duckerParams)
    : ducker (duckerParams), params (&masterParams)
{
    inputGain.setTargetValue (1.0f);
    outputGain.setTargetValue (1.0f);
}

void KsMasterOutEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const auto steps = MasterLaws::rampSteps (spec.sampleRate);

    for (auto* s : { &inputGain, &dryGain, &wetGain, &outputGain })
        KsGainRamp::setSteps (*s, steps);

    ducker.prepare (spec);
}

void KsMasterOutEngine::updateTargets()
{
    const auto mix = params->mix.load (std::memory_order_relaxed);
    inputGain.setTargetValue (inputLaw (params->input.load (std::memory_order_relaxed)));
    dryGain.setTargetValue (MasterLaws::dryGain (mix));
    wetGain.setTargetValue (MasterLaws::wetGain (mix));
    outputGain.setTargetValue (outputLaw (params->output.load (std::memory_order_relaxed)));
}

float KsMasterOutEngine::GainLaw::operator() (float normalised) noexcept
{
    // The law costs a power; it is worked out again only for a knob that
    // moved (NaN never equals itself, so the first value always counts).
    if (! (normalised == lastValue))
    {
        lastValue = normalised;
        lastGain = MasterLaws::gain (normalised);
    }

    return lastGain;
}

void KsMasterOutEngine::applyInputGain (const juce::dsp::AudioBlock<float>& block) noexcept
{
    KsGainRamp::apply (inputGain, block);
}

void KsMasterOutEngine::applyMix (const juce::dsp::AudioBlock<float>& wet, const juce::dsp::AudioBlock<float>& dry) noexcept
{
    const auto n = juce::jmin (wet.getNumSamples(), dry.getNumSamples());
    auto wetPart = wet.getSubBlock (0, n);
    auto dryPart = dry.getSubBlock (0, n);

    KsGainRamp::apply (wetGain, wetPart);
    KsGainRamp::apply (dryGain, dryPart);

    // Samples past the dry block's end (a host block longer than announced)
    // still take the wet gain, now at rest or further along its ramp.
    if (wet.getNumSamples() > n)
        KsGainRamp::apply (wetGain, wet.getSubBlock (n));

    const auto channels = juce::jmin (wet.getNumChannels(), dry.getNumChannels());

    for (size_t ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::add (wetPart.getChannelPointer (ch), dryPart.getChannelPointer (ch), (int) n);
}

void KsMasterOutEngine::applyOutputGain (const juce::dsp::AudioBlock<float>& block) noexcept
{
    KsGainRamp::apply (outputGain, block);
}

void KsMasterOutEngine::setModulationBlock (const juce::dsp::AudioBlock<float>& block) noexcept
{
    modulationBlock = block;
    ducker.modulationBlock = block;
}
