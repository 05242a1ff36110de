#include "editor/Zentavo_DualDelayPanel.h"

Zentavo_DualDelayPanel::Zentavo_DualDelayPanel()
{
    setOpaque (true);
}

Zentavo_DualDelayPanel::~Zentavo_DualDelayPanel() = default;

void Zentavo_DualDelayPanel::attachParameters (juce::AudioProcessorValueTreeState&) {}

void Zentavo_DualDelayPanel::updateLayout()
{
    recordLocalArea();
}

void Zentavo_DualDelayPanel::resized()
{
    updateLayout();
}

void Zentavo_DualDelayPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (3));
}
