#include "editor/Zentavo_PmDelayPanel.h"

Zentavo_PmDelayPanel::Zentavo_PmDelayPanel()
{
    setOpaque (true);
}

Zentavo_PmDelayPanel::~Zentavo_PmDelayPanel() = default;

void Zentavo_PmDelayPanel::attachParameters (juce::AudioProcessorValueTreeState&) {}

void Zentavo_PmDelayPanel::updateLayout()
{
    recordLocalArea();
}

void Zentavo_PmDelayPanel::resized()
{
    updateLayout();
}

void Zentavo_PmDelayPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (3));
}

void Zentavo_PmDelayPanel::refreshReadout() {}
