#pragma once

#include <juce_graphics/juce_graphics.h>

// Compares a freshly painted picture with its committed reference. Pictures
// are painted with embedded typefaces and no display, so they are the same
// on every machine up to small rounding in the rasteriser: a pixel counts as
// changed only when one of its channels moves by more than `channelTolerance`,
// and a picture passes while at most `changedFraction` of its pixels changed.
struct ReferenceCompare
{
    int channelTolerance = 24;
    double changedFraction = 0.0001;

    struct Result
    {
        bool sameSize = false;
        int changedPixels = 0;
        int totalPixels = 0;
        int largestChannelDifference = 0;
        bool passed = false;
    };

    Result compare (const juce::Image& actual, const juce::Image& reference) const;

    /** The reference greyed out with every changed pixel in red, or both
        pictures side by side when their sizes differ. */
    juce::Image diffPicture (const juce::Image& actual, const juce::Image& reference) const;
};
