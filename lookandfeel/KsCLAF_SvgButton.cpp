/*
 * Draws the delay-page toggles. The background is a rounded rectangle in the on colour while
 * toggled, else in the button colour, outlined in a much darker shade. The text step draws the
 * icon the caption names, in the toggle state's text colour. A caption that iconFor does not know
 * leaves the button with neither icon nor text.
 */
#include "lookandfeel/KsCLAF_SvgButton.h"

#include "lookandfeel/KsIconPaths.h"

#include <optional>

namespace
{
    std::optional<KsIcon> iconFor (const juce::String& text)
    {
        if (text == "Sync")      return KsIcon::sync;
        if (text == "PingPong")  return KsIcon::pingPong;
        if (text == "Unlink")    return KsIcon::unlink;
        return std::nullopt;
    }
}

void KsCLAF_SvgButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool, bool)
{
    const auto buttonColour = button.findColour (juce::TextButton::buttonColourId);
    g.fillAll (buttonColour);

    const auto fill = button.getToggleState() ? button.findColour (juce::TextButton::buttonOnColourId)
                                              : buttonColour;
    const auto bounds = button.getLocalBounds().toFloat();

    g.setColour (fill);
    g.fillRoundedRectangle (bounds, 4.0f);
    g.setColour (fill.darker (0.8f));
    g.drawRoundedRectangle (bounds, 4.0f, 1.0f);
}

void KsCLAF_SvgButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto icon = iconFor (button.getButtonText());
    if (! icon.has_value())
        return;

    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId));

    const auto bounds = button.getLocalBounds().toFloat();
    // Shrinks by 15% of the width on all sides: a 40x24 button leaves 28x12 for the icon.
    KsIconPaths::drawIcon (g, *icon, bounds.reduced (0.15f * bounds.getWidth()));
}
