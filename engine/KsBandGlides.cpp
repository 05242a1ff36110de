/*
 * Keeps each EQ band's frequency and gain gliding linearly toward its latest target, one step per
 * call to advance, and writes the stepped values out. reset fixes the step count for later target
 * changes and puts every value on its target, and setCurrentAndTargetValues pins everything to one
 * value. advance first restarts the glide of any lane whose target changed, then counts down and
 * steps the gliding lanes. It is built in one of two forms: two 4-lane SSE rows, or a plain scalar
 * loop. The resting flag lets the SSE form skip a round in which nothing glides and no target
 * changed.
 */
#include "engine/KsBandGlides.h"

void KsBandGlides::reset (int numSteps) noexcept
{
    stepsToTarget = numSteps;

    for (int row = 0; row < 2; ++row)
        for (int lane = 0; lane < 4; ++lane)
        {
            // The targets are kept and each current value moves onto its target, which cancels any
            // glide. The new step count only applies to targets set later.
            current[row][lane] = target[row][lane];
            countdown[row][lane] = 0;
        }

    resting = true;
}

void KsBandGlides::setCurrentAndTargetValues (float value) noexcept
{
    for (int row = 0; row < 2; ++row)
        for (int lane = 0; lane < numBands; ++lane)
        {
            current[row][lane] = target[row][lane] = value;
            countdown[row][lane] = 0;
        }

    resting = true;
}

#if KS_BAND_GLIDES_SSE
namespace
{
    inline __m128 select (__m128 mask, __m128 a, __m128 b) noexcept
    {
        // A bitwise select: lanes whose mask is all ones take a, and the other lanes take b.
        return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b));
    }

    inline __m128i select (__m128i mask, __m128i a, __m128i b) noexcept
    {
        return _mm_or_si128 (_mm_and_si128 (mask, a), _mm_andnot_si128 (mask, b));
    }
}

unsigned KsBandGlides::advance (const Values& frequencyTargets, const Values& gainTargets,
                                Values& frequencies, Values& gains) noexcept
{
    const __m128 newTargets[2] { _mm_setr_ps (frequencyTargets[0], frequencyTargets[1], frequencyTargets[2], 0.0f),
                                 _mm_setr_ps (gainTargets[0], gainTargets[1], gainTargets[2], 0.0f) };
    // At rest with the same targets, a round changes nothing: every value
    // gives its target.
    if (resting && (_mm_movemask_ps (_mm_cmpneq_ps (newTargets[0], _mm_load_ps (target[0])))
                    | _mm_movemask_ps (_mm_cmpneq_ps (newTargets[1], _mm_load_ps (target[1])))) == 0)
    {
        for (std::size_t b = 0; b < (std::size_t) numBands; ++b)
        {
            frequencies[b] = target[0][b];   // the held ones: an equal new one may be the other zero
            gains[b] = target[1][b];
        }

        return 0;
    }

    const auto steps = _mm_set1_epi32 (stepsToTarget);
    const auto stepsAsFloat = _mm_set1_ps ((float) stepsToTarget);
    const auto zero = _mm_setzero_si128();
    alignas (16) float stepped[2][4];
    auto gliding = 0u, stillGlidingAfter = 0u;

    for (int row = 0; row < 2; ++row)
    {
        auto t = _mm_load_ps (target[row]);
        auto c = _mm_load_ps (current[row]);
        auto s = _mm_load_ps (step[row]);
        auto n = _mm_load_si128 (reinterpret_cast<const __m128i*> (countdown[row]));

        // setTargetValue: a lane whose new target differs (or is NaN, which
        // equals nothing) starts a glide from where it is over the full step
        // count; without steps it jumps there.
        const auto changed = _mm_cmpneq_ps (newTargets[row], t);
        t = select (changed, newTargets[row], t);

        if (stepsToTarget > 0)
        {
            n = select (_mm_castps_si128 (changed), steps, n);
            // The step is the whole distance over the step count. With current 100, target 200 and
            // 4 steps it is 25, giving 125, 150, 175 and then exactly 200.
            s = select (changed, _mm_div_ps (_mm_sub_ps (t, c), stepsAsFloat), s);
        }
        else
        {
            c = select (changed, t, c);
            n = select (_mm_castps_si128 (changed), zero, n);
        }

        // getNextValue: a gliding lane counts down and steps, landing exactly
        // on its target at the last step; a resting lane gives its target.
        const auto active = _mm_cmpgt_epi32 (n, zero);
        // A true comparison lane is all ones, which is -1 as an integer, so this subtracts one
        // only in the active lanes.
        n = _mm_add_epi32 (n, active);   // minus one where active (all ones)
        const auto stillGliding = _mm_castsi128_ps (_mm_cmpgt_epi32 (n, zero));
        const auto activeMask = _mm_castsi128_ps (active);
        // On its last step an active lane takes the target itself rather than c + s, so rounding
        // never builds up in the final value.
        c = select (activeMask, select (stillGliding, _mm_add_ps (c, s), t), c);

        _mm_store_ps (target[row], t);
        _mm_store_ps (current[row], c);
        _mm_store_ps (step[row], s);
        _mm_store_si128 (reinterpret_cast<__m128i*> (countdown[row]), n);
        // An active lane outputs its stepped current value; a resting lane outputs its target.
        _mm_store_ps (stepped[row], select (activeMask, c, t));
        gliding |= (unsigned) _mm_movemask_ps (activeMask);
        stillGlidingAfter |= (unsigned) _mm_movemask_ps (stillGliding);
    }

    // Resting is set only when no lane in either row has steps left, so the early-exit test above
    // stays exact.
    resting = stillGlidingAfter == 0;

    for (std::size_t b = 0; b < (std::size_t) numBands; ++b)
    {
        frequencies[b] = stepped[0][b];
        gains[b] = stepped[1][b];
    }

    // Each band's bit joins the frequency and gain rows. The mask drops bit 3, which belongs to
    // the spare lane.
    return gliding & 7u;
}
#else
unsigned KsBandGlides::advance (const Values& frequencyTargets, const Values& gainTargets,
                                Values& frequencies, Values& gains) noexcept
{
    const Values* newTargets[2] { &frequencyTargets, &gainTargets };
    Values* stepped[2] { &frequencies, &gains };
    auto gliding = 0u;

    for (int row = 0; row < 2; ++row)
        for (int lane = 0; lane < numBands; ++lane)
        {
            auto& t = target[row][lane];
            auto& c = current[row][lane];
            auto& n = countdown[row][lane];
            const auto newTarget = (*newTargets[row])[(std::size_t) lane];

            // A NaN target never compares equal, so it restarts the glide on every round.
            if (! (newTarget == t))
            {
                t = newTarget;

                if (stepsToTarget > 0)
                {
                    n = stepsToTarget;
                    step[row][lane] = (t - c) / (float) stepsToTarget;
                }
                else
                {
                    c = t;
                    n = 0;
                }
            }

            auto value = t;

            if (n > 0)
            {
                gliding |= 1u << lane;
                --n;
                // On the last count the lane lands on the target exactly instead of adding the
                // last step.
                c = n > 0 ? c + step[row][lane] : t;
                value = c;
            }

            (*stepped[row])[(std::size_t) lane] = value;
        }

    // Bits are set only for lanes below numBands, so no mask is needed here.
    return gliding;
}
#endif
