/*
 * Drives the round level lamp. A repeating timer tick reads the shared level value, clamps it, and
 * maps it to a colour by its decibel level; the panel repaints only when that colour was
 * recomputed, and paint refreshes the colour again before drawing. The layout builds two ellipse
 * paths, an outer ring and an inner lamp, which paint fills over the panel background in that
 * order.
 */
#include "editor/LevelIndicator.h"

#include <cmath>

LevelIndicator::LevelIndicator (juce::Value levelValue)
{
    level.referTo (levelValue);
    setOpaque (true);
    startTimer (0, tickMs);
}

LevelIndicator::~LevelIndicator()
{
    stopTimer (0);
}

// The level becomes decibels floored at -100. Below -95 dB the lamp is dark, below -6 dB it is
// green with an alpha rising with the square root of the level, below -2 dB it is yellow, and
// above that red. Example: 0.25 is about -12 dB, so a = 0.3 + 0.7 * 0.5 / 0.51 ≈ 0.986 and alpha
// 252.
juce::Colour LevelIndicator::colourForLevel (float v) noexcept
{
    if (! (v > 0.0f))   // also NaN
        return juce::Colour (0xff202020);

    v = juce::jmin (v, 1.0f);
    const float d = juce::jmax (-100.0f, 20.0f * std::log10 (v));

    if (d < -95.0f)
        return juce::Colour (0xff202020);

    if (d < -6.0f)
    {
        const float a = 0.3f + 0.7f * std::sqrt (v) / 0.51f;
        // Clamping before the cast keeps the byte within 0..255, and the 255.996 factor lets
        // values just under 1 reach 255 rather than 254.
        const juce::uint8 alpha = a <= 0.0f ? 0 : (a >= 1.0f ? 255 : (juce::uint8) (a * 255.996f));
        return juce::Colour (0xff00a968).withAlpha (alpha);
    }

    if (d < -2.0f)
        return juce::Colour (0xcceddc44);

    return juce::Colour (0xccef857d);
}

bool LevelIndicator::updateLampColour()
{
    float v = (float) static_cast<double> (level.getValue());
    // A non-number level reads as 0, so it gets the dark colour.
    v = std::isnan (v) ? 0.0f : juce::jlimit (0.0f, 1.0f, v);

    // lastLevel starts at -1, outside the clamped range, so the first call always computes a
    // colour.
    if (v == lastLevel)
    {
        changed = false;
        return false;
    }

    lampColour = colourForLevel (v);
    lastLevel = v;
    changed = true;
    return true;
}

void LevelIndicator::timerCallback (int timerID)
{
    if (timerID != 0)
        return;

    // The next tick is counted from the end of this one, not from its start.
    stopTimer (0);

    if (updateLampColour())
        repaint();

    startTimer (0, tickMs);
}

void LevelIndicator::updateLayout()
{
    recordLocalArea();

    const float w = (float) getWidth();
    const float h = (float) getHeight();
    const float rw = juce::jmax (0.0f, w - 4.0f);
    const float rh = juce::jmax (0.0f, h - 4.0f);
    // The inset is 16% of the ring width on both axes, so the lamp margin is the same horizontally
    // and vertically.
    const float m = 0.16f * rw;

    ringPath.clear();
    ringPath.addEllipse (2.0f, 2.0f, rw, rh);

    lampPath.clear();
    lampPath.addEllipse (2.0f + m, 2.0f + m, juce::jmax (0.0f, rw - 2.0f * m), juce::jmax (0.0f, rh - 2.0f * m));
}

void LevelIndicator::resized()
{
    updateLayout();
}

void LevelIndicator::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (6));
    updateLampColour();

    g.setColour (palette->getColour (6).darker (0.9f));
    g.fillPath (ringPath);

    g.setColour (lampColour);
    g.fillPath (lampPath);
}
