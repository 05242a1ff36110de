/*
 * Bipolar knobs snap near centre, and any listened Value change triggers a repaint.
 */
#include "lookandfeel/FxKnob.h"

FxKnob::FxKnob() = default;
FxKnob::~FxKnob() = default;

double FxKnob::snapValue (double attemptedValue, DragMode)
{
    constexpr float lower = 0.49f, upper = 0.51f;

    // The name lookup runs only when the value lies in the window.
    if (attemptedValue > (double) lower && attemptedValue < (double) upper && bipolarNames->contains (getName()))
        return 0.5;

    return attemptedValue;
}

void FxKnob::valueChanged (juce::Value&)
{
    repaint();
}
