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
    // (which also screens out zero, denormals and NaN) are taken at the floor,
    // far below the threshold.
    constexpr auto dbPerOctave = 6.0205999f;
    constexpr auto floorLevel = 1.0e-5f;   // -100 dB
    const auto k = keyGain;
    auto largest = 0.0f;
    size_t i = 0;

#if KS_FAST_MATH_SSE
    const auto kV = _mm_set1_ps (k), floorV = _mm_set1_ps (floorLevel), zero = _mm_setzero_ps();
    const auto scaleV = _mm_set1_ps (dbPerOctave), thresholdV = _mm_set1_ps (DuckerLaws::thresholdDb);
    auto largestV = zero;

    for (; i + 4 <= n; i += 4)
    {
        const auto x = _mm_max_ps (_mm_mul_ps (_mm_loadu_ps (work + i), kV), floorV);
        const auto over = _mm_max_ps (_mm_sub_ps (_mm_mul_ps (scaleV, KsFastMath::log2 (x)), thresholdV), zero);
        _mm_storeu_ps (work + i, over);
        largestV = _mm_max_ps (largestV, over);
    }

    alignas (16) float lanes[4];
    _mm_store_ps (lanes, largestV);
    largest = juce::jmax (lanes[0], lanes[1], lanes[2], lanes[3]);
#endif

    for (; i < n; ++i)
    {
        const auto x = work[i] * k;
        const auto level = dbPerOctave * KsFastMath::log2 (x > floorLevel ? x : floorLevel);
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
    // 10^(d / 20) = 2^(d log2(10) / 20); exactly 1 where d is 0, and 0 at or
    // below the floor.
    constexpr auto octavesPerDb = 0.16609640f;
    size_t i = 0;

#if KS_FAST_MATH_SSE
    const auto floorV = _mm_set1_ps (DuckerLaws::floorDb), scaleV = _mm_set1_ps (octavesPerDb);

    for (; i + 4 <= n; i += 4)
    {
        const auto d = _mm_loadu_ps (reductionDb + i);
        const auto above = _mm_cmpgt_ps (d, floorV);
        const auto g = _mm_and_ps (above, KsFastMath::exp2 (_mm_mul_ps (_mm_max_ps (d, floorV), scaleV)));
        _mm_storeu_ps (left + i, _mm_mul_ps (_mm_loadu_ps (left + i), g));
        _mm_storeu_ps (right + i, _mm_mul_ps (_mm_loadu_ps (right + i), g));
    }
#endif

    for (; i < n; ++i)
    {
        const auto d = reductionDb[i];
        const auto e = KsFastMath::exp2 ((d > DuckerLaws::floorDb ? d : DuckerLaws::floorDb) * octavesPerDb);
        const auto g = d > DuckerLaws::floorDb ? e : 0.0f;
        left[i] *= g;
        right[i] *= g;
    }
}
