#include "editor/Zentavo_BypassPanel.h"

Zentavo_BypassPanel::Zentavo_BypassPanel()
{
    setOpaque (true);
}

Zentavo_BypassPanel::~Zentavo_BypassPanel() = default;

void Zentavo_BypassPanel::updateLayout()
{
    recordLocalArea();
}

void Zentavo_BypassPanel::resized()
{
    updateLayout();
}

void Zentavo_BypassPanel::paint (juce::Graphics& g)
{
    const auto plate = palette->getColour (0);
    g.fillAll (plate);

    const float k = 0.5555556f;
    g.setColour (juce::Colour ((juce::uint8) ((float) plate.getRed() * k), (juce::uint8) ((float) plate.getGreen() * k),
                               (juce::uint8) ((float) plate.getBlue() * k), plate.getAlpha()));
    g.drawRect (getLocalBounds(), 1);
}
