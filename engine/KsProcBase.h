#pragma once

#include <juce_dsp/juce_dsp.h>

// Common interface of the stages the main engine runs: prepare, process, reset.
using KsProcBase = juce::dsp::ProcessorBase;
