/*
 * Turns the value blocks into a segmented peak display. computeLevel scans a block under the base
 * lock, folds its maximum into windows of holdLength values and raises heldPeak under peakLock.
 * The timer takes and decays heldPeak, turns it into a lit-segment count and repaints on change.
 * resized renders a lit and an unlit picture of all segments, and paint lays the lit one down and
 * covers its top with the unlit one.
 */
#include "core/KsMeter.h"

#include <cmath>
#include <limits>

KsMeter::KsMeter()
{
    unlitColour = GuiPalette::darkened (palette->getColour (6), 0.75f);
    frameColour = GuiPalette::darkened (palette->getColour (6), 0.3f);

    if (getWidth() >= 1 && getHeight() >= 1)
        resized();

    makeOpaqueOnMessageThread();
}

void KsMeter::makeOpaqueOnMessageThread()
{
    // Hosts may build the processor, and so its meters, on any thread, while
    // changing the opaque flag repaints, which only the message thread may
    // do. Off that thread the flag is set once the meter is laid out or
    // placed in an editor.
    if (isOpaque())
        return;

    if (auto* mm = juce::MessageManager::getInstanceWithoutCreating())
        if (mm->currentThreadHasLockedMessageManager())
            setOpaque (true);
}

void KsMeter::parentHierarchyChanged()
{
    makeOpaqueOnMessageThread();
}

KsMeter::~KsMeter()
{
    // Stop the tick before the meter's own members go.
    stopTimer();
}

int KsMeter::litSegmentsForPeak (float peak) noexcept
{
    float dB = -100.0f;

    if (peak > 0.0f)
        dB = juce::jmax (-100.0f, 20.0f * std::log10 (peak));

    // Keeps the int conversion defined for absurd peaks.
    const float segments = juce::jmin (14.0f + dB / 3.0f, 1.0e6f);
    const float rounded = std::nearbyint (segments);

    // Worked values: peak 1.0 is 0 dB and lights 14; 2.0 is about 6.02 dB, 16.007, so 16; 0.1 is
    // -20 dB, 7.33, so 7; 0.001 gives -6 and so 0. Peaks above about 2.37 give more than 16.
    return rounded < 1.0f ? 0 : (int) rounded;
}

void KsMeter::setColours (juce::Colour base, juce::Colour green, juce::Colour yellow, juce::Colour red)
{
    unlitColour = GuiPalette::darkened (base, 0.75f);
    frameColour = GuiPalette::darkened (base, 0.3f);
    greenColour = green;
    yellowColour = yellow;
    redColour = red;

    if (getWidth() >= 1 && getHeight() >= 1)
        resized();

    repaint();
}

float KsMeter::getHeldPeak() const noexcept
{
    const juce::SpinLock::ScopedLockType sl (peakLock);
    return heldPeak;
}

void KsMeter::computeLevel()
{
    // Starting at minus infinity lets an all-negative block report its true maximum; only positive
    // values can then raise windowPeak, which restarts at 0.
    float m = -std::numeric_limits<float>::infinity();
    bool sawNaN = false;
    int n = 0;

    {
        const juce::SpinLock::ScopedLockType sl (lock);

        if (values.getNumChannels() < 1 || values.getNumSamples() < 1)
            return;

        n = juce::jmin (numValues, values.getNumSamples());
        const auto* data = values.getReadPointer (0);

        for (int i = 0; i < n; ++i)
        {
            const float v = data[i];

            if (std::isnan (v))
                sawNaN = true;
            else if (v > m)
                m = v;
        }
    }

    if (n <= 0)
        return;

    // A single NaN zeroes the whole block's contribution, as does an infinite maximum.
    if (sawNaN || ! std::isfinite (m))
        m = 0.0f;

    const juce::SpinLock::ScopedLockType sl (peakLock);

    if (m > windowPeak)
        windowPeak = m;

    // A window that ends inside this block takes the whole block's maximum;
    // after its end the rest of the block starts a fresh, empty window.
    holdCounter += n;

    if (holdCounter >= holdLength)
    {
        if (windowPeak > heldPeak)
            heldPeak = windowPeak;

        windowPeak = 0.0f;
        // With holdLength 256 and blocks of 100, the counter runs 100, then 200, then 300 closes a
        // window and keeps 44 for the next; blocks of 512 close one window each and leave 0.
        holdCounter %= holdLength;
    }
}

void KsMeter::timerCallback()
{
    float peak;

    {
        const juce::SpinLock::ScopedLockType sl (peakLock);
        peak = heldPeak;
        // Decays by 0.9 per tick, never below 0: a held 1.0 lights 14, then 0.9 gives 13.69, still
        // 14, then 0.81 gives 13.39, so 13.
        heldPeak = juce::jmax (0.0f, heldPeak * 0.9f);
    }

    previousLitSegments = litSegments;
    litSegments = litSegmentsForPeak (peak);

    // needsRedraw, set by resized and moved, forces a repaint even when the count has not changed.
    if (litSegments != previousLitSegments || needsRedraw)
        repaint();
}

void KsMeter::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    makeOpaqueOnMessageThread();

    imageWidth = w;
    imageHeight = h;
    needsRedraw = true;

    if (w < 1 || h < 1)
    {
        // Collapsed: no pictures; paint shows the background only.
        litImage = {};
        unlitImage = {};
        return;
    }

    litImage = juce::Image (juce::Image::RGB, w, h, true);
    unlitImage = juce::Image (juce::Image::RGB, w, h, true);

    juce::Graphics lit (litImage);
    juce::Graphics unlit (unlitImage);

    const int count = redSegments + yellowSegments + greenSegments;
    // A height of 161 gives 16 segments of 10 pixels; segment i starts at 160 - 10 i, so segment 1
    // at 150 and segment 16 at 0.
    const float segment = (float) (h - 1) / (float) count;
    const float fw = (float) w;
    const float fh = (float) h;

    for (int i = 1; i <= count; ++i)
    {
        auto zone = yellowColour;

        // Counted from the bottom: segments 1 to 12 are green, 13 and 14 yellow, 15 and 16 red.
        if (i <= greenSegments)
            zone = greenColour;
        else if (i > greenSegments + yellowSegments)
            zone = redColour;

        const float y = (fh - 1.0f) - (float) i * segment;
        const juce::Rectangle<float> area (1.0f, y, fw - 2.0f, segment);

        lit.setColour (zone);
        lit.fillRect (area);
        lit.setColour (frameColour);
        lit.drawLine (1.0f, y, fw - 1.0f, y, 2.0f);

        unlit.setColour (unlitColour);
        unlit.fillRect (area);
        unlit.setColour (frameColour);
        unlit.drawLine (1.0f, y, fw - 1.0f, y, 2.0f);
    }

    for (auto* g : { &lit, &unlit })
    {
        g->setColour (frameColour);
        g->drawRect (juce::Rectangle<float> (0.0f, 0.0f, fw, fh), 1.0f);
    }
}

void KsMeter::moved()
{
    needsRedraw = true;
}

void KsMeter::paint (juce::Graphics& g)
{
    g.fillAll (frameColour);

    if (litImage.isValid())
    {
        const float fraction = (float) litSegments / (float) numSegments;
        const int cut = (int) std::nearbyint (fraction * (float) litImage.getHeight());
        // With 8 of 16 lit on a 161-pixel picture, cut is nearbyint(80.5) = 80 and rows 0 to 80
        // get the unlit picture. More than 16 lit makes top negative, clamped to 0, so the meter
        // is fully lit.
        const int top = juce::jmax (0, imageHeight - cut);

        g.drawImage (litImage, 0, 0, imageWidth, imageHeight, 0, 0, imageWidth, imageHeight);

        if (top > 0)
            g.drawImage (unlitImage, 0, 0, imageWidth, top, 0, 0, imageWidth, top);
    }

    needsRedraw = false;
}
