#include "editor/Ks3BandEQ_Panel.h"

Ks3BandEQ_Panel::Ks3BandEQ_Panel()
{
    setOpaque (true);
}

Ks3BandEQ_Panel::~Ks3BandEQ_Panel() = default;

void Ks3BandEQ_Panel::attachParameters (juce::AudioProcessorValueTreeState&) {}

void Ks3BandEQ_Panel::updateLayout()
{
    recordLocalArea();
}

void Ks3BandEQ_Panel::resized()
{
    updateLayout();
}

void Ks3BandEQ_Panel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (3));
}
