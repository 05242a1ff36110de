/*
 * Maps each delay parameter ID to an action that stores an incoming value into one atomic. init()
 * builds the ID list and the matching action array in a fixed order, so an ID's index is also its
 * action's index. setParameter() and setParameterAt() look up that action and store the value.
 * Modulation depths are converted through the shared curve tables, and the knob's modulated flag
 * is refreshed. Each store ends by raising changeCount, which the reader polls.
 */
#include "core/DelayParams.h"

#include <cmath>

namespace
{
    // Truncation toward zero that tolerates NaN and values beyond int range.
    int truncateToInt (float v) noexcept
    {
        // The bound sits below the int maximum of about 2.147e9, so the cast cannot overflow. NaN
        // fails the comparison and also gives 0. For example, −3.7 gives −3 and 3e9 gives 0.
        if (! (std::abs (v) < 2.0e9f))
            return 0;

        return (int) v;
    }
}

// Indexed by the Knob enum, so the order must match it entry for entry. addFourSlots() builds the
// slot IDs from these bases.
const char* const DelayParams::knobIds[numKnobs] {
    "simpl_timel", "simpl_timer", "simpl_offst", "simpl_fb", "simpl_xfb", "simpl_hp", "simpl_lp",
    "groove_beat", "groove_shuffle", "groove_acc", "dual_bal", "dual_fb",
    "grain_tune", "grain_fine", "grain_grainlen", "grain_pitchrnd", "grain_panrnd",
    "pm_timea", "pm_timeb", "pm_adjust", "pm_vola", "pm_volb", "pm_pana", "pm_panb"
};

int DelayParams::curveTableForKnob (int knob) noexcept
{
    switch (knob)
    {
        // Time and length knobs use the curve that pushes small depths lowest. Table 2 turns 0.5
        // into about 0.161, where table 0 gives about 0.406.
        case knobTimeL: case knobTimeR: case knobGrooveBeat: case knobGrainLength:
        case knobPmTimeA: case knobPmTimeB:
            return 2;

        case knobOffset: case knobGrooveShuffle: case knobGrainPanRnd:
            return 1;

        default:
            return 0;
    }
}

DelayParams::DelayParams() = default;

DelayParams::~DelayParams()
{
    // Drops this object's use of the shared tables; they are deleted once no other holder remains.
    curveTables.releaseSharedCurveTables();
}

//==============================================================================
void DelayParams::append (const juce::String& id, const Action& action)
{
    // The actions array has exactly numIds entries, so an ID past that count is refused.
    if (ids.size() >= numIds)
    {
        jassertfalse;
        return;
    }

    // The action goes in at the index the ID is about to take, which keeps the two lists aligned.
    actions[ids.size()] = action;
    ids.add (id);
}

void DelayParams::add (const juce::String& id, std::atomic<float>& target)
{
    Action a;
    a.store = Store::floatValue;
    a.floatTarget = &target;
    append (id, a);
}

void DelayParams::add (const juce::String& id, std::atomic<bool>& target)
{
    Action a;
    a.store = Store::boolValue;
    a.boolTarget = &target;
    append (id, a);
}

void DelayParams::add (const juce::String& id, std::atomic<int>& target)
{
    Action a;
    a.store = Store::intValue;
    a.intTarget = &target;
    append (id, a);
}

void DelayParams::addSpecial (const juce::String& id, Store store)
{
    Action a;
    a.store = store;
    append (id, a);
}

void DelayParams::addSlot (const juce::String& id, Store store, int knob, int slot)
{
    Action a;
    a.store = store;
    a.knob = knob;
    a.slot = slot;
    append (id, a);
}

void DelayParams::addFourSlots (int knob)
{
    const juce::String base (knobIds[knob]);
    // Sources take slots 0 and 1 and depths follow, so knob k's entries are 2k and 2k + 1.
    addSlot (base + "_modsrc1", Store::source, knob, 0);
    addSlot (base + "_modsrc2", Store::source, knob, 1);
    addSlot (base + "_moddep1", Store::depth, knob, 0);
    addSlot (base + "_moddep2", Store::depth, knob, 1);
}

void DelayParams::addValueWithSlots (const juce::String& id, std::atomic<float>& target, int knob)
{
    add (id, target);
    addFourSlots (knob);
}

void DelayParams::addValueWithSlots (const juce::String& id, std::atomic<int>& target, int knob)
{
    add (id, target);
    addFourSlots (knob);
}

void DelayParams::init()
{
    // Clearing first lets a second call rebuild the list instead of appending after the old one.
    // The actions are overwritten in the same order.
    ids.clear();

    add ("simpl_timel", simplTimeL);
    add ("simpl_timel_sync", simplTimeLSync);
    add ("simpl_timer", simplTimeR);
    add ("simpl_timer_sync", simplTimeRSync);
    add ("simpl_offst", simplOffset);
    add ("simpl_timerng", simplTimeRange);
    add ("simpl_pingpong", simplPingPong);
    add ("simpl_unlink", simplUnlink);
    add ("simpl_fb", simplFeedback);
    add ("simpl_xfb", simplXfb);
    add ("simpl_hp", simplHp);
    add ("simpl_lp", simplLp);

    // The simple delay's slots are grouped: all sources first, then all depths.
    for (int knob = knobTimeL; knob <= knobLowPass; ++knob)
    {
        addSlot (juce::String (knobIds[knob]) + "_modsrc1", Store::source, knob, 0);
        addSlot (juce::String (knobIds[knob]) + "_modsrc2", Store::source, knob, 1);
    }

    for (int knob = knobTimeL; knob <= knobLowPass; ++knob)
    {
        addSlot (juce::String (knobIds[knob]) + "_moddep1", Store::depth, knob, 0);
        addSlot (juce::String (knobIds[knob]) + "_moddep2", Store::depth, knob, 1);
    }

    add ("groove_beat", grooveBeat);
    add ("groove_shuffle", grooveShuffle);
    add ("groove_acc", grooveAcc);
    addFourSlots (knobGrooveBeat);
    addFourSlots (knobGrooveShuffle);
    addFourSlots (knobGrooveAcc);

    // A second ID for the same atomic as simpl_timerng, so a store through either ID changes the
    // one shared value.
    add ("dual_timerng", simplTimeRange);
    addValueWithSlots ("dual_bal", dualBal, knobDualBal);
    addValueWithSlots ("dual_fb", dualFeedback, knobDualFeedback);

    addValueWithSlots ("grain_tune", grainTune, knobGrainTune);
    addValueWithSlots ("grain_fine", grainFine, knobGrainFine);
    addValueWithSlots ("grain_grainlen", grainGrainLen, knobGrainLength);
    addValueWithSlots ("grain_pitchrnd", grainPitchRnd, knobGrainPitchRnd);
    addValueWithSlots ("grain_panrnd", grainPanRnd, knobGrainPanRnd);

    add ("pm_timemul", pmTimeMul);
    addValueWithSlots ("pm_timea", pmTimeA, knobPmTimeA);
    addValueWithSlots ("pm_timeb", pmTimeB, knobPmTimeB);
    addValueWithSlots ("pm_adjust", pmAdjust, knobPmAdjust);
    addValueWithSlots ("pm_vola", pmVolA, knobPmVolA);
    addValueWithSlots ("pm_volb", pmVolB, knobPmVolB);
    addValueWithSlots ("pm_pana", pmPanA, knobPmPanA);
    addValueWithSlots ("pm_panb", pmPanB, knobPmPanB);

    add ("pm_hold", pmHold);
    add ("pm_rev", pmRev);
    addSpecial ("pm_mode", Store::pmModeValue);
    addSpecial ("simpl_fbinv", Store::fbInvValue);
    add ("delaymode", delayMode);

    // The adds above come to exactly 132 IDs, so adding an ID means raising numIds too.
    jassert (ids.size() == numIds);

    // Slots and flags go back to zero, with no source and no depth, so no knob reads as modulated
    // until new values arrive.
    for (auto& s : modSources)
        s.exchange (0);

    for (auto& d : modDepths)
        d.exchange (0.0f);

    for (auto& m : modulated)
        m.exchange (false);

    simplTimeL.exchange (0.5f);
    simplTimeR.exchange (0.5f);
    simplTimeLSync.exchange (false);
    simplTimeRSync.exchange (false);
    // The whole reset raises the count once, so a reader sees it as a single change.
    changeCount.fetch_add (1);
}

//==============================================================================
void DelayParams::setParameter (const juce::String& id, float v)
{
    // An unknown ID gives index −1, which setParameterAt() rejects.
    setParameterAt (ids.indexOf (id), v);
}

void DelayParams::setParameterAt (int p, float v)
{
    if (p < 0 || p >= ids.size())
        return;

    const auto& a = actions[p];

    switch (a.store)
    {
        case Store::floatValue:  a.floatTarget->exchange (v); break;
        // The threshold is 0.5: a value of exactly 0.5 stores false or 0, and anything above it
        // stores true or 1.
        case Store::boolValue:   a.boolTarget->exchange (v > 0.5f); break;
        case Store::intValue:    a.intTarget->exchange (truncateToInt (v)); break;
        case Store::pmModeValue: pmMode.exchange (v > 0.5f ? 1 : 0); break;
        case Store::fbInvValue:  simplFbInv.exchange (v > 0.5f ? 1.0f : 0.0f); break;

        case Store::source:
            // Knob 3, slot 1 writes entry 7. Sources are truncated, so 2.9 selects 2.
            modSources[2 * a.knob + a.slot].exchange (truncateToInt (v));
            updateModulatedFlag (a.knob);
            break;

        case Store::depth:
            // The stored depth is already curved: a time-left depth of −0.5 becomes about −0.161
            // through table 2. A slot change raises changeCount twice, once in
            // updateModulatedFlag() and once below.
            modDepths[2 * a.knob + a.slot].exchange (signedCurve (curveTables.get(), curveTableForKnob (a.knob), v));
            updateModulatedFlag (a.knob);
            break;
    }

    changeCount.fetch_add (1);
}

void DelayParams::updateModulatedFlag (int knob) noexcept
{
    // An out-of-range knob also leaves the count untouched.
    if (! juce::isPositiveAndBelow (knob, numKnobs))
        return;

    const auto active = [this] (int slot)
    {
        // A NaN depth compares unequal to 0 and so counts as active.
        return modSources[slot].load() > 0 && modDepths[slot].load() != 0.0f;
    };

    // The knob counts as modulated when either of its slots has a positive source and a nonzero
    // depth.
    modulated[knob].exchange (active (2 * knob) || active (2 * knob + 1));
    changeCount.fetch_add (1);
}
