#include "editor/Zentavo_SecOrderPanel.h"

Zentavo_SecOrderPanel::Zentavo_SecOrderPanel()
{
    setOpaque (true);
}

Zentavo_SecOrderPanel::~Zentavo_SecOrderPanel() = default;

void Zentavo_SecOrderPanel::attachParameters (juce::AudioProcessorValueTreeState&) {}

void Zentavo_SecOrderPanel::updateLayout()
{
    recordLocalArea();
}

void Zentavo_SecOrderPanel::resized()
{
    updateLayout();
}

void Zentavo_SecOrderPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (3));
}
