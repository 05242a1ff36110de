/*
 * Builds the process-wide name list once in the constructor and answers lookups with exact,
 * case-sensitive matching; the assertion keeps the literal list and numNames the same length.
 */
#include "lookandfeel/KsBipolarKnobNames.h"

KsBipolarKnobNames::KsBipolarKnobNames()
    : names { "L-R Offst", "Offset", "L-Shift", "R-Shift", "Attack ", "Sustain ", "low", "mid", "high",
              "Spread", "F-Shift", "Pan", "AmpVol", "Gain_bi", "Freq_bi", "In", "Mix", "Out", "Shuffle",
              "Tune", "Fine", "Tone", "CTone" }
{
    jassert (names.size() == numNames);
}

bool KsBipolarKnobNames::contains (const juce::String& componentName) const noexcept
{
    return names.contains (componentName, false);
}
