/*
 * Sizes and paints tab buttons. getTabButtonBestWidth measures the trimmed caption in a plain font
 * at 60% of the tab depth. drawTabButton fills and outlines the tab and lays out the caption in
 * "Bold", while drawTabButtonText draws the caption alone with a focus underline and dimming. Both
 * drawing methods swap width and height on a vertical bar so that length runs along the bar, then
 * add captionTransform so text drawn at the origin lands in the text area.
 */
#include "lookandfeel/KsCLAF_TabbedComp.h"

#include "lookandfeel/KsLookDrawing.h"

#include <cmath>

namespace
{
    // Caption text runs along the bar; on a vertical bar it is turned a quarter.
    juce::AffineTransform captionTransform (juce::TabbedButtonBar::Orientation o, juce::Rectangle<float> area)
    {
        const auto quarter = juce::MathConstants<float>::halfPi;

        // Left bars turn anticlockwise about the area's bottom-left corner so text reads upward;
        // right bars turn clockwise about its top-right corner so it reads downward; horizontal
        // bars only move the origin.
        switch (o)
        {
            case juce::TabbedButtonBar::TabsAtLeft:
                return juce::AffineTransform::rotation (-quarter).translated (area.getX(), area.getBottom());
            case juce::TabbedButtonBar::TabsAtRight:
                return juce::AffineTransform::rotation (quarter).translated (area.getRight(), area.getY());
            case juce::TabbedButtonBar::TabsAtTop:
            case juce::TabbedButtonBar::TabsAtBottom:
                break;
        }

        return juce::AffineTransform::translation (area.getX(), area.getY());
    }
}

int KsCLAF_TabbedComp::getTabButtonSpaceAroundImage()
{
    return 0;
}

int KsCLAF_TabbedComp::getTabButtonOverlap (int)
{
    // A negative overlap; getTabButtonBestWidth adds it twice, taking 2 px off each tab's width.
    return -1;
}

int KsCLAF_TabbedComp::getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth)
{
    // Measured in a plain font, not the Bold one the caption is drawn in.
    const juce::Font plain ((float) tabDepth * 0.6f);
    auto width = (int) std::ceil (plain.getStringWidthFloat (button.getButtonText().trim()))
                 + getTabButtonOverlap (tabDepth) * 2;

    if (auto* extra = button.getExtraComponent())
        width += button.getTabbedButtonBar().isVertical() ? extra->getHeight() : extra->getWidth();

    // Clamped to 3 to 10 times the depth: depth 20 allows 60 to 200 px, so a caption measuring 30
    // px still gets 60.
    return juce::jlimit (tabDepth * 3, tabDepth * 10, width);
}

void KsCLAF_TabbedComp::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool)
{
    auto& bar = button.getTabbedButtonBar();
    const auto orientation = bar.getOrientation();
    const auto activeArea = button.getActiveArea();
    const auto front = button.getToggleState();

    // The front tab uses its own background colour, darkened on hover; back tabs use the button
    // colour, brightened on hover.
    if (front)
    {
        const auto background = button.getTabBackgroundColour();
        g.setColour (isMouseOver ? background.darker (0.15f) : background);
    }
    else
    {
        const auto background = button.findColour (juce::TextButton::buttonColourId);
        g.setColour (isMouseOver ? background.brighter (0.15f) : background);
    }

    g.fillRect (activeArea);

    g.setColour (button.findColour (juce::TabbedButtonBar::tabOutlineColourId));
    auto r = activeArea;

    // One-pixel edges on three sides: the side facing the content is skipped (TabsAtTop skips the
    // bottom), and each removal shortens the edges drawn after it.
    if (orientation != juce::TabbedButtonBar::TabsAtBottom)  g.fillRect (r.removeFromTop (1));
    if (orientation != juce::TabbedButtonBar::TabsAtTop)     g.fillRect (r.removeFromBottom (1));
    if (orientation != juce::TabbedButtonBar::TabsAtRight)   g.fillRect (r.removeFromLeft (1));
    if (orientation != juce::TabbedButtonBar::TabsAtLeft)    g.fillRect (r.removeFromRight (1));

    const auto textArea = button.getTextArea().toFloat();
    auto length = textArea.getWidth();
    auto depth = textArea.getHeight();

    if (bar.isVertical())
        std::swap (length, depth);

    const auto colour = bar.findColour (front ? juce::TabbedButtonBar::frontTextColourId
                                              : juce::TabbedButtonBar::tabTextColourId);

    juce::AttributedString caption;
    caption.setJustification (juce::Justification::centred);
    caption.append (button.getButtonText().trim(), KsLookDrawing::font ("Bold", 0.75f * depth), colour);

    juce::TextLayout layout;
    // Wrapped to the length, so a long caption breaks onto more lines instead of shrinking.
    layout.createLayout (caption, length);

    g.addTransform (captionTransform (orientation, textArea));
    layout.draw (g, { length, depth });
}

void KsCLAF_TabbedComp::drawTabButtonText (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                                           bool isMouseDown)
{
    const auto area = button.getTextArea().toFloat();
    auto length = area.getWidth();
    auto depth = area.getHeight();

    if (button.getTabbedButtonBar().isVertical())
        std::swap (length, depth);

    // 90% of the depth, underlined while the button itself holds keyboard focus.
    auto font = KsLookDrawing::font ("Bold", 0.9f * depth);
    font.setUnderline (button.hasKeyboardFocus (false));

    juce::Colour colour;

    // The front colour is used on the front tab when the button or this look sets it, else the tab
    // text colour if either sets it, else a contrast to the tab background; the value is read from
    // this look.
    if (button.isFrontTab() && (button.isColourSpecified (juce::TabbedButtonBar::frontTextColourId)
                                || isColourSpecified (juce::TabbedButtonBar::frontTextColourId)))
        colour = findColour (juce::TabbedButtonBar::frontTextColourId);
    else if (button.isColourSpecified (juce::TabbedButtonBar::tabTextColourId)
             || isColourSpecified (juce::TabbedButtonBar::tabTextColourId))
        colour = findColour (juce::TabbedButtonBar::tabTextColourId);
    else
        colour = button.getTabBackgroundColour().contrasting();

    const auto alpha = button.isEnabled() ? ((isMouseOver || isMouseDown) ? 1.0f : 0.8f) : 0.3f;

    g.setColour (colour.withMultipliedAlpha (alpha));
    g.setFont (font);
    g.addTransform (captionTransform (button.getTabbedButtonBar().getOrientation(), area));
    g.drawFittedText (button.getButtonText().trim(), 0, 0, (int) length, (int) depth,
                      juce::Justification::centred, 1, 0.5f);
}
