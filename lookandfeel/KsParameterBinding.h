#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Binding controls to host parameters by ID.
//
// Several pages bind IDs that are deliberately not host parameters. Such a
// control works on its own: a slider gets the range 0 to 1 with no step, a
// button keeps its state, and moving either changes no parameter. The
// framework's attachment asserts on a missing ID, so these helpers look the ID
// up first and make no attachment when it is missing.
namespace KsParameterBinding
{
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
        attachSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                      juce::Slider& slider);

    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>
        attachButton (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                      juce::Button& button);

    // While it lives, parameter changes made on this thread do not mark the
    // loaded preset as modified. For writes that only follow from another
    // parameter's change (a cleared modulation source zeroing its depth): the
    // change that caused them is marked, or not, on its own.
    class ScopedFollowUpWrite
    {
    public:
        explicit ScopedFollowUpWrite (juce::AudioProcessor* processor);
        ~ScopedFollowUpWrite();

    private:
        std::atomic<bool>* flag = nullptr;
        bool previous = false;

        JUCE_DECLARE_NON_COPYABLE (ScopedFollowUpWrite)
    };
}
