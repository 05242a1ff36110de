/*
 * Paints the process-order toolbar. Its buttons are flat blocks with no caption, and its items are
 * rounded boxes with a centred caption and two arrows. paintToolbarButtonLabel passes the item's
 * own hover or drag state to paintItemLabel, which builds the arrows with createArrows.
 */
#include "lookandfeel/KsCLAF_ToolbarButton.h"

#include "lookandfeel/KsLookDrawing.h"

void KsCLAF_ToolbarButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool, bool)
{
    // The near-black fill shows only in a one-pixel column at each side, since the state colour
    // covers the rest, so neighbouring buttons look separated.
    g.fillAll (juce::Colour (0xff121212));

    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                            : juce::TextButton::buttonColourId));
    g.fillRect (KsLookDrawing::area (1, 0, button.getWidth() - 2, button.getHeight()));
}

// Left empty so that buttons show no caption.
void KsCLAF_ToolbarButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}

void KsCLAF_ToolbarButton::paintToolbarBackground (juce::Graphics& g, int, int, juce::Toolbar& toolbar)
{
    g.setColour (toolbar.findColour (juce::Toolbar::backgroundColourId));
}

void KsCLAF_ToolbarButton::paintToolbarButtonLabel (juce::Graphics& g, int x, int y, int width, int height,
                                                    const juce::String& text, juce::ToolbarItemComponent& item)
{
    // The pointer state comes from the item, which is over or being dragged.
    paintItemLabel (g, x, y, width, height, text, item, item.isMouseOverOrDragging());
}

juce::Path KsCLAF_ToolbarButton::createArrows (int x, int y, int width, int height)
{
    // For example, with x = y = 0, width 100 and height 20: left = 75, and r = (75, 0, 25, 20)
    // reduced by 5.6 gives (80.6, 5.6, 13.8, 8.8). Its right edge is 94.4, so the mirror starts at
    // 100 - 94.4 = 5.6.
    const auto left = (int) (0.75f * (float) width);
    const auto r = juce::Rectangle<float> ((float) (x + left), (float) y, (float) (width - left), (float) height)
                       .reduced (0.28f * (float) height);
    const auto mirrored = r.withX ((float) (x + width) - r.getRight());

    juce::Path arrows;
    arrows.addTriangle (r.getX(), r.getY(), r.getX(), r.getBottom(), r.getRight(), r.getCentreY());
    arrows.addTriangle (mirrored.getRight(), mirrored.getY(), mirrored.getRight(), mirrored.getBottom(),
                        mirrored.getX(), mirrored.getCentreY());
    return arrows;
}

void KsCLAF_ToolbarButton::paintItemLabel (juce::Graphics& g, int x, int y, int width, int height,
                                           const juce::String& text, juce::ToolbarItemComponent& item,
                                           bool pointerOverOrDragging)
{
    // The box and the background use the whole item's size, while the caption and the arrows use
    // the label rectangle passed in.
    const auto W = (float) item.getWidth(), H = (float) item.getHeight();
    const auto base = item.findColour (juce::Toolbar::backgroundColourId);
    const auto box = KsLookDrawing::area (1.5f, 0.0f, W - 3.0f, H);

    g.fillAll (base.darker (0.9f));

    // The box darkens while the pointer is over it or the item is dragged.
    g.setColour (pointerOverOrDragging ? base.darker (0.55f) : base);
    g.fillRoundedRectangle (box, 2.0f);
    g.setColour (base.brighter (0.5f));
    g.drawRoundedRectangle (box, 2.0f, 1.0f);

    g.setColour (base.brighter (3.8f));
    g.setFont (KsLookDrawing::fontAtPointHeight ("SemiBold", 0.53f * H));

    // Below 5 pixels, the caption width of width - 4 would be under one pixel, so only the arrows
    // are drawn.
    if (width >= 5)
        g.drawFittedText (text, 2, y, width - 4, height, juce::Justification::centred, 1, 0.5f);

    g.fillPath (createArrows (x, y, width, height));
}
