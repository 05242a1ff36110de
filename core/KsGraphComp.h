#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// A component holding a short array of display values. The audio thread
// hands in values, a time-slice thread evaluates them (computeLevel) and the
// message thread draws.
//
// Every access to the value array happens under `lock`. The audio-thread
// writer only try-locks it and drops that block's values when the lock is
// busy: a meter may miss a block, the audio thread never waits. A spin lock,
// because its try is one atomic exchange where a priority-inheriting mutex
// goes through the C library's slow path on every block; every holder keeps
// it for a short copy or scan only.
class KsGraphComp : public juce::Component,
                    public juce::TimeSliceClient,
                    public juce::Timer
{
public:
    KsGraphComp();
    ~KsGraphComp() override;

    // Time-slice client: evaluates when values arrived since the last call.
    int useTimeSlice() override;

    virtual void computeLevel() = 0;

    // Largest-magnitude sample across the channels per index; grows the
    // array when n exceeds the capacity. Not for the audio thread.
    virtual void setValuesFromBuffer (const float* const* channels, int n, int numChannels);

    // Audio-thread writer: copies up to `capacity` values. Never blocks.
    virtual void setValues (const float* source, int n);

    virtual void fillValues (float x);

    void timerCallback() override {}

    int getNumValues() const;
    int getCapacity() const;

protected:
    juce::SpinLock lock;
    std::atomic<bool> newData { true };
    int sliceInterval = 5;
    int capacity = 512;          // guarded by lock
    int numValues = 512;         // guarded by lock
    juce::AudioBuffer<float> values;   // guarded by lock

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsGraphComp)
};
