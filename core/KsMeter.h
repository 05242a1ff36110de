#pragma once

#include "core/GuiPalette.h"
#include "core/KsGraphComp.h"

// Vertical segmented peak meter: 16 segments of 3 dB (12 green, 2 yellow,
// 2 red) lit from the bottom. The shown peak is collected over windows of
// 256 values and decays by 0.9 per 35 ms tick.
//
// Threads: the audio thread feeds values (KsGraphComp::setValues), the meter
// thread runs computeLevel, the message thread runs the timer and painting.
// The peak members shared by the last two live under `peakLock`.
class KsMeter : public KsGraphComp
{
public:
    KsMeter();
    ~KsMeter() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void moved() override;
    void parentHierarchyChanged() override;
    void computeLevel() override;
    void timerCallback() override;

    // Lit segments for a held peak: 14 + dB / 3 to the nearest integer
    // (halves to even), 0 below 1; levels at or under 0 read as -100 dB.
    static int litSegmentsForPeak (float peak) noexcept;

    float getHeldPeak() const noexcept;

    // Message thread. The base colour stands in for the palette entry the
    // unlit segments and the frame are derived from; the pictures are rebuilt
    // at once when the meter has a size.
    void setColours (juce::Colour base, juce::Colour green, juce::Colour yellow, juce::Colour red);

    juce::Colour getUnlitColour() const noexcept { return unlitColour; }
    juce::Colour getFrameColour() const noexcept { return frameColour; }
    int getLitSegments() const noexcept { return litSegments; }

protected:
    juce::SharedResourcePointer<GuiPalette> palette;

    int redSegments = 2;
    int yellowSegments = 2;
    int greenSegments = 12;
    int numSegments = 16;
    float dbPerSegment = 3.0f;
    int litSegments = 0;
    int previousLitSegments = 0;

    juce::SpinLock peakLock;
    int holdCounter = 0;         // guarded by peakLock
    int holdLength = 256;
    float windowPeak = 0.0f;     // guarded by peakLock
    float heldPeak = 0.0f;       // guarded by peakLock

    bool needsRedraw = true;
    juce::Image litImage, unlitImage;

    juce::Colour unlitColour, frameColour;
    juce::Colour greenColour { 0xff7ebeab };
    juce::Colour yellowColour { 0xfff8e58c };
    juce::Colour redColour { 0xffec6d71 };

    int imageWidth = 0;
    int imageHeight = 0;

private:
    void makeOpaqueOnMessageThread();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsMeter)
};
