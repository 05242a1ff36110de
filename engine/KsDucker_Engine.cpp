#include "engine/KsDucker_Engine.h"

#include "engine/DuckerLaws.h"

#include <cmath>

KsDucker_Engine::KsDucker_Engine (DuckerParams& p)
    : slope (DuckerLaws::slope()), params (&p)
{
    attackCoef = DuckerLaws::timeCoefficient (attackTimeMs, sampleRate);
    releaseCoef = DuckerLaws::timeCoefficient (releaseTimeMs, sampleRate);
}

void KsDucker_Engine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    sampleRate = (float) spec.sampleRate;

    keyBuffer = juce::dsp::AudioBlock<float> (keyMemory, 2, juce::jmax ((size_t) 1, (size_t) spec.maximumBlockSize));
    keyBuffer.clear();

    // The times follow the knobs: only the coefficients change with the rate.
    attackCoef = DuckerLaws::timeCoefficient (attackTimeMs, sampleRate);
    releaseCoef = DuckerLaws::timeCoefficient (releaseTimeMs, sampleRate);
}

void KsDucker_Engine::updateTimes()
{
    const auto attack = params->attack.load (std::memory_order_relaxed);
    const auto release = params->release.load (std::memory_order_relaxed);

    if (attack != lastAttack)
    {
        lastAttack = attack;
        attackTimeMs = DuckerLaws::attackTimeMs (attack);
        attackCoef = DuckerLaws::timeCoefficient (attackTimeMs, sampleRate);
    }

    if (release != lastRelease)
    {
        lastRelease = release;
        releaseTimeMs = DuckerLaws::releaseTimeMs (release);
        releaseCoef = DuckerLaws::timeCoefficient (releaseTimeMs, sampleRate);
    }
}

void KsDucker_Engine::fillKey (const juce::dsp::AudioBlock<const float>& source, size_t start, size_t n) noexcept
{
    auto* key = keyBuffer.getChannelPointer (0);

    // The key may be shorter than the wet block (or have no channels at all,
    // as a disabled sidechain bus does): what it lacks is silence.
    const auto available = source.getNumChannels() == 0 || start >= source.getNumSamples()
                               ? (size_t) 0
                               : juce::jmin (n, source.getNumSamples() - start);

    if (available > 0)
    {
        const auto* s0 = source.getChannelPointer (0) + start;

        if (source.getNumChannels() == 2)
        {
            const auto* s1 = source.getChannelPointer (1) + start;

            for (size_t i = 0; i < available; ++i)
                key[i] = juce::jmax (std::abs (s0[i]), std::abs (s1[i]));
        }
        else
        {
            for (size_t i = 0; i < available; ++i)
                key[i] = std::abs (s0[i]);
        }
    }

    if (available < n)
        juce::FloatVectorOperations::clear (key + available, (int) (n - available));
}

void KsDucker_Engine::processDucking (const juce::dsp::AudioBlock<float>& wet,
                                      const juce::dsp::AudioBlock<const float>& dry,
                                      const juce::dsp::AudioBlock<const float>& sidechain)
{
    if (! params->on.load (std::memory_order_relaxed))
        return;

    keyGain = DuckerLaws::keyGain (params->sensitivity.load (std::memory_order_relaxed));
    updateTimes();

    const auto& source = params->sidechain.load (std::memory_order_relaxed) ? sidechain : dry;

    // With a mono wet block nothing is ducked.
    if (wet.getNumChannels() < 2)
        return;

    auto* left = wet.getChannelPointer (0);
    auto* right = wet.getChannelPointer (1);
    const auto* key = keyBuffer.getChannelPointer (0);
    const auto chunkLength = keyBuffer.getNumSamples();
    const auto threshold = DuckerLaws::thresholdDb;
    auto env = envelopeDb;

    for (size_t start = 0; start < wet.getNumSamples(); start += chunkLength)
    {
        const auto n = juce::jmin (chunkLength, wet.getNumSamples() - start);
        fillKey (source, start, n);

        for (size_t i = 0; i < n; ++i)
        {
            const auto x = key[i] * keyGain;
            const auto level = x > 0.0f ? juce::jmax (20.0f * std::log10 (x), DuckerLaws::floorDb)
                                        : DuckerLaws::floorDb;
            const auto over = juce::jmax (0.0f, level - threshold);
            env = over + (over > env ? attackCoef : releaseCoef) * (env - over);

            if (env > -1.0e-8f && env < 1.0e-8f)
                env = 0.0f;

            if (env == 0.0f)
                continue;   // no reduction: gain 1

            const auto d = (slope - 1.0f) * env;
            const auto g = d > DuckerLaws::floorDb ? std::pow (10.0f, d * 0.05f) : 0.0f;
            left[start + i] *= g;
            right[start + i] *= g;
        }
    }

    envelopeDb = env;
}
