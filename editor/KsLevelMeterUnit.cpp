#include "editor/KsLevelMeterUnit.h"

#include <map>
#include <vector>

namespace
{
    // Which units show a pair of meters, oldest first; the last one polls them.
    // Touched only where editors are created and deleted: the host's UI thread.
    // A VST3 module on Linux counts that thread as its message thread only
    // while a view is attached to the host's window, and builds the editor
    // before that and deletes it after, so no message-thread check is made here.
    std::map<const KsMeter*, std::vector<KsLevelMeterUnit*>>& meterHosts()
    {
        static std::map<const KsMeter*, std::vector<KsLevelMeterUnit*>> hosts;
        return hosts;
    }

    const juce::Colour greenSegment { 0xff7ebeab };
    const juce::Colour yellowSegment { 0xfff8e58c };
    const juce::Colour redSegment { 0xffec6d71 };
}

KsLevelMeterUnit::KsLevelMeterUnit (KsMeter& left, KsMeter& right)
    : leftMeter (&left), rightMeter (&right)
{
    meterThread = std::make_unique<juce::TimeSliceThread> ("Meter Thread");

    auto& hosts = meterHosts()[leftMeter];
    if (! hosts.empty())
        hosts.back()->releaseMeters();
    hosts.push_back (this);

    adoptMeters();

    // Drawing the meters is the message thread's job; this thread only
    // evaluates their values and must never compete with audio or the GUI.
    meterThread->startThread (juce::Thread::Priority::background);

    for (auto* meter : { leftMeter, rightMeter })
        meter->setColours (palette->getColour (2), greenSegment, yellowSegment, redSegment);

    setOpaque (true);
}

KsLevelMeterUnit::~KsLevelMeterUnit()
{
    meterThread->stopThread (stopTimeoutMs);

    const bool wasHosting = hosting;
    releaseMeters();
    meterThread.reset();

    auto& hosts = meterHosts()[leftMeter];
    hosts.erase (std::remove (hosts.begin(), hosts.end(), this), hosts.end());

    if (hosts.empty())
        meterHosts().erase (leftMeter);
    else if (wasHosting)
        hosts.back()->adoptMeters();
}

void KsLevelMeterUnit::adoptMeters()
{
    if (hosting)
        return;

    for (auto* meter : { leftMeter, rightMeter })
    {
        addAndMakeVisible (meter);
        meter->setInterceptsMouseClicks (false, false);
    }

    leftMeter->setBounds (leftArea);
    rightMeter->setBounds (rightArea);

    meterThread->addTimeSliceClient (leftMeter, 0);
    meterThread->addTimeSliceClient (rightMeter, 0);
    hosting = true;
}

void KsLevelMeterUnit::releaseMeters()
{
    if (! hosting)
        return;

    // Waits for a slice in progress, so no time slice runs after this.
    meterThread->removeTimeSliceClient (leftMeter);
    meterThread->removeTimeSliceClient (rightMeter);

    for (auto* meter : { leftMeter, rightMeter })
        if (meter->getParentComponent() == this)
            removeChildComponent (meter);

    hosting = false;
}

bool KsLevelMeterUnit::isPolling() const
{
    return hosting && meterThread != nullptr && meterThread->isThreadRunning()
           && meterThread->getNumClients() == 2;
}

void KsLevelMeterUnit::updateLayout()
{
    recordLocalArea();

    const auto inner = localArea.reduced (1);
    const int iw = juce::jmax (0, inner.getWidth());
    const int ih = juce::jmax (0, inner.getHeight());
    const int t = (int) ((float) iw * 0.53f);

    leftArea = { 1, 1, juce::jmax (0, iw - t), ih };
    rightArea = { 1 + t, 1, juce::jmax (0, iw - t), ih };
}

void KsLevelMeterUnit::resized()
{
    updateLayout();

    if (hosting)
    {
        leftMeter->setBounds (leftArea);
        rightMeter->setBounds (rightArea);
    }
}

void KsLevelMeterUnit::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (19).darker (0.2f));
}
