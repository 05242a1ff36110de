#include "editor/Zentavo_GrooveDelayPanel.h"

Zentavo_GrooveDelayPanel::Zentavo_GrooveDelayPanel()
{
    setOpaque (true);
}

Zentavo_GrooveDelayPanel::~Zentavo_GrooveDelayPanel() = default;

void Zentavo_GrooveDelayPanel::attachParameters (juce::AudioProcessorValueTreeState&) {}

void Zentavo_GrooveDelayPanel::updateLayout()
{
    recordLocalArea();
}

void Zentavo_GrooveDelayPanel::resized()
{
    updateLayout();
}

void Zentavo_GrooveDelayPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (3));
}
