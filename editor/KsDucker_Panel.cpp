#include "editor/KsDucker_Panel.h"

KsDucker_Panel::KsDucker_Panel()
{
    setOpaque (true);
}

KsDucker_Panel::~KsDucker_Panel() = default;

void KsDucker_Panel::attachParameters (juce::AudioProcessorValueTreeState&) {}

void KsDucker_Panel::updateLayout()
{
    recordLocalArea();
}

void KsDucker_Panel::resized()
{
    updateLayout();
}

void KsDucker_Panel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (3));
}
