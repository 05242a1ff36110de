#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The whole editor of a fresh plug-in instance at a given scale, painted
// headless. The instance reads its settings from a scratch folder, so the
// picture does not depend on the user's stored window scale.
juce::Image renderEditorPicture (float scale);
