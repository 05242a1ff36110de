#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The PM delay's sixty delay times, in seconds, from 0 up to 256 ms. Shared
// through juce::SharedResourcePointer: one table per process while anyone
// holds it.
class PmTimeTable
{
public:
    static constexpr int numTimes = 60;

    PmTimeTable();

    // The time at an index held to 0..59.
    float getSeconds (int index) const noexcept;

private:
    std::array<float, numTimes> seconds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PmTimeTable)
};
