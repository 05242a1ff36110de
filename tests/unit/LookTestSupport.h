#pragma once

// Painting a look into an image without a display, and probing the result.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace LookTest
{
    // Paints a component (and its children) as it would appear on screen.
    inline juce::Image paint (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, true);
        return image;
    }

    // Runs a drawing function on a fresh transparent image.
    inline juce::Image draw (int width, int height, const std::function<void (juce::Graphics&)>& fn)
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
        juce::Graphics g (image);
        fn (g);
        return image;
    }

    inline int channelDistance (juce::Colour a, juce::Colour b)
    {
        return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()),
                           std::abs ((int) a.getGreen() - (int) b.getGreen()),
                           std::abs ((int) a.getBlue() - (int) b.getBlue()),
                           std::abs ((int) a.getAlpha() - (int) b.getAlpha()));
    }

    inline bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
    {
        return channelDistance (a, b) <= tolerance;
    }

    // How many pixels of a region (the whole image by default) show the colour.
    inline int count (const juce::Image& image, juce::Colour colour, juce::Rectangle<int> region = {},
                      int tolerance = 2)
    {
        if (region.isEmpty())
            region = image.getBounds();

        region = region.getIntersection (image.getBounds());
        int n = 0;
        for (int y = region.getY(); y < region.getBottom(); ++y)
            for (int x = region.getX(); x < region.getRight(); ++x)
                if (near (image.getPixelAt (x, y), colour, tolerance))
                    ++n;
        return n;
    }

    // How many pixels differ from the colour.
    inline int countOther (const juce::Image& image, juce::Colour colour, juce::Rectangle<int> region = {},
                           int tolerance = 2)
    {
        if (region.isEmpty())
            region = image.getBounds();

        region = region.getIntersection (image.getBounds());
        return region.getWidth() * region.getHeight() - count (image, colour, region, tolerance);
    }

    // How many pixels of two images of the same size differ.
    inline int countDifferences (const juce::Image& a, const juce::Image& b, int tolerance = 2)
    {
        if (a.getBounds() != b.getBounds())
            return -1;

        int n = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (! near (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance))
                    ++n;
        return n;
    }

    // The opaque colour seen where colour is painted over background.
    inline juce::Colour over (juce::Colour background, juce::Colour colour)
    {
        return background.overlaidWith (colour);
    }

    inline void setButtonColours (juce::Component& c, juce::Colour button, juce::Colour on, juce::Colour textOff,
                                  juce::Colour textOn)
    {
        c.setColour (juce::TextButton::buttonColourId, button);
        c.setColour (juce::TextButton::buttonOnColourId, on);
        c.setColour (juce::TextButton::textColourOffId, textOff);
        c.setColour (juce::TextButton::textColourOnId, textOn);
    }

    inline void setLabelColours (juce::Component& c, juce::Colour background, juce::Colour text)
    {
        c.setColour (juce::Label::backgroundColourId, background);
        c.setColour (juce::Label::textColourId, text);
    }
}
