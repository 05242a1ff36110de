/*
 * Draws the BYPASS page: a plate filled with palette colour 0 and a one-pixel darker border on the
 * panel's bounds.
 */
#include "editor/Zentavo_BypassPanel.h"

#include "lookandfeel/KsColourMath.h"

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

    g.setColour (KsColourMath::scaledBy (plate, 0.5555556f));
    g.drawRect (getLocalBounds(), 1);
}
