#pragma once

// Driving the delay pages headless: host-side parameter changes, user clicks
// without a message loop, and a count of what reaches the host.

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/ZentavoAudioProcessor.h"

#include <thread>

namespace juce
{
    // The framework's own step of its message loop (defined in its messaging
    // code, declared in no header); the tests run no loop of their own.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace DelayPageTest
{
    // Delivers every message that is waiting, including those the delivered
    // ones post, as the message thread would.
    inline void pumpMessages()
    {
        for (int i = 0; i < 10000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
        {
        }
    }

    // As a host automates from its audio thread.
    inline void hostSetFromAnotherThread (juce::AudioProcessorValueTreeState& state, const juce::String& id, float plain)
    {
        std::thread ([&] {
            auto* p = state.getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (plain));
        }).join();
    }

    // As a host sets a parameter: through its normalised value.
    inline void hostSet (juce::AudioProcessorValueTreeState& state, const juce::String& id, float plain)
    {
        auto* p = state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    inline float valueOf (juce::AudioProcessorValueTreeState& state, const juce::String& id)
    {
        return state.getRawParameterValue (id)->load();
    }

    // What a mouse click does to a button, run synchronously (the framework's
    // triggerClick posts the click to a message loop the tests do not run).
    // A click that leaves the state as it was (the lit button of a radio
    // group) still reaches the listeners; pass the one that must hear it.
    inline void userClick (juce::Button& b, juce::Button::Listener* listener = nullptr)
    {
        if (! b.isEnabled())
            return;

        if (b.getClickingTogglesState())
        {
            const bool shouldBeOn = b.getRadioGroupId() != 0 || ! b.getToggleState();

            if (shouldBeOn != b.getToggleState())
            {
                b.setToggleState (shouldBeOn, juce::sendNotificationSync);
                return;
            }
        }

        if (listener != nullptr)
            listener->buttonClicked (&b);

        if (b.onClick != nullptr)
            b.onClick();
    }

    // Counts every value change and gesture the host would hear about.
    class HostEars : private juce::AudioProcessorListener
    {
    public:
        explicit HostEars (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
        ~HostEars() override { processor.removeListener (this); }

        int changes = 0, gestures = 0;
        juce::StringArray changedIds;

    private:
        void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float) override
        {
            ++changes;
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p->getParameters()[index]))
                changedIds.add (withId->paramID);
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }

        juce::AudioProcessor& processor;
    };
}
