#include "editor/Zentavo_InOutRndPanel.h"

Zentavo_InOutRndPanel::Zentavo_InOutRndPanel()
{
    setOpaque (true);
}

Zentavo_InOutRndPanel::~Zentavo_InOutRndPanel() = default;

void Zentavo_InOutRndPanel::attachParameters (juce::AudioProcessorValueTreeState&) {}

void Zentavo_InOutRndPanel::updateLayout()
{
    recordLocalArea();
}

void Zentavo_InOutRndPanel::resized()
{
    updateLayout();
}

void Zentavo_InOutRndPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (3));
}
