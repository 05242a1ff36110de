#include "editor/TooltipComponent.h"

TooltipComponent::TooltipComponent() : juce::Label ("tooltip", {})
{
    // A touch screen has no pointer hovering over anything: the line then
    // stays empty.
    if (juce::Desktop::getInstance().getMainMouseSource().canHover())
        startTimer (pollIntervalMs);
}

TooltipComponent::~TooltipComponent()
{
    stopTimer();
}

juce::String TooltipComponent::getTipFor (juce::Component* component)
{
    if (auto* client = dynamic_cast<juce::TooltipClient*> (component))
        if (! component->isCurrentlyBlockedByAnotherModalComponent())
            return client->getTooltip();

    return {};
}

void TooltipComponent::timerCallback()
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    juce::Component* candidate = source.isMouse() ? source.getComponentUnderMouse() : nullptr;

    // An unchanged text does not repaint.
    setText (getTipFor (candidate), juce::dontSendNotification);
}
