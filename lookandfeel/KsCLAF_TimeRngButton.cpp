/*
 * Paints the time-range toggle buttons as rounded segments, and colours and sizes their captions
 * from the toggle, enabled and hover states. The background first floods the whole component with
 * the button colour, then draws the segment over it.
 */
#include "lookandfeel/KsCLAF_TimeRngButton.h"

#include "lookandfeel/KsLookDrawing.h"

void KsCLAF_TimeRngButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool shouldDrawButtonAsHighlighted, bool)
{
    const auto buttonColour = button.findColour (juce::TextButton::buttonColourId);
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);
    // This flat fill is what shows outside the rounded corners of the segment.
    g.fillAll (buttonColour);

    const auto w = (float) button.getWidth() - 1.0f;
    const auto h = (float) button.getHeight() - 1.0f;
    // The segment is inset half a pixel and one pixel smaller than the button, so a button 1 pixel
    // wide or high gets only the flat fill.
    if (! (w > 0.0f && h > 0.0f))
        return;

    // Joined buttons of a group keep square corners where they meet.
    const auto left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const auto top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();

    juce::Path segment;
    // A corner is rounded only when neither of its two sides is connected; for example, a button
    // connected on the left keeps its top-right and bottom-right corners round.
    segment.addRoundedRectangle (0.5f, 0.5f, w, h, 4.0f, 4.0f,
                                 ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));

    const auto on = button.getToggleState();

    if (button.isEnabled())
    {
        g.setColour (on ? onColour : buttonColour.darker (1.2f));
        g.fillPath (segment);

        // The hover shade is filled over the base fill of the same segment.
        if (shouldDrawButtonAsHighlighted)
        {
            g.setColour (on ? onColour.darker (0.2f) : buttonColour.darker (0.55f));
            g.fillPath (segment);
        }
    }
    else
    {
        // A disabled button gets only a one-pixel outline in the darkened on-colour, whatever its
        // toggle state.
        g.setColour (onColour.darker (0.7f));
        g.strokePath (segment, juce::PathStrokeType (1.0f));
    }
}

void KsCLAF_TimeRngButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    auto colour = button.findColour (juce::TextButton::textColourOffId);

    // The on text colour needs both toggled and enabled; any other hovered button gets the off
    // colour brightened.
    if (button.getToggleState() && button.isEnabled())
        colour = button.findColour (juce::TextButton::textColourOnId);
    else if (button.isOver())
        colour = colour.brighter (0.3f);

    const auto text = button.getButtonText();
    const auto h = (float) button.getHeight();
    // "Vintage" and "Modern" get a font set by point height at 0.43 of the height; every other
    // caption gets a font height of 0.6 of the height.
    const auto font = (text == "Vintage" || text == "Modern") ? KsLookDrawing::fontAtPointHeight ("SemiBold", 0.43f * h)
                                                              : KsLookDrawing::font ("SemiBold", 0.6f * h);

    g.setColour (colour);
    g.setFont (font);
    // One line, squeezed to as little as 0.3 of its width before it is shortened.
    g.drawFittedText (text, button.getLocalBounds(), juce::Justification::centred, 1, 0.3f);
}
