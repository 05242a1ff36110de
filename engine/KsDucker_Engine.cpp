#include "engine/KsDucker_Engine.h"
#include "engine/StereoMagnitude.h"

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

void KsDucker_Engine::updateKeyGain()
{
    const auto sensitivity = params->sensitivity.load (std::memory_order_relaxed);

    if (sensitivity != lastSensitivity)
    {
        lastSensitivity = sensitivity;
        keyGain = DuckerLaws::keyGain (sensitivity);
    }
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

float KsDucker_Engine::fillKey (const juce::dsp::AudioBlock<const float>& source, size_t start, size_t n) noexcept
{
    auto* key = keyBuffer.getChannelPointer (0);

    // The key may be shorter than the wet block (or have no channels at all,
    // as a disabled sidechain bus does): what it lacks is silence.
    const auto available = source.getNumChannels() == 0 || start >= source.getNumSamples()
                               ? (size_t) 0
                               : juce::jmin (n, source.getNumSamples() - start);
    auto largest = 0.0f;

    if (available > 0)
    {
        const auto* s0 = source.getChannelPointer (0) + start;
        const auto* s1 = source.getNumChannels() == 2 ? source.getChannelPointer (1) + start : s0;
        largest = StereoMagnitude::fill (s0, s1, key, available);
    }

    if (available < n)
        juce::FloatVectorOperations::clear (key + available, (int) (n - available));

    return largest;
}

void KsDucker_Engine::processDucking (const juce::dsp::AudioBlock<float>& wet,
                                      const juce::dsp::AudioBlock<const float>& dry,
                                      const juce::dsp::AudioBlock<const float>& sidechain)
{
    if (! params->on.load (std::memory_order_relaxed))
        return;

    updateKeyGain();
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

    // Keys below this, after the key gain, lie under the threshold with room
    // to spare for the fast logarithm's error.
    constexpr auto quietKey = 0.0099f;   // -40.09 dB

    for (size_t start = 0; start < wet.getNumSamples(); start += chunkLength)
    {
        const auto n = juce::jmin (chunkLength, wet.getNumSamples() - start);
        const auto largest = fillKey (source, start, n);

        if (largest * keyGain <= quietKey && env == 0.0f)
            continue;   // nothing above the threshold and nothing to release: gain 1

        // Three passes so that the two logarithmic laws run over whole arrays
        // (they vectorise) apart from the envelope's recursion: fused, their
        // long latencies per sample would stall the recursion behind them.
        keyToOverThreshold (work, n);
        env = followEnvelope (work, n, env);
        applyReduction (work, left + start, right + start, n);
    }

    envelopeDb = env;
}

//==============================================================================
namespace
{
// 20 log10 x = 20 log10(2) log2 x, and 10^(d / 20) = 2^(d log2(10) / 20).
constexpr auto dbPerOctave = 6.0205999f;
constexpr auto octavesPerDb = 0.16609640f;

// Keys at or below the floor's level (which also screens out zero,
// denormals and NaN) are taken at the floor, far below the threshold.
constexpr auto floorLevel = 1.0e-5f;   // -100 dB
}

float KsDucker_Engine::overThreshold (float key, float keyGain) noexcept
{
    const auto x = key * keyGain;
    const auto over = dbPerOctave * KsFastMath::log2Short (x > floorLevel ? x : floorLevel) - DuckerLaws::thresholdDb;
    return over > 0.0f ? over : 0.0f;
}

float KsDucker_Engine::envelopeStep (float over, float env, float attack, float release) noexcept
{
    env = over + (over > env ? attack : release) * (env - over);
    return env > -1.0e-8f && env < 1.0e-8f ? 0.0f : env;
}

float KsDucker_Engine::reductionGain (float reductionDb) noexcept
{
    // Exactly 1 where there is no reduction, and 0 at or below the floor.
    const auto e = KsFastMath::exp2Short ((reductionDb > DuckerLaws::floorDb ? reductionDb : DuckerLaws::floorDb) * octavesPerDb);
    return reductionDb > DuckerLaws::floorDb ? e : 0.0f;
}

void KsDucker_Engine::keyToOverThreshold (float* work, size_t n) const noexcept
{
    size_t i = 0;

#if KS_FAST_MATH_SSE
    const auto keyGainV = _mm_set1_ps (keyGain), floorLevelV = _mm_set1_ps (floorLevel), zero = _mm_setzero_ps();
    const auto dbPerOctaveV = _mm_set1_ps (dbPerOctave), thresholdV = _mm_set1_ps (DuckerLaws::thresholdDb);

    for (; i + 4 <= n; i += 4)
    {
        // Keeps the floor where the product is NaN.
        const auto x = _mm_max_ps (_mm_mul_ps (_mm_loadu_ps (work + i), keyGainV), floorLevelV);
        _mm_storeu_ps (work + i, _mm_max_ps (_mm_sub_ps (_mm_mul_ps (dbPerOctaveV, KsFastMath::log2Short (x)), thresholdV), zero));
    }
#endif

    for (; i < n; ++i)
        work[i] = overThreshold (work[i], keyGain);
}

float KsDucker_Engine::followEnvelope (float* work, size_t n, float env) const noexcept
{
    const auto reductionPerDb = slope - 1.0f;
    size_t i = 0;

#if KS_FAST_MATH_SSE
    // The envelope is a per-sample recursion whose attack/release choice
    // depends on its own last value; one sample at a time, its latency
    // (compare, select, multiply, add) would bound the whole ducker. So eight
    // samples go as one linear step: each one's choice is guessed against
    // the envelope of a few samples back, which fixes the coefficients, and
    // with them env[k] = P[k] env + Q[k] (running products of the
    // coefficients), one multiply-add on the serial path per eight samples.
    // The guess is then checked against the envelopes it produced; a step
    // where any choice was wrong, or where the envelope enters the band that
    // snaps to zero, is redone sample by sample. The envelope moves slowly
    // against the spread of key levels, so redone steps are rare.
    const auto attack = _mm_set1_ps (attackCoef), release = _mm_set1_ps (releaseCoef);
    const auto snapV = _mm_set1_ps (1.0e-8f), zero = _mm_setzero_ps();
    const auto reductionV = _mm_set1_ps (reductionPerDb);
    const auto firstLaneOne = _mm_setr_ps (1.0f, 0.0f, 0.0f, 0.0f);
    const auto firstTwoLanesOne = _mm_setr_ps (1.0f, 1.0f, 0.0f, 0.0f);

    // Lanes moved up by one or two places, zeros shifted in; the last lane
    // in all four.
    const auto up1 = [] (__m128 v) { return _mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (v), 4)); };
    const auto up2 = [] (__m128 v) { return _mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (v), 8)); };
    const auto last = [] (__m128 v) { return _mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 3, 3, 3)); };

    // For four samples from an envelope e before them, with the choices in
    // `attackMask`: env[k] = p[k] e + q[k].
    struct Linear { __m128 p, q; };
    const auto fourSteps = [&] (__m128 over, __m128 attackMask)
    {
        const auto c = _mm_or_ps (_mm_and_ps (attackMask, attack), _mm_andnot_ps (attackMask, release));
        const auto q = _mm_sub_ps (over, _mm_mul_ps (c, over));   // (1 - c) over

        // env[k] = c[k] env[k-1] + q[k], composed over one, then two lanes.
        auto p1 = _mm_mul_ps (c, _mm_or_ps (up1 (c), firstLaneOne));
        auto q1 = _mm_add_ps (q, _mm_mul_ps (c, up1 (q)));
        return Linear { _mm_mul_ps (p1, _mm_or_ps (up2 (p1), firstTwoLanesOne)),
                        _mm_add_ps (q1, _mm_mul_ps (p1, up2 (q1))) };
    };

    // True where a choice differs from the one the envelope before it calls
    // for, or where an envelope would snap to zero.
    const auto misses = [&] (__m128 over, __m128 attackMask, __m128 before, __m128 envelopes)
    {
        const auto wrongChoice = _mm_xor_ps (_mm_cmpgt_ps (over, before), attackMask);
        const auto snaps = _mm_and_ps (_mm_cmplt_ps (envelopes, snapV), _mm_cmpneq_ps (envelopes, zero));
        return _mm_or_ps (wrongChoice, snaps);
    };

    // The guess lags two steps behind, so that working out a step's
    // coefficients overlaps the steps before it instead of waiting for them.
    auto envV = _mm_set1_ps (env);
    auto oneStepBack = envV, twoStepsBack = envV;

    for (; i + 8 <= n; i += 8)
    {
        const auto overA = _mm_loadu_ps (work + i), overB = _mm_loadu_ps (work + i + 4);
        const auto guessA = _mm_cmpgt_ps (overA, twoStepsBack), guessB = _mm_cmpgt_ps (overB, twoStepsBack);
        const auto a = fourSteps (overA, guessA);
        const auto b = fourSteps (overB, guessB);

        // The second four start from the last of the first: P_B P_A3 e + P_B Q_A3 + Q_B.
        const auto pB = _mm_mul_ps (b.p, last (a.p));
        const auto qB = _mm_add_ps (_mm_mul_ps (b.p, last (a.q)), b.q);
        auto envA = _mm_add_ps (_mm_mul_ps (a.p, envV), a.q);
        auto envB = _mm_add_ps (_mm_mul_ps (pB, envV), qB);

        const auto missed = _mm_or_ps (misses (overA, guessA, _mm_move_ss (up1 (envA), envV), envA),
                                       misses (overB, guessB, _mm_move_ss (up1 (envB), last (envA)), envB));

        if (_mm_movemask_ps (missed) != 0)
        {
            alignas (16) float exact[8];
            auto e = _mm_cvtss_f32 (envV);

            for (size_t k = 0; k < 8; ++k)
                exact[k] = e = envelopeStep (work[i + k], e, attackCoef, releaseCoef);

            envA = _mm_load_ps (exact);
            envB = _mm_load_ps (exact + 4);
        }

        _mm_storeu_ps (work + i, _mm_mul_ps (reductionV, envA));
        _mm_storeu_ps (work + i + 4, _mm_mul_ps (reductionV, envB));
        twoStepsBack = oneStepBack;
        oneStepBack = envV;
        envV = last (envB);
    }

    env = _mm_cvtss_f32 (envV);
#endif

    for (; i < n; ++i)
    {
        env = envelopeStep (work[i], env, attackCoef, releaseCoef);
        work[i] = reductionPerDb * env;   // 0 where there is no reduction
    }

    return env;
}

void KsDucker_Engine::applyReduction (const float* reductionDb, float* left, float* right, size_t n) noexcept
{
    size_t i = 0;

#if KS_FAST_MATH_SSE
    const auto floorV = _mm_set1_ps (DuckerLaws::floorDb), scaleV = _mm_set1_ps (octavesPerDb);

    for (; i + 4 <= n; i += 4)
    {
        const auto d = _mm_loadu_ps (reductionDb + i);
        const auto above = _mm_cmpgt_ps (d, floorV);
        const auto g = _mm_and_ps (above, KsFastMath::exp2Short (_mm_mul_ps (_mm_max_ps (d, floorV), scaleV)));
        _mm_storeu_ps (left + i, _mm_mul_ps (_mm_loadu_ps (left + i), g));
        _mm_storeu_ps (right + i, _mm_mul_ps (_mm_loadu_ps (right + i), g));
    }
#endif

    for (; i < n; ++i)
    {
        const auto g = reductionGain (reductionDb[i]);
        left[i] *= g;
        right[i] *= g;
    }
}
