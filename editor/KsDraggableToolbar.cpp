#include "editor/KsDraggableToolbar.h"

void KsDraggableToolbar::resized()
{
    updateAllItemPositions (false);
}

void KsDraggableToolbar::itemDragExit (const SourceDetails&)
{
    // The framework would take the dragged item off the bar here.
    updateAllItemPositions (true);
}
