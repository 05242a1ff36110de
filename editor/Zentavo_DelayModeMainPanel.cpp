#include "editor/Zentavo_DelayModeMainPanel.h"

Zentavo_DelayModeMainPanel::Zentavo_DelayModeMainPanel()
{
    setOpaque (true);
}

Zentavo_DelayModeMainPanel::~Zentavo_DelayModeMainPanel() = default;

void Zentavo_DelayModeMainPanel::attachParameters (juce::AudioProcessorValueTreeState&) {}

void Zentavo_DelayModeMainPanel::updateLayout()
{
    recordLocalArea();
}

void Zentavo_DelayModeMainPanel::resized()
{
    updateLayout();
}

void Zentavo_DelayModeMainPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (3));
}
