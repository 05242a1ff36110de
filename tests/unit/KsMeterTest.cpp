/*
 * Tests a segmented level meter that turns incoming blocks of values into a held peak, a lit
 * segment count and painted images. MeterProbe opens the meter's protected state, and its feed()
 * writes values the way an audio thread would, then evaluates them the way the timer would. A peak
 * is promoted into the held peak only at the end of a 256-value window. Each timerCallback() reads
 * the segment count from the held peak and then decays it. Further tests cover value capacity,
 * channel merging, the non-blocking writer, painting, and image setup for zero or real sizes.
 */
#include "core/KsMeter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>
#include <vector>

namespace
{
// Opens the protected state of the meter to the tests.
struct MeterProbe : public KsMeter
{
    using KsMeter::heldPeak;
    using KsMeter::holdCounter;
    using KsMeter::litImage;
    using KsMeter::numValues;
    using KsMeter::unlitImage;
    using KsMeter::values;
    using KsMeter::windowPeak;
    using KsMeter::lock;

    // Pairs setValues with useTimeSlice, so the held peak and the window state reflect the block
    // as soon as feed() returns.
    void feed (std::vector<float> block)
    {
        setValues (block.data(), (int) block.size());
        useTimeSlice();
    }

    // Builds n copies of rest with the peak at index n / 2; n must be at least 1.
    void feed (int n, float peakValue, float rest = 0.1f)
    {
        std::vector<float> block ((size_t) n, rest);
        block[(size_t) n / 2] = peakValue;
        feed (block);
    }
};

// Converts decibels to linear gain, for example +6 dB to about 1.995.
float dbToGain (float dB) { return std::pow (10.0f, dB / 20.0f); }
}

TEST (KsMeter, SegmentCountFollowsTheHeldPeak)
{
    struct Case { float peak; int segments; };

    // The cases fit 14 + dB / 3 rounded half to even, with no cap at 16: +10.5 dB gives 17.5,
    // which rounds to 18. Zero and negative peaks give 0. The last case compares the function with
    // itself, so it only checks that a huge peak returns.
    const Case cases[] = {
        { 1.0f, 14 },
        { dbToGain (3.0f), 15 },
        { dbToGain (6.0f), 16 },
        { dbToGain (-42.0f), 0 },
        { dbToGain (-39.0f), 1 },
        { dbToGain (-40.5f), 0 },    // 0.5 rounds to the even neighbour 0
        { dbToGain (-37.5f), 2 },    // 1.5 rounds to 2
        { dbToGain (7.5f), 16 },     // 16.5 rounds to 16
        { dbToGain (10.5f), 18 },    // above +7.5 dB the count passes 16
        { 0.0f, 0 },
        { -1.0f, 0 },
        { std::numeric_limits<float>::max(), KsMeter::litSegmentsForPeak (std::numeric_limits<float>::max()) },
    };

    for (const auto& c : cases)
        EXPECT_EQ (KsMeter::litSegmentsForPeak (c.peak), c.segments) << "peak " << c.peak;
}

TEST (KsMeter, FullBlockPromotesPeakAndTicksDecayIt)
{
    MeterProbe meter;
    // 512 values span two full 256-value windows, so the peak is promoted within this single feed.
    meter.feed (512, 1.0f);

    EXPECT_FLOAT_EQ (meter.getHeldPeak(), 1.0f);

    // The count is taken from the held peak before the tick multiplies it by 0.9, so 14 segments
    // show while the peak already reads 0.9.
    meter.timerCallback();
    EXPECT_EQ (meter.getLitSegments(), 14);
    EXPECT_FLOAT_EQ (meter.getHeldPeak(), 0.9f);

    float expected = 0.9f;

    for (int tick = 0; tick < 40; ++tick)
    {
        // So each tick's expected count comes from the value before that tick's decay.
        const int segmentsBefore = KsMeter::litSegmentsForPeak (expected);
        meter.timerCallback();
        EXPECT_EQ (meter.getLitSegments(), segmentsBefore) << "tick " << tick;
        expected *= 0.9f;
        EXPECT_NEAR (meter.getHeldPeak(), expected, 1.0e-6f) << "tick " << tick;
    }

    // After 41 ticks the peak is 0.9^41 ≈ 0.013, about -37.5 dB.
    EXPECT_LT (meter.getLitSegments(), 14);
}

TEST (KsMeter, PeakRisesOnlyAtTheEndOfA256ValueWindow)
{
    MeterProbe meter;

    // 100 values do not complete a window, so the held peak keeps its initial 0.
    meter.feed (100, 0.2f);
    EXPECT_FLOAT_EQ (meter.getHeldPeak(), 0.0f);
    meter.feed (100, 0.5f);
    EXPECT_FLOAT_EQ (meter.getHeldPeak(), 0.0f);
    EXPECT_EQ (meter.holdCounter, 200);

    // The total reaches 300 and crosses 256, so the window maximum 0.5 is promoted. The counter
    // keeps the remainder, 300 - 256 = 44, and the window maximum restarts at 0.
    meter.feed (100, 0.3f);
    EXPECT_FLOAT_EQ (meter.getHeldPeak(), 0.5f);
    EXPECT_EQ (meter.holdCounter, 44);
    EXPECT_FLOAT_EQ (meter.windowPeak, 0.0f);

    // A smaller window maximum never lowers the held peak.
    meter.feed (256, 0.25f);
    EXPECT_FLOAT_EQ (meter.getHeldPeak(), 0.5f);
}

TEST (KsMeter, NaNInfiniteAndNegativeBlocksCountAsZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    // A single NaN among 0.7 values makes the whole block count as zero, not 0.7.
    const std::vector<std::vector<float>> blocks = {
        std::vector<float> (256, nan),
        std::vector<float> (256, -0.5f),
        std::vector<float> (256, inf),
        [nan] { std::vector<float> b (256, 0.7f); b[10] = nan; return b; }(),
    };

    for (size_t i = 0; i < blocks.size(); ++i)
    {
        // A fresh meter per block keeps one block's result from leaking into the next.
        MeterProbe meter;
        meter.feed (blocks[i]);
        EXPECT_FLOAT_EQ (meter.getHeldPeak(), 0.0f) << "block " << i;
        EXPECT_FLOAT_EQ (meter.windowPeak, 0.0f) << "block " << i;
        meter.timerCallback();
        EXPECT_EQ (meter.getLitSegments(), 0) << "block " << i;
    }

    MeterProbe meter;
    // Negatives are not taken by magnitude, and -inf is skipped without voiding the block, so the
    // maximum is 0.25.
    meter.feed ({ -inf, 0.25f, -3.0f });
    EXPECT_FLOAT_EQ (meter.windowPeak, 0.25f);
}

TEST (KsMeter, EvaluatesOnlyWhenNewValuesArrived)
{
    MeterProbe meter;
    meter.feed (300, 0.6f);
    EXPECT_EQ (meter.holdCounter, 44);

    // With no new values since the last call, the counter is untouched and the call returns 5.
    EXPECT_EQ (meter.useTimeSlice(), 5);
    EXPECT_EQ (meter.holdCounter, 44);
}

TEST (KsGraphComp, SetValuesKeepsAtMostCapacityAndIgnoresBadInput)
{
    MeterProbe meter;
    std::vector<float> block (600, 0.25f);
    block[599] = 0.9f;

    // Only the first 512 values are kept: index 511 holds 0.25, and the 0.9 at index 599 is
    // dropped.
    meter.setValues (block.data(), 600);
    EXPECT_EQ (meter.getNumValues(), 512);
    EXPECT_EQ (meter.getCapacity(), 512);
    EXPECT_FLOAT_EQ (meter.values.getSample (0, 511), 0.25f);

    meter.setValues (block.data(), 64);
    EXPECT_EQ (meter.getNumValues(), 64);

    // A null pointer, a zero count and a negative count all leave the previous count of 64.
    meter.setValues (nullptr, 64);
    meter.setValues (block.data(), 0);
    meter.setValues (block.data(), -5);
    EXPECT_EQ (meter.getNumValues(), 64);
}

TEST (KsGraphComp, AudioWriterSkipsInsteadOfWaitingForABusyLock)
{
    MeterProbe meter;
    std::vector<float> block (128, 0.5f);

    std::atomic<bool> held { false }, release { false };

    // The holder takes the spin lock and keeps it until release is set.
    std::thread holder ([&] {
        const juce::SpinLock::ScopedLockType sl (meter.lock);
        held = true;

        while (! release)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    });

    // Waiting here ensures setValues meets a busy lock rather than winning the race.
    while (! held)
        std::this_thread::yield();

    meter.setValues (block.data(), (int) block.size());
    // The count stays at the 512 a new meter starts with instead of becoming 128.
    EXPECT_EQ (meter.numValues, 512);    // this block was dropped

    release = true;
    holder.join();

    meter.setValues (block.data(), (int) block.size());
    EXPECT_EQ (meter.getNumValues(), 128);
}

TEST (KsGraphComp, SetValuesFromBufferTakesTheLargerMagnitude)
{
    MeterProbe meter;

    const float a[] = { 0.5f, -0.9f, 0.3f, -0.4f };
    const float b[] = { -0.6f, 0.1f, -0.3f, 0.4f };
    const float c[] = { 0.0f, 0.95f, 0.0f, -0.41f };

    const float* two[] = { a, b };
    // At each index the larger-magnitude sample is kept with its sign. At index 2 the values 0.3
    // and -0.3 tie, and the later channel wins. The count stays 512 although only 4 samples were
    // written.
    meter.setValuesFromBuffer (two, 4, 2);
    EXPECT_FLOAT_EQ (meter.values.getSample (0, 0), -0.6f);
    EXPECT_FLOAT_EQ (meter.values.getSample (0, 1), -0.9f);
    EXPECT_FLOAT_EQ (meter.values.getSample (0, 2), -0.3f);   // tie: second channel
    EXPECT_FLOAT_EQ (meter.values.getSample (0, 3), 0.4f);
    EXPECT_EQ (meter.getNumValues(), 512);

    const float* three[] = { a, b, c };
    // Index 1 takes 0.95 over -0.9, and index 3 takes -0.41 over 0.4. Index 100 shows that entries
    // never written hold 0.
    meter.setValuesFromBuffer (three, 4, 3);
    EXPECT_FLOAT_EQ (meter.values.getSample (0, 0), -0.6f);
    EXPECT_FLOAT_EQ (meter.values.getSample (0, 1), 0.95f);
    EXPECT_FLOAT_EQ (meter.values.getSample (0, 3), -0.41f);
    EXPECT_FLOAT_EQ (meter.values.getSample (0, 100), 0.0f);

    std::vector<float> longBlock (1000, 0.125f);
    const float* one[] = { longBlock.data() };
    // A longer block grows the capacity to 1000 and writes every sample, yet the count stays 512,
    // whereas setValues caps at 512.
    meter.setValuesFromBuffer (one, 1000, 1);
    EXPECT_EQ (meter.getCapacity(), 1000);
    EXPECT_EQ (meter.getNumValues(), 512);
    EXPECT_FLOAT_EQ (meter.values.getSample (0, 999), 0.125f);

    // Only the first numValues entries are filled: index 511 becomes 0.75 and index 512 keeps
    // 0.125.
    meter.fillValues (0.75f);
    EXPECT_FLOAT_EQ (meter.values.getSample (0, 511), 0.75f);
    EXPECT_FLOAT_EQ (meter.values.getSample (0, 512), 0.125f);
}

namespace
{
// Packs the pixel as ARGB so it compares directly with the colour constants.
juce::uint32 pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}
}

TEST (KsMeter, PaintShowsTheLitRowsFromTheBottom)
{
    MeterProbe meter;
    // Probes sit at segment middles counted from the bottom: segment n is at y = 165 - 10n.
    meter.setSize (20, 161);   // segments of exactly 10 rows

    meter.feed (512, 1.0f);
    meter.timerCallback();
    ASSERT_EQ (meter.getLitSegments(), 14);

    const auto snapshot = meter.createComponentSnapshot (meter.getLocalBounds());

    const juce::uint32 green = 0xff7ebeab, yellow = 0xfff8e58c, unlit = 0xff4d4d49, frame = 0xff686862;

    EXPECT_EQ (pixel (snapshot, 10, 155), green);    // segment 1
    EXPECT_EQ (pixel (snapshot, 10, 45), green);     // segment 12
    EXPECT_EQ (pixel (snapshot, 10, 35), yellow);    // segment 13
    EXPECT_EQ (pixel (snapshot, 10, 25), yellow);    // segment 14, the top lit one
    EXPECT_EQ (pixel (snapshot, 10, 15), unlit);     // segment 15
    EXPECT_EQ (pixel (snapshot, 10, 5), unlit);      // segment 16
    EXPECT_EQ (pixel (snapshot, 0, 80), frame);      // outline

    // Without level every segment is dark.
    for (int i = 0; i < 60; ++i)
        meter.timerCallback();

    // 61 decays take 1.0 to 0.9^61 ≈ 0.0016, about -56 dB, well under the -40.5 dB that still
    // rounds to zero segments.
    ASSERT_EQ (meter.getLitSegments(), 0);
    const auto dark = meter.createComponentSnapshot (meter.getLocalBounds());
    EXPECT_EQ (pixel (dark, 10, 155), unlit);
    EXPECT_EQ (pixel (dark, 10, 25), unlit);
}

TEST (KsMeter, ZeroSizedMeterHasNoImagesAndPaintsBackgroundOnly)
{
    MeterProbe meter;
    // No images exist until the meter gets a size.
    EXPECT_FALSE (meter.litImage.isValid());

    meter.setSize (0, 50);
    EXPECT_FALSE (meter.litImage.isValid());
    EXPECT_FALSE (meter.unlitImage.isValid());

    meter.setSize (12, 90);
    EXPECT_TRUE (meter.litImage.isValid());
    EXPECT_EQ (meter.litImage.getHeight(), 90);

    // A zero height drops both images again.
    meter.setSize (12, 0);
    EXPECT_FALSE (meter.litImage.isValid());
    EXPECT_FALSE (meter.unlitImage.isValid());

    juce::Image canvas (juce::Image::ARGB, 4, 4, true);
    juce::Graphics g (canvas);
    // With no images, paint fills the background in the outline colour.
    meter.paint (g);
    EXPECT_EQ (pixel (canvas, 1, 1), 0xff686862u);
}

TEST (KsMeter, BuiltOffTheMessageThreadBecomesOpaqueOnceLaidOut)
{
    std::unique_ptr<KsMeter> meter;
    // The meter is constructed on a worker thread, and its opacity is checked only after it is
    // sized on the test thread.
    std::thread builder ([&] { meter = std::make_unique<KsMeter>(); });
    builder.join();

    ASSERT_NE (meter, nullptr);
    meter->setSize (10, 50);
    EXPECT_TRUE (meter->isOpaque());

    KsMeter onMessageThread;
    EXPECT_TRUE (onMessageThread.isOpaque());
}
