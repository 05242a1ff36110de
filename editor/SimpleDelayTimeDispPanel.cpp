/*
 * Fills the SIMPLE page's read-out. An async update asks the enclosing page for a Reading and
 * turns it into left and right texts. The left text is a note name while synced, otherwise
 * milliseconds derived from the normalised time and the range. The right side uses its own time
 * when unlinked, copies a synced left name when linked, and otherwise derives its milliseconds
 * from the left value, offset and ping-pong flag.
 */
#include "editor/SimpleDelayTimeDispPanel.h"

#include "editor/DelayTimeText.h"
#include "editor/Zentavo_SimpleDelayPanel.h"
#include "engine/Zentavo_SimpleDelayEngine.h"

SimpleDelayTimeDispPanel::SimpleDelayTimeDispPanel()
    : DelayTimeDispBase ({ "LEFT", "RIGHT" })
{
}

SimpleDelayTimeDispPanel::~SimpleDelayTimeDispPanel()
{
    // The pending update is cancelled so it does not run on a destroyed panel.
    cancelPendingUpdate();
}

std::pair<juce::String, juce::String> SimpleDelayTimeDispPanel::texts (const Reading& r)
{
    const auto range = DelayTimeText::readoutRange (r.rangeIndex);

    juce::String left;
    float leftMs = 0.0f;

    if (r.syncL)
    {
        left = DelayTimeText::syncNoteName (r.timeL);
    }
    else
    {
        leftMs = DelayTimeText::millisecondsFromSeconds (
            Zentavo_SimpleDelayEngine::delayTimeFromNormalised (r.timeL, range.minimum, range.maximum));
        left = DelayTimeText::millisecondsText (leftMs);
    }

    juce::String right;

    if (r.unlink)
        right = DelayTimeText::timeText (r.timeR, r.syncR, range);
    else if (r.syncL)
        right = left;
    else
        right = DelayTimeText::millisecondsText (DelayTimeText::linkedRightMilliseconds (leftMs, r.offset, r.pingPong));

    return { left, right };
}

void SimpleDelayTimeDispPanel::handleAsyncUpdate()
{
    auto* page = findParentComponentOfClass<Zentavo_SimpleDelayPanel>();

    if (page == nullptr)
        return;

    const auto t = texts (page->readTimes());
    setValueText (0, t.first);
    setValueText (1, t.second);
}
