#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A toolbar whose items can be reordered by dragging but never dragged off it:
// a tile pulled outside the bar springs back into the row instead of being
// removed, so the bar always keeps all of its units.
class KsDraggableToolbar : public juce::Toolbar
{
public:
    KsDraggableToolbar() = default;

    void resized() override;
    void itemDragExit (const SourceDetails&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsDraggableToolbar)
};
