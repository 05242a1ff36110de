#pragma once

#include "editor/DelayTimeDispBase.h"

#include <utility>

// The read-out of the SIMPLE page: the left and right delay times, in
// milliseconds while free, as note names while synced. It owns no setting; on a
// refresh it reads the controls of the SIMPLE page it sits in.
class SimpleDelayTimeDispPanel : public DelayTimeDispBase
{
public:
    SimpleDelayTimeDispPanel();
    ~SimpleDelayTimeDispPanel() override;

    // What a refresh reads from the page.
    struct Reading
    {
        float timeL = 0.0f, offset = 0.5f, timeR = 0.0f;   // 0..1
        bool syncL = false, pingPong = false, syncR = false, unlink = false;
        int rangeIndex = 0;
    };

    // The left and right texts for a reading.
    static std::pair<juce::String, juce::String> texts (const Reading&);

    // Reads the enclosing SIMPLE page; without one it changes nothing.
    void handleAsyncUpdate() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleDelayTimeDispPanel)
};
