/*
 * Draws a delay page's display and lays out its two or three caption and value areas. The
 * constructor fixes the field count from the caption texts and makes one label per field.
 * updateLayout recomputes the caption and value rectangles and the gradient from the local area,
 * and resized then places the labels on the value areas. paint draws the captions itself into the
 * caption areas; derived read-outs change only the label texts, through setValueText.
 */
#include "editor/DelayTimeDispBase.h"

#include "lookandfeel/KsColourMath.h"
#include "lookandfeel/KsLookDrawing.h"

namespace
{
    // A product in single precision cut toward zero, so cut(0.5f, 7) is 3.
    inline int cut (float k, int v) noexcept { return (int) (k * (float) v); }
}

DelayTimeDispBase::DelayTimeDispBase (const juce::StringArray& captionTexts)
    : captions ([&captionTexts]
                {
                    // Two or three fields; more would have no label to show them.
                    juce::StringArray c (captionTexts);
                    // An empty or single caption list is padded with empty captions up to two.
                    while (c.size() < 2)
                        c.add ({});
                    c.removeRange (maxFields, c.size());
                    return c;
                }())
{
    captionAreas.clear();
    valueAreas.clear();

    for (int i = 0; i < getNumFields(); ++i)
    {
        auto& label = valueLabels[i];
        addAndMakeVisible (label);
        label.setText (placeholderText, juce::dontSendNotification);
        label.setLookAndFeel (&timeDispLook.get());
        label.setEditable (false, false, false);
        label.setJustificationType (juce::Justification::centred);
        // The same dimmed palette colour that paint uses for the captions.
        label.setColour (juce::Label::textColourId, KsColourMath::scaledBy (palette->getColour (0), 0.5263158f));
    }

    // paint fills the whole area, so nothing beneath needs drawing.
    setOpaque (true);
}

DelayTimeDispBase::~DelayTimeDispBase()
{
    cancelPendingUpdate();

    for (auto& label : valueLabels)
        label.setLookAndFeel (nullptr);
}

void DelayTimeDispBase::setValueText (int index, const juce::String& text)
{
    // An index outside the fields is ignored.
    if (juce::isPositiveAndBelow (index, getNumFields()))
        valueLabels[index].setText (text, juce::dontSendNotification);
}

juce::String DelayTimeDispBase::getValueText (int index) const
{
    return juce::isPositiveAndBelow (index, getNumFields()) ? valueLabels[index].getText() : juce::String();
}

void DelayTimeDispBase::updateLayout()
{
    recordLocalArea();
    captionAreas.clear();
    valueAreas.clear();

    const int W = localArea.getWidth();
    const int H = localArea.getHeight();

    if (getNumFields() == maxFields)
        layOutThirds (W, H);
    else
        layOutHalves (W, H);

    // A radial gradient centred at mid-width just above the top, its radius 1.1 times the height.
    gradient = juce::ColourGradient (juce::Colour (0xff5dab70), 0.5f * (float) W, -0.1f * (float) H,
                                     juce::Colour (0xff438f55), 0.5f * (float) W, (float) H, true);
}

void DelayTimeDispBase::layOutHalves (int W, int H)
{
    const int hw = cut (0.5f, W);

    const int cw = cut (0.46f, hw);
    const int chh = juce::jmax (0, cut (0.225f, H));
    const int cy = cut (0.14f, H);
    // With W 200 and H 100: hw 100, cw 46, chh 22, cy 14, so the captions start at x 27 and 127.
    const juce::Rectangle<int> caption0 { hw / 2 - cw / 2, cy, cw, chh };
    const juce::Rectangle<int> caption1 { hw + hw / 2 - cw / 2, cy, cw, chh };
    captionAreas.add (caption0);
    captionAreas.add (caption1);

    const int vw = cut (0.41f, W);
    // Value fields start half a caption height below the captions and end at 90 % of the height;
    // if they would start below that end, their height is 0. In the example: top 47, bottom 90,
    // height 43.
    const int top = caption0.getBottom() + cut (0.5f, chh);
    const int bottom = cut (0.9f, H);
    const int vy = juce::jmin (top, bottom);
    const int vh = juce::jmax (0, bottom - top);
    valueAreas.add ({ hw / 2 - vw / 2, vy, vw, vh });
    valueAreas.add ({ caption1.getX() + caption1.getWidth() / 2 - vw / 2, vy, vw, vh });
}

void DelayTimeDispBase::layOutThirds (int W, int H)
{
    // With W 200: c is 66, the third column starts at 132 and is 68 wide, taking the two spare
    // pixels.
    const int c = cut (0.333333f, W);
    const int x3 = juce::jmin (W, 2 * c);
    const int w3 = juce::jmax (0, W - 2 * c);

    const int cw = cut (0.6f, c);
    const int chh = juce::jmax (0, cut (0.225f, H));
    const int cy = cut (0.14f, H);
    const juce::Rectangle<int> caption0 { c / 2 - cw / 2, cy, cw, chh };
    const juce::Rectangle<int> caption1 { c + c / 2 - cw / 2, cy, cw, chh };
    const juce::Rectangle<int> caption2 { x3 + w3 / 2 - cw / 2, cy, cw, chh };
    captionAreas.add (caption0);
    captionAreas.add (caption1);
    captionAreas.add (caption2);

    const int vw = cut (0.3f, W);
    const int top = caption0.getY() + chh + cut (0.5f, chh);
    const int bottom = cut (0.9f, H);
    const int vy = juce::jmin (top, bottom);
    const int vh = juce::jmax (0, bottom - top);
    valueAreas.add ({ c / 2 - vw / 2, vy, vw, vh });
    valueAreas.add ({ caption1.getX() + caption1.getWidth() / 2 - vw / 2, vy, vw, vh });
    valueAreas.add ({ caption2.getX() + caption2.getWidth() / 2 - vw / 2, vy, vw, vh });
}

void DelayTimeDispBase::resized()
{
    updateLayout();

    for (int i = 0; i < getNumFields(); ++i)
        valueLabels[i].setBounds (i < valueAreas.getNumRectangles() ? valueAreas.getRectangle (i)
                                                                    : juce::Rectangle<int>());
}

void DelayTimeDispBase::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (3));
    g.fillAll (juce::Colour (0xff202020));

    // The rounded panel is inset 3 pixels, with its sizes held at 0 or above for a small
    // component.
    const auto display = localArea.reduced (3).toFloat();
    g.setGradientFill (gradient);
    g.fillRoundedRectangle (display.withWidth (juce::jmax (0.0f, display.getWidth()))
                                   .withHeight (juce::jmax (0.0f, display.getHeight())),
                            3.0f);

    // Before the first layout there are no caption areas, so only the background is drawn.
    if (captionAreas.isEmpty())
        return;

    // The caption font height is 95 % of the first caption area's height and is shared by all
    // captions.
    g.setFont (KsLookDrawing::fontAtPointHeight ("SemiBold", 0.95f * (float) captionAreas.getRectangle (0).getHeight()));
    g.setColour (KsColourMath::scaledBy (palette->getColour (0), 0.5263158f));

    for (int i = 0; i < captionAreas.getNumRectangles() && i < getNumFields(); ++i)
        g.drawFittedText (captions[i], captionAreas.getRectangle (i), juce::Justification::centred, 1, 0.5f);
}
