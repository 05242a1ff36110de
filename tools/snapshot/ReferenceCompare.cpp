/*
 * Compares two pictures pixel by pixel and paints where they differ. compare counts pixels whose
 * largest channel difference exceeds channelTolerance and passes while that count stays within
 * changedFraction of all pixels. diffPicture applies the same per-pixel test to colour a greyed
 * copy of the reference.
 */
#include "ReferenceCompare.h"

namespace
{
    // The largest of the four channel differences, alpha included: (10, 200, 30, 255) against (40,
    // 190, 30, 255) gives 30.
    int channelDifference (juce::Colour a, juce::Colour b) noexcept
    {
        return juce::jmax (std::abs ((int) a.getRed()   - (int) b.getRed()),
                           std::abs ((int) a.getGreen() - (int) b.getGreen()),
                           std::abs ((int) a.getBlue()  - (int) b.getBlue()),
                           std::abs ((int) a.getAlpha() - (int) b.getAlpha()));
    }
}

ReferenceCompare::Result ReferenceCompare::compare (const juce::Image& actual, const juce::Image& reference) const
{
    Result r;
    r.sameSize = actual.isValid() && reference.isValid()
              && actual.getWidth() == reference.getWidth() && actual.getHeight() == reference.getHeight();

    // Pictures of different sizes, or with either invalid, fail with every count left at zero.
    if (! r.sameSize)
        return r;

    const juce::Image::BitmapData a (actual, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (reference, juce::Image::BitmapData::readOnly);
    r.totalPixels = actual.getWidth() * actual.getHeight();

    for (int y = 0; y < actual.getHeight(); ++y)
    {
        for (int x = 0; x < actual.getWidth(); ++x)
        {
            const auto d = channelDifference (a.getPixelColour (x, y), b.getPixelColour (x, y));
            r.largestChannelDifference = juce::jmax (r.largestChannelDifference, d);
            r.changedPixels += d > channelTolerance ? 1 : 0;
        }
    }

    // The allowance is truncated: 500x400 pixels allow 0.0001 × 200000 = 20 changed pixels,
    // 300x300 allow 9, and under 10000 pixels none.
    r.passed = r.changedPixels <= (int) (changedFraction * r.totalPixels);
    return r;
}

juce::Image ReferenceCompare::diffPicture (const juce::Image& actual, const juce::Image& reference) const
{
    const auto width = juce::jmax (actual.getWidth(), reference.getWidth());
    const auto height = juce::jmax (actual.getHeight(), reference.getHeight());

    // With different sizes no per-pixel diff is possible, so the reference goes at the left and
    // the actual picture 8 pixels to its right, on red.
    if (actual.getWidth() != reference.getWidth() || actual.getHeight() != reference.getHeight())
    {
        juce::Image both (juce::Image::ARGB, juce::jmax (1, actual.getWidth() + reference.getWidth() + 8), juce::jmax (1, height), true);
        juce::Graphics g (both);
        g.fillAll (juce::Colours::red);

        if (reference.isValid())
            g.drawImageAt (reference, 0, 0);

        if (actual.isValid())
            g.drawImageAt (actual, reference.getWidth() + 8, 0);

        return both;
    }

    juce::Image diff (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
    const juce::Image::BitmapData a (actual, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (reference, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData out (diff, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto ca = a.getPixelColour (x, y), cb = b.getPixelColour (x, y);
            // Unchanged pixels become a grey from 192 to 255 following the reference's brightness,
            // so the picture stays readable while red marks stand out.
            const auto grey = (juce::uint8) (192 + cb.getBrightness() * 63.0f);
            out.setPixelColour (x, y, channelDifference (ca, cb) > channelTolerance ? juce::Colours::red
                                                                                    : juce::Colour (grey, grey, grey));
        }
    }

    return diff;
}
