/*
 * Stores four macro values, matching each ID "macroN" to slot N-1 by its position in the list.
 */
#include "core/MacroParams.h"

void MacroParams::init()
{
    ids.clearQuick();

    for (int i = 1; i <= numMacros; ++i)
        ids.add ("macro" + juce::String (i));
}

bool MacroParams::setParameterIfOwned (const juce::String& id, float x)
{
    const int index = ids.indexOf (id);

    if (index < 0)
        return false;

    values[index].exchange (x);
    return true;
}
