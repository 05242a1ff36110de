#include "engine/KsDucker_Engine.h"

#include "engine/DuckerLaws.h"

#include "engine/KsFastMath.h"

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
    auto* work = keyBuffer.getChannelPointer (0);
    const auto chunkLength = keyBuffer.getNumSamples();
    auto env = envelopeDb;

    for (size_t start = 0; start < wet.getNumSamples(); start += chunkLength)
    {
        const auto n = juce::jmin (chunkLength, wet.getNumSamples() - start);
        fillKey (source, start, n);

        // Three passes so that the two logarithmic laws run over whole arrays
        // (they vectorise) and only the envelope stays a per-sample recursion.
        const auto anyOver = keyToOverThreshold (work, n);

        if (! anyOver && env == 0.0f)
            continue;   // nothing above the threshold and nothing to release: gain 1

        env = followEnvelope (work, n, env);
        applyReduction (work, left + start, right + start, n);
    }

    envelopeDb = env;
}

//==============================================================================
bool KsDucker_Engine::keyToOverThreshold (float* work, size_t n) const noexcept
{
    // 20 log10 x = 20 log10(2) log2 x. Keys at or below the floor's level
    // (which also screens out zero, denormals and NaN) count as the floor.
    constexpr auto dbPerOctave = 6.0205999f;
    constexpr auto floorLevel = 1.0e-5f;   // -100 dB
    const auto k = keyGain;
    auto largest = 0.0f;

    for (size_t i = 0; i < n; ++i)
    {
        const auto x = work[i] * k;
        const auto level = x > floorLevel ? dbPerOctave * KsFastMath::log2 (x) : DuckerLaws::floorDb;
        const auto over = level - DuckerLaws::thresholdDb;
        work[i] = over > 0.0f ? over : 0.0f;
        largest = largest > work[i] ? largest : work[i];
    }

    return largest > 0.0f;
}

float KsDucker_Engine::followEnvelope (float* work, size_t n, float env) const noexcept
{
    const auto reductionPerDb = slope - 1.0f;

    for (size_t i = 0; i < n; ++i)
    {
        const auto over = work[i];
        env = over + (over > env ? attackCoef : releaseCoef) * (env - over);

        if (env > -1.0e-8f && env < 1.0e-8f)
            env = 0.0f;

        work[i] = reductionPerDb * env;   // 0 where there is no reduction
    }

    return env;
}

void KsDucker_Engine::applyReduction (const float* reductionDb, float* left, float* right, size_t n) noexcept
{
    // 10^(d / 20) = 2^(d log2(10) / 20); exactly 1 where d is 0.
    constexpr auto octavesPerDb = 0.16609640f;

    for (size_t i = 0; i < n; ++i)
    {
        const auto d = reductionDb[i];
        const auto g = d > DuckerLaws::floorDb ? KsFastMath::exp2 (d * octavesPerDb) : 0.0f;
        left[i] *= g;
        right[i] *= g;
    }
}
