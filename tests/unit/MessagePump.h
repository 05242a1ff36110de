#pragma once

#include <juce_events/juce_events.h>

// The framework's own step of the message loop on Linux. Modal loops are off in
// this build, so MessageManager::runDispatchLoopUntil is not available; tests
// that wait for timers and asynchronous updates step the queue themselves.
namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

// A report promised "by the next timer tick" is checked against the tick's
// period plus this much: CTest runs many test processes at once, and a loaded
// machine runs the message loop late. What such a check guards against is a
// report that never comes without audio, which no slack hides.
constexpr int busyMachineSlackMs = 900;

// Runs the message loop, and nothing else, until the condition holds or
// `limitMs` have passed: the milliseconds it took, or -1 when it never held.
template <typename Condition>
int pumpMessagesUntil (Condition condition, int limitMs)
{
    const auto start = juce::Time::getMillisecondCounter();
    for (;;)
    {
        const auto elapsed = (int) (juce::Time::getMillisecondCounter() - start);
        if (condition())
            return elapsed;
        if (elapsed > limitMs)
            return -1;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
}
