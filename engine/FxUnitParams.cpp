/*
 * Rebuilds one FX unit's eleven IDs (four knobs, four buttons, slider, switch and type) and zeroes
 * knobs and buttons; slider, onOff and fxType keep their values.
 */
#include "engine/FxUnitParams.h"

void FxUnitParams::init (int index)
{
    ids.clear();
    const auto prefix = "fx_unit" + juce::String (index + 1);

    for (int k = 1; k <= 4; ++k)
        ids.add (prefix + "_knob" + juce::String (k));

    for (int k = 1; k <= 4; ++k)
        ids.add (prefix + "_button" + juce::String (k));

    ids.add (prefix + "_slider");
    ids.add (prefix + "_onoff");
    ids.add (prefix + "_fxtype");

    for (auto& k : knobs)
        k.exchange (0.0f);

    for (auto& b : buttons)
        b.exchange (false);
}
