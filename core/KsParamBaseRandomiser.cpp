// The randomiser operations of the parameter layer.

#include "core/KsParamBase.h"

namespace
{
constexpr int rowDelayMode = 0;
constexpr int rowDelayFeedback = 22;
constexpr int rowDelayHighPass = 33;
constexpr int rowDelayLowPass = 38;
constexpr int rowAmpPan = 48;
constexpr int rowEqOnOff = 53;
// These rows hold how far each group's randomiser may move, and randomAmount squares their values.
constexpr int rowRangeDelay = 119;
constexpr int rowRangeAmp = 120;
constexpr int rowRangeEq = 121;

// The delay's filters and feedback move less than the other delay rows:
// wide jumps there make a patch unusable.
constexpr float maxFilterStep = 0.15f;
constexpr float maxFeedback = 0.93f;

// Only the pan's slots of the amp section take random modulation.
const int ampPanModulationRows[] = { 49, 50, 51, 52 };

constexpr int numSourceDraws = 13;   // folded onto the 9 source indices
constexpr int numSources = 9;

// Order in which "ALL" walks the groups; each group gets its values and then its modulation.
const char* const allGroups[] = { "DL", "AMP", "WS", "EQ", "M1", "M2", "M3", "M4", "MCR", "FX1", "FX2", "ORDR" };
} // namespace

void KsParamBase::setRandomSources (KsRandomSource* newValueSource, KsRandomSource* newModulationSource) noexcept
{
    // A null argument restores the generator backed by the layer's own Random, so both pointers
    // are never null.
    valueSource = newValueSource != nullptr ? newValueSource : &ownValueSource;
    modulationSource = newModulationSource != nullptr ? newModulationSource : &ownModulationSource;
}

float KsParamBase::randomParameterValue (KsRandomSource& rng, float current, float range, float min, float max)
{
    // A full range ignores the current value and draws uniformly over min to max.
    if (range == 1.0f)
        return min + rng.nextFloat() * (max - min);

    const float sign = rng.nextBool() ? 1.0f : -1.0f;
    const float u = rng.nextFloat();
    // Otherwise the value moves by up to range times the span in a random direction, clamped. E.g.
    // current 0.5, range 0.25, draw 0.8 and sign down give 0.5 - 0.2 = 0.3.
    return juce::jlimit (min, max, current + u * (max - min) * range * sign);
}

void KsParamBase::randomise (const juce::String& group, bool reset)
{
    // Cleared even when the busy window skips the work, so the list then stays empty.
    randomiseWorkList.clear();
    randomising = true;

    // Calls inside the busy window (ended by the processor's refresh job)
    // only extend it.
    if (! randomiseBusy)
    {
        // Reseeded once per performed call, before any group draws.
        modulationSource->setSeedRandomly();

        if (group == "ALL")
        {
            for (auto* name : allGroups)
            {
                randomiseGroupValues (name, reset);
                randomiseModulation (name, reset);
            }
        }
        else
        {
            randomiseGroupValues (group, reset);
            randomiseModulation (group, reset);
        }

        randomiseBusy = true;
    }

    // Requested on every call, busy or not; the processor's refresh job is what ends the busy
    // window.
    requestParameterRefresh();
}

void KsParamBase::setRandomisedRow (int row, float plainValue)
{
    // Every randomised or reset row passes through here, so the work list holds the rows in the
    // order they were set.
    randomiseWorkList.push_back (row);
    setParameterByIndex (row, plainValue);
}

bool KsParamBase::delayModeIsSimple() const
{
    // Delay mode 0 counts as simple; in any other mode the delay groups change nothing.
    return (int) getParameterByIndex (rowDelayMode) == 0;
}

bool KsParamBase::eqIsOn() const
{
    return getParameterByIndex (rowEqOnOff) > 0.5f;
}

float KsParamBase::randomAmount (int rangeRow) const
{
    const float r = getParameterByIndex (rangeRow);
    // Squaring keeps low settings gentle: a range row at 0.5 allows moves of 0.25, while 1 stays 1
    // and so selects the full uniform draw.
    return r * r;
}

void KsParamBase::resetRows (const int* rows, size_t numRows)
{
    for (size_t i = 0; i < numRows; ++i)
        setRandomisedRow (rows[i], table.defaults[(size_t) rows[i]]);
}

void KsParamBase::randomiseGroupValues (const juce::String& group, bool reset)
{
    if (group == "DL")
    {
        if (! delayModeIsSimple())
            return;

        if (reset)
        {
            resetRows (delayValueRows.data(), delayValueRows.size());
            return;
        }

        float amount = randomAmount (rowRangeDelay);

        // Written as a negated test so that a NaN amount also stops here.
        if (! (amount > 0.0f))
            return;

        // Every delay row is drawn within 0 to 1 whatever its own range; the
        // stepped rows snap to their steps when set.
        for (const int row : delayValueRows)
        {
            // The lowered amount stays in force for later rows; in this list only the low-pass row
            // follows the high-pass one.
            if (row == rowDelayHighPass || row == rowDelayLowPass)
                amount = juce::jmin (amount, maxFilterStep);

            float value = randomParameterValue (*valueSource, getParameterByIndex (row), amount, 0.0f, 1.0f);

            // Applied after the draw, so every draw above 0.93 collapses onto 0.93.
            if (row == rowDelayFeedback)
                value = juce::jmin (value, maxFeedback);

            setRandomisedRow (row, value);
        }
    }
    else if (group == "AMP")
    {
        if (reset)
        {
            resetRows (ampValueRows.data(), ampValueRows.size());
            return;
        }

        const float amount = randomAmount (rowRangeAmp);

        // The volume is never randomised.
        if (amount > 0.0f)
            setRandomisedRow (rowAmpPan, randomParameterValue (*valueSource, getParameterByIndex (rowAmpPan),
                                                                  amount, 0.0f, 1.0f));
    }
    else if (group == "EQ")
    {
        if (! eqIsOn())
            return;

        // With the EQ off, its values are not reset either, unlike the EQ modulation reset below.
        if (reset)
        {
            resetRows (eqValueRows.data(), eqValueRows.size());
            return;
        }

        const float amount = randomAmount (rowRangeEq);

        if (! (amount > 0.0f))
            return;

        for (const int row : eqValueRows)
            setRandomisedRow (row, randomParameterValue (*valueSource, getParameterByIndex (row), amount, 0.0f, 1.0f));
    }
}

void KsParamBase::randomiseModulation (const juce::String& group, bool reset)
{
    // The modulation option gates only the random draws; resets of modulation rows happen with it
    // off.
    const bool optionOn = getRandomiseOption (true);

    if (group == "DL")
    {
        if (! delayModeIsSimple())
            return;

        if (reset)
        {
            resetRows (delayModulationRows.data(), delayModulationRows.size());
            return;
        }

        const float amount = randomAmount (rowRangeDelay);

        if (optionOn && amount > 0.0f)
            walkModulation (delayModulationRows.data(), delayModulationRows.size(), delayModulationRows.size() / 2, amount);
    }
    else if (group == "AMP")
    {
        if (reset)
        {
            resetRows (ampModulationRows.data(), ampModulationRows.size());
            return;
        }

        const float amount = randomAmount (rowRangeAmp);

        if (optionOn && amount > 0.0f)
            walkModulation (ampPanModulationRows, std::size (ampPanModulationRows), 2, amount);
    }
    else if (group == "EQ")
    {
        if (reset)
        {
            resetRows (eqModulationRows.data(), eqModulationRows.size());
            return;
        }

        const float amount = randomAmount (rowRangeEq);

        if (eqIsOn() && optionOn && amount > 0.0f)
            walkModulation (eqModulationRows.data(), eqModulationRows.size(), eqModulationRows.size() / 2, amount);
    }
}

void KsParamBase::walkModulation (const int* rows, size_t numRows, size_t numSourceRows, float amount)
{
    auto& rng = *modulationSource;
    // Holds slot 1's source so slot 2 can avoid it; this needs each pair at an even position
    // followed by an odd one.
    int previousSource = -1;

    for (size_t i = 0; i < numRows; ++i)
    {
        const int row = rows[i];

        if (i < numSourceRows)
        {
            // Folding 13 draws onto 9 indices makes sources 0 to 3 twice as likely as 4 to 8,
            // since draws 9 to 12 land on them.
            int source = rng.nextInt (numSourceDraws) % numSources;

            // The two slots of one knob never share a source. The bound only
            // matters for a degenerate generator that keeps repeating itself.
            if ((i % 2) == 1)
            {
                for (int attempt = 0; source == previousSource && attempt < 1000; ++attempt)
                    source = rng.nextInt (numSourceDraws) % numSources;

                if (source == previousSource)
                    source = (source + 1) % numSources;
            }

            // Sources are stored as plain index values and converted to the row's range when set.
            setRandomisedRow (row, (float) source);
            previousSource = source;
        }
        else
        {
            float value;

            if (amount == 1.0f)
            {
                // At full amount the depth is drawn uniformly over -1 to 1, ignoring the current
                // value.
                value = (rng.nextFloat() - 0.5f) * 2.0f;
            }
            else
            {
                const float sign = rng.nextFloat() > 0.5f ? 1.0f : -1.0f;
                const float u = rng.nextFloat();
                // Squaring u favours small moves; e.g. current 0.2, amount 0.25 and u 0.6 give 0.2
                // ± 0.09.
                value = getParameterByIndex (row) + u * u * amount * sign;
            }

            // Depths stay within -1 to 1 whatever the step.
            setRandomisedRow (row, juce::jlimit (-1.0f, 1.0f, value));
        }
    }
}
