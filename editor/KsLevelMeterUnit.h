#pragma once

#include "core/KsMeter.h"
#include "lookandfeel/Zentavo_GuiBase.h"

#include <memory>

// The two output meters side by side, and the thread that evaluates them.
//
// The meters belong to the processor and outlive every editor. A second
// editor on the same processor takes the meters over: the unit that hosted
// them stops polling them (its thread keeps running, idle) and gets them back
// when the newer unit goes, so at most one thread ever evaluates a meter.
class KsLevelMeterUnit : public Zentavo_GuiBase
{
public:
    KsLevelMeterUnit (KsMeter& leftMeter, KsMeter& rightMeter);
    ~KsLevelMeterUnit() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;
    void panelIndexChanged (const int&) override {}

    // True while this unit's thread runs and polls both meters.
    bool isPolling() const;
    const juce::TimeSliceThread& getMeterThread() const noexcept { return *meterThread; }

    static constexpr int stopTimeoutMs = 1000;

    juce::Rectangle<int> leftArea, rightArea;

private:
    void adoptMeters();
    void releaseMeters();

    KsMeter* leftMeter = nullptr;
    KsMeter* rightMeter = nullptr;
    std::unique_ptr<juce::TimeSliceThread> meterThread;
    bool hosting = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsLevelMeterUnit)
};
