/*
 * Keeps one channel of display values shared between an audio-thread writer, a time-slice
 * evaluator and the message thread, touching the array only under the spin lock. Each writer
 * stores values and raises newData; useTimeSlice clears the flag and calls the subclass's
 * computeLevel. Only setValues avoids blocking, and only setValuesFromBuffer grows the buffer.
 */
#include "core/KsGraphComp.h"

#include <cmath>

KsGraphComp::KsGraphComp()
    : values (1, 512)
{
    values.clear();
    startTimer (35);
}

KsGraphComp::~KsGraphComp()
{
    stopTimer();
}

int KsGraphComp::useTimeSlice()
{
    // Cleared before evaluating, so values arriving during the evaluation
    // are picked up next time rather than lost.
    if (newData.exchange (false))
        computeLevel();

    // Tells the calling time-slice thread to come back after sliceInterval milliseconds.
    return sliceInterval;
}

void KsGraphComp::setValues (const float* source, int n)
{
    if (source == nullptr || n <= 0)
        return;

    const juce::SpinLock::ScopedTryLockType sl (lock);

    if (! sl.isLocked())
        return;

    // Values past the capacity are dropped: 600 values into a 512-value buffer copy the first 512.
    n = juce::jmin (n, capacity);
    values.copyFrom (0, 0, source, n);
    numValues = n;

    // The values themselves are handed over by the lock; the flag only has to
    // be seen, and a plain store saves the audio thread a locked exchange.
    newData.store (true, std::memory_order_release);
}

void KsGraphComp::setValuesFromBuffer (const float* const* channels, int n, int numChannels)
{
    if (channels == nullptr || n <= 0 || numChannels <= 0)
        return;

    for (int ch = 0; ch < numChannels; ++ch)
        if (channels[ch] == nullptr)
            return;

    const juce::SpinLock::ScopedLockType sl (lock);

    if (n > capacity)
    {
        capacity = n;
        values.setSize (1, n, false, true, false);
    }

    auto* dest = values.getWritePointer (0);

    if (numChannels == 1)
    {
        juce::FloatVectorOperations::copy (dest, channels[0], n);
    }
    else if (numChannels == 2)
    {
        for (int i = 0; i < n; ++i)
        {
            const float a = channels[0][i], b = channels[1][i];
            // The sign of the louder channel is kept and a tie goes to the second: a = -0.8, b =
            // 0.5 gives -0.8; a = 0.5, b = -0.5 gives -0.5.
            dest[i] = std::abs (a) > std::abs (b) ? a : b;
        }
    }
    else
    {
        values.clear();

        for (int i = 0; i < n; ++i)
        {
            float best = 0.0f;

            for (int ch = 0; ch < numChannels; ++ch)
                if (std::abs (channels[ch][i]) > std::abs (best))
                    best = channels[ch][i];

            dest[i] = best;
        }
    }

    newData = true;
}

void KsGraphComp::fillValues (float x)
{
    const juce::SpinLock::ScopedLockType sl (lock);
    // Fills only the numValues entries the evaluator reads, not the whole capacity.
    juce::FloatVectorOperations::fill (values.getWritePointer (0), x, numValues);
    newData = true;
}

int KsGraphComp::getNumValues() const
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return numValues;
}

int KsGraphComp::getCapacity() const
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return capacity;
}
