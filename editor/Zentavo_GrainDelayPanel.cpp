#include "editor/Zentavo_GrainDelayPanel.h"

Zentavo_GrainDelayPanel::Zentavo_GrainDelayPanel()
{
    setOpaque (true);
}

Zentavo_GrainDelayPanel::~Zentavo_GrainDelayPanel() = default;

void Zentavo_GrainDelayPanel::attachParameters (juce::AudioProcessorValueTreeState&) {}

void Zentavo_GrainDelayPanel::updateLayout()
{
    recordLocalArea();
}

void Zentavo_GrainDelayPanel::resized()
{
    updateLayout();
}

void Zentavo_GrainDelayPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (3));
}
