/*
 * Draws the EQ band labels as stroked filter curves instead of text. The constructor builds a
 * shelf path and a bell path once, in arbitrary units. drawLabel picks one of them by the label's
 * text, turns the shelf for "high", and stretches the curve onto the target area without keeping
 * proportions, so only the relative shape of the constructed points matters.
 */
#include "lookandfeel/KsCLAF_EqLabel.h"

#include "lookandfeel/KsLookDrawing.h"

KsCLAF_EqLabel::KsCLAF_EqLabel()
{
    // A low shelf with its boost and its cut branch.
    shelf.startNewSubPath (60.0f, 15.0f);
    shelf.lineTo (52.0f, 15.0f);
    shelf.lineTo (47.0f, 10.5f);
    shelf.lineTo (40.0f, 10.5f);
    // The cut branch starts again at the knee (52, 15), so boost and cut fork from the shared flat
    // segment.
    shelf.startNewSubPath (52.0f, 15.0f);
    shelf.lineTo (47.0f, 19.5f);
    shelf.lineTo (40.0f, 19.5f);

    // A bell with its peak and its dip.
    bell.startNewSubPath (-10.0f, 15.0f);
    bell.lineTo (15.0f, 15.0f);
    // The control point of the peak, at y -16.5, lies 31.5 above the baseline at 15, and that of
    // the dip at 46.5 lies 31.5 below it, so the two branches mirror each other.
    bell.quadraticTo (50.0f, -16.5f, 85.0f, 15.0f);
    bell.lineTo (110.0f, 15.0f);
    bell.startNewSubPath (15.0f, 15.0f);
    bell.quadraticTo (50.0f, 46.5f, 85.0f, 15.0f);
}

void KsCLAF_EqLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    const auto w = (float) label.getWidth(), h = (float) label.getHeight();
    const auto text = label.getText();
    // The shelf area is inset 13% of the width and 23% of the height on each side; a 100×40 label
    // gives (13, 9.2, 74, 21.6).
    const auto shelfArea = KsLookDrawing::area (0.13f * w, 0.23f * h, w - 0.26f * w, h - 0.46f * h);

    juce::Path curve;
    juce::Rectangle<float> area;

    if (text == "low")
    {
        curve = shelf;
        area = shelfArea;
    }
    else if (text == "high")
    {
        curve = shelf;
        // A half turn mirrors the shelf both left-right and up-down, putting the flat part on the
        // left and the fork on the right. Scale-to-fit refits the bounds afterwards, so the pivot
        // only affects the intermediate position.
        curve.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::pi,
                                                               shelfArea.getCentreX(), shelfArea.getCentreY()));
        area = shelfArea;
    }
    else if (text == "mid")
    {
        curve = bell;
        // The bell's flat tails reach from -10 to 110, and stretching its bounds onto the full
        // label makes those tails run edge to edge.
        area = label.getLocalBounds().toFloat();
    }
    else
    {
        // Any other text leaves only the background painted.
        return;
    }

    // Stretching onto an empty area would collapse the curve into a line.
    if (area.isEmpty())
        return;

    // Passing false stretches the curve's bounds to the area's exact width and height rather than
    // letterboxing it.
    curve.applyTransform (curve.getTransformToScaleToFit (area, false));
    g.setColour (label.findColour (juce::Label::textColourId));
    g.strokePath (curve, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
