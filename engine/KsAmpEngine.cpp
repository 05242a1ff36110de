#include "engine/KsAmpEngine.h"

#include "engine/AmpLaws.h"
#include "engine/KsGainRamp.h"

KsAmpEngine::KsAmpEngine (AmpParams& p) : params (&p)
{
    volume.setTargetValue (AmpLaws::volumeGain (0.5f));
}

void KsAmpEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const auto steps = AmpLaws::rampSteps (spec.sampleRate);

    for (auto* s : { &volume, &panLeft, &panRight })
        KsGainRamp::setSteps (*s, steps);
}

void KsAmpEngine::updateTargets()
{
    const auto v = params->volume.load (std::memory_order_relaxed);

    if (! (v == lastVolume))
    {
        lastVolume = v;
        lastVolumeGain = AmpLaws::volumeGain (v);
    }

    volume.setTargetValue (lastVolumeGain);

    const auto pan = AmpLaws::panGains (params->pan.load (std::memory_order_relaxed));
    panLeft.setTargetValue (pan.left);
    panRight.setTargetValue (pan.right);
}

void KsAmpEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    updateTargets();

    // Resting at unity, every pass below would leave out each of its
    // multiplies by exactly 1: the block is not looked at.
    if (restsAtUnity())
        return;

    applyGains (context.getOutputBlock());
}

void KsAmpEngine::applyGains (const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto numChannels = block.getNumChannels();

    if (numChannels == 2)
    {
        KsGainRamp::applyThenPair (volume, panLeft, panRight, block);
        return;
    }

    KsGainRamp::apply (volume, block);

    if (numChannels == 0)
        return;

    // The pan acts on the left and right channel only (the stereo block went
    // through above); a mono block, or one with more channels, has only its
    // first channel panned, by the left gain.
    KsGainRamp::apply (panLeft, block.getSingleChannelBlock (0));
    // The right smoother still has to follow its target so that a later
    // stereo block starts from where it should be.
    panRight.skip ((int) block.getNumSamples());
}
