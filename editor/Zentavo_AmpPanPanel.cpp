#include "editor/Zentavo_AmpPanPanel.h"

Zentavo_AmpPanPanel::Zentavo_AmpPanPanel()
{
    setOpaque (true);
}

Zentavo_AmpPanPanel::~Zentavo_AmpPanPanel() = default;

void Zentavo_AmpPanPanel::attachParameters (juce::AudioProcessorValueTreeState&) {}

void Zentavo_AmpPanPanel::updateLayout()
{
    recordLocalArea();
}

void Zentavo_AmpPanPanel::resized()
{
    updateLayout();
}

void Zentavo_AmpPanPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (3));
}
