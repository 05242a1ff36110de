#pragma once

#include "tools/host/DesktopAtoms.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The host tool's editor mode: the life cycle a plug-in validator puts an
// editor through (open in a window, resize, close, reopen). Needs a display;
// under CI it runs inside xvfb-run.
namespace zentavo::host
{
struct EditorCycleOptions
{
    int cycles = 20;
    int settleMs = 40;   // message-loop time after each step
};

// Runs the cycles and reports each step on `log`. Returns 0 when every cycle
// opened an editor of a plausible size and took the resize.
int runEditorCycles (juce::AudioPluginInstance& plugin, const EditorCycleOptions& options, std::ostream& log);
} // namespace zentavo::host
