/*
 * Draws the menu-bar buttons. The background fills with the on colour while held down and gets a
 * one-pixel on-colour frame while highlighted. The text step turns five exact captions into icons
 * through iconFor and draws any other caption as fitted text. Both steps count a button as held
 * down when either the passed flag or button.isDown() says so.
 */
#include "lookandfeel/KsCLAF_PresetButton.h"

#include "lookandfeel/KsIconPaths.h"
#include "lookandfeel/KsLookDrawing.h"

#include <cmath>
#include <optional>

namespace
{
    struct IconPlacement
    {
        KsIcon icon;
        float verticalInset;   // fraction of the height kept free above and below
    };

    // Matches are exact and case-sensitive, so "undo" or "Menu " fall back to text.
    std::optional<IconPlacement> iconFor (const juce::String& text)
    {
        if (text == "Undo")  return IconPlacement { KsIcon::undo, 0.15f };
        if (text == "Redo")  return IconPlacement { KsIcon::redo, 0.15f };
        if (text == "Menu")  return IconPlacement { KsIcon::menu, 0.25f };
        if (text == "<")     return IconPlacement { KsIcon::previousPreset, 0.25f };
        if (text == ">")     return IconPlacement { KsIcon::nextPreset, 0.25f };
        return std::nullopt;
    }
}

void KsCLAF_PresetButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool,
                                          bool shouldDrawButtonAsDown)
{
    const auto w = button.getWidth(), h = button.getHeight();
    const auto heldDown = shouldDrawButtonAsDown || button.isDown();

    // Set before the icon check, though only the text branch draws with it.
    g.setFont (KsLookDrawing::fontAtPointHeight ("SemiBold", 0.75f * (float) h));
    g.setColour (button.findColour (heldDown ? juce::TextButton::textColourOnId
                                             : juce::TextButton::textColourOffId));

    const auto text = button.getButtonText();

    if (const auto placement = iconFor (text))
    {
        // c rounds down: h 30 with 0.25 gives 7, so the icon fills rows 7 to 23 at full width.
        const auto c = (int) std::floor (placement->verticalInset * (float) h);
        KsIconPaths::drawIcon (g, placement->icon, KsLookDrawing::area (0, c, w, h - 2 * c).toFloat());
        // Returning here keeps an icon caption from also being drawn as text.
        return;
    }

    g.drawFittedText (text, button.getLocalBounds(), juce::Justification::centred, 1, 0.3f);
}

void KsCLAF_PresetButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto heldDown = shouldDrawButtonAsDown || button.isDown();
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);

    g.fillAll (heldDown ? onColour : button.findColour (juce::TextButton::buttonColourId));

    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour (onColour);
        g.drawRect (button.getLocalBounds().toFloat(), 1.0f);
    }
}
