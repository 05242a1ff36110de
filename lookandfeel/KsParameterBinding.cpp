#include "lookandfeel/KsParameterBinding.h"

#include "core/PluginSettingState.h"

namespace KsParameterBinding
{
std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
    attachSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, juce::Slider& slider)
{
    if (state.getParameter (parameterID) == nullptr)
    {
        slider.setRange (0.0, 1.0, 0.0);
        return {};
    }

    return std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterID, slider);
}

std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>
    attachButton (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, juce::Button& button)
{
    if (state.getParameter (parameterID) == nullptr)
        return {};

    return std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, parameterID, button);
}

// The processor marks the preset as modified for every parameter change made
// outside a state apply; raising its apply flag around the write keeps this one
// out. The write is synchronous, so the flag is up only for its duration.
ScopedFollowUpWrite::ScopedFollowUpWrite (juce::AudioProcessor* processor)
{
    if (auto* settings = dynamic_cast<PluginSettingState*> (processor))
    {
        flag = &settings->applyingState;
        previous = flag->exchange (true);
    }
}

ScopedFollowUpWrite::~ScopedFollowUpWrite()
{
    if (flag != nullptr)
        flag->store (previous);
}
}
