#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

#include "tests/unit/DelayTestRig.h"

namespace
{
    constexpr int echoAtHalfSecond = 24000;   // 0.5 s at 48 kHz: sync value 0.55 at 120 bpm

    // A short Hann-windowed 1 kHz burst: narrow enough in time to separate the
    // echoes, narrow enough in frequency to pass the loop filters untouched.
    void addBurst (juce::AudioBuffer<float>& b, int at, float level)
    {
        const int length = 480;
        for (int i = 0; i < length; ++i)
        {
            const auto w = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * (float) i / (float) length);
            const auto v = level * w * std::sin (juce::MathConstants<float>::twoPi * 1000.0f * (float) i / 48000.0f);
            for (int c = 0; c < b.getNumChannels(); ++c)
                b.setSample (c, at + i, v);
        }
    }

    double correlation (const juce::AudioBuffer<float>& x, int a, const juce::AudioBuffer<float>& y, int b, int length)
    {
        double s = 0.0;
        for (int i = 0; i < length; ++i)
            s += (double) x.getSample (0, a + i) * y.getSample (0, b + i);
        return s;
    }
}

//==============================================================================
TEST (SimpleDelayEngine, SyncedHalfNoteEchoesAtExactSample)
{
    DelayTestRig rig;
    rig.set ("simpl_timel_sync", 1.0f);
    rig.set ("simpl_timel", 0.55f);

    const auto out = rig.render (rig.impulse (30000));

    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (peakMagnitude (out, c, 0, echoAtHalfSecond), 0.0f);
        EXPECT_EQ (peakIndex (out, c, 0, 30000), echoAtHalfSecond);
        EXPECT_GT (out.getSample (c, echoAtHalfSecond), 0.5f);
    }
}

struct TimeCase
{
    const char* name;
    bool synced;
    float value;
    int range;
    float seconds;
    float tolerance;   // the free times come from a fast exponential approximation
};

void PrintTo (const TimeCase& c, std::ostream* os) { *os << c.name; }

class SimpleDelayTimes : public ::testing::TestWithParam<TimeCase> {};

TEST_P (SimpleDelayTimes, LeftTimeFollowsSettings)
{
    const auto& tc = GetParam();
    DelayTestRig rig;
    rig.set ("simpl_timel_sync", tc.synced ? 1.0f : 0.0f);
    rig.set ("simpl_timel", tc.value);
    rig.set ("simpl_timerng", (float) tc.range);

    rig.render (rig.silence (512));
    EXPECT_NEAR (rig.engine.getLeftTargetTime(), tc.seconds, tc.seconds * tc.tolerance);
}

INSTANTIATE_TEST_SUITE_P (Cases, SimpleDelayTimes, ::testing::Values (
    TimeCase { "SyncZeroHeldAtShortest",    true,  0.0f,  1, 0.03f,     1.0e-6f },
    TimeCase { "SyncOneHeldAtLongest",      true,  1.0f,  1, 4.0f,      1.0e-6f },
    TimeCase { "SyncHalfNote",              true,  0.55f, 1, 0.5f,      1.0e-6f },
    TimeCase { "SyncIgnoresRange",          true,  0.55f, 2, 0.5f,      1.0e-6f },
    TimeCase { "FreeRangeOneMiddle",        false, 0.5f,  1, 0.316228f, 2.0e-6f },
    // Between the ends a free time is min x (max / min)^value.
    TimeCase { "FreeRangeOneQuarter",       false, 0.25f, 1, 0.177828f, 1.0e-3f },
    TimeCase { "FreeRangeOneThreeQuarters", false, 0.75f, 1, 0.562341f, 1.0e-3f },
    TimeCase { "FreeRangeZeroMiddle",       false, 0.5f,  0, 0.0948683f, 5.0e-3f },
    TimeCase { "FreeRangeTwoQuarter",       false, 0.25f, 2, 1.131371f, 1.0e-3f },
    TimeCase { "FreeRangeTwoMiddle",        false, 0.5f,  2, 1.6f,      1.0e-3f },
    TimeCase { "FreeRangeZeroBottom",       false, 0.0f,  0, 0.03f,     5.0e-3f },
    TimeCase { "FreeRangeZeroTop",          false, 1.0f,  0, 0.3f,      1.0e-4f },
    TimeCase { "FreeRangeTwoTop",           false, 1.0f,  2, 3.2f,      1.0e-4f },
    TimeCase { "FreeRangeOutOfTableIsHeld", false, 1.0f,  7, 3.2f,      1.0e-4f }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (SimpleDelayEngine, ShortestAndLongestSyncedEchoesLandOnTheirSamples)
{
    DelayTestRig rig;
    rig.set ("simpl_timel_sync", 1.0f);
    rig.set ("simpl_timel", 0.0f);
    auto out = rig.render (rig.impulse (3000));
    EXPECT_EQ (peakMagnitude (out, 0, 0, 1439), 0.0f);
    EXPECT_EQ (peakIndex (out, 0, 0, 3000), 1440);

    DelayTestRig longRig;
    longRig.set ("simpl_timel_sync", 1.0f);
    longRig.set ("simpl_timel", 1.0f);
    out = longRig.render (longRig.impulse (200000));
    EXPECT_EQ (peakMagnitude (out, 0, 0, 192000), 0.0f);
    EXPECT_EQ (peakIndex (out, 0, 0, 200000), 192000);
}

TEST (SimpleDelayEngine, SyncNoteTableEnds)
{
    EXPECT_FLOAT_EQ (Zentavo_SimpleDelayEngine::syncNoteSeconds (0.0f, 60.0f), 1.875f / 60.0f);
    EXPECT_FLOAT_EQ (Zentavo_SimpleDelayEngine::syncNoteSeconds (1.0f, 60.0f), 960.0f / 60.0f);
    EXPECT_FLOAT_EQ (Zentavo_SimpleDelayEngine::syncNoteSeconds (0.55f, 120.0f), 0.5f);
    EXPECT_EQ (Zentavo_SimpleDelayEngine::syncNoteSeconds (-0.1f, 120.0f), 0.0f);
    EXPECT_EQ (Zentavo_SimpleDelayEngine::syncNoteSeconds (std::nanf (""), 120.0f), 0.0f);
}

// Each note length heard as the first echo of an impulse. Every group of a
// plain note, the next shorter dotted note and the plain note's triplet
// shares a tempo that puts the plain note at 1.5 s, so no time is held at the
// 0.03..4 s limits, and at 192 kHz a change of any length in its last digit
// moves its echo by three samples or more.
TEST (SimpleDelayEngine, EverySyncNoteEchoesAfterItsLength)
{
    struct SyncNote { const char* name; double secondsAtOneBpm; float bpm; };

    static constexpr SyncNote notes[] = {
        { "4/1",   960.0,   640.0f }, { "2/1.",   720.0,  640.0f }, { "4/1T",  639.36, 640.0f },
        { "2/1",   480.0,   320.0f }, { "1/1.",   360.0,  320.0f }, { "2/1T",  319.68, 320.0f },
        { "1/1",   240.0,   160.0f }, { "1/2.",   180.0,  160.0f }, { "1/1T",  159.84, 160.0f },
        { "1/2",   120.0,    80.0f }, { "1/4.",    90.0,   80.0f }, { "1/2T",   79.92,  80.0f },
        { "1/4",    60.0,    40.0f }, { "1/8.",    45.0,   40.0f }, { "1/4T",   39.96,  40.0f },
        { "1/8",    30.0,    20.0f }, { "1/16.",   22.5,   20.0f }, { "1/8T",   19.98,  20.0f },
        { "1/16",   15.0,    10.0f }, { "1/32.",   11.25,  10.0f }, { "1/16T",   9.99,  10.0f },
        { "1/32",    7.5,     5.0f }, { "1/64.",    5.625,  5.0f }, { "1/32T",   4.995,  5.0f },
        { "1/64",    3.75,    2.5f }, { "1/128.",   2.8125, 2.5f }, { "1/64T",   2.4975, 2.5f },
        { "1/128",   1.875,   1.25f },
    };

    static_assert (std::size (notes) == Zentavo_SimpleDelayEngine::numSyncNotes);
    constexpr double rate = 192000.0;

    for (size_t index = 0; index < std::size (notes); ++index)
    {
        const auto& note = notes[index];
        SCOPED_TRACE (std::string ("note ") + note.name);

        const auto seconds = note.secondsAtOneBpm / note.bpm;
        ASSERT_GT (seconds, 0.1);
        ASSERT_LT (seconds, 3.9);

        DelayTestRig rig (rate);
        rig.set ("simpl_timel_sync", 1.0f);
        // The middle of the value slot that picks this note: 1 is the longest.
        rig.set ("simpl_timel", (27.5f - (float) index) / 28.0f);
        rig.engine.setTempo (note.bpm);

        const auto exact = seconds * rate;
        const auto out = rig.render (rig.impulse ((int) exact + 2));

        // The echo starts on the whole part of its position, read through the
        // first tap; float rounding may move that position by a hair.
        int onset = 0;
        while (onset < out.getNumSamples() && out.getSample (0, onset) == 0.0f)
            ++onset;

        EXPECT_NEAR ((double) onset, exact - 0.5, 0.6) << "echo at sample " << onset << ", length " << exact << " samples";
        EXPECT_NEAR (rig.engine.getLeftTargetTime(), seconds, seconds * 1.0e-6);
    }
}

TEST (SimpleDelayEngine, TempoChangesSyncedTime)
{
    DelayTestRig rig;
    rig.set ("simpl_timel_sync", 1.0f);
    rig.set ("simpl_timel", 0.55f);
    rig.engine.setTempo (60.0f);

    const auto out = rig.render (rig.impulse (50000));
    EXPECT_EQ (peakIndex (out, 0, 0, 50000), 48000);
}

//==============================================================================
struct OffsetCase { float offset, ratio; };
void PrintTo (const OffsetCase& c, std::ostream* os) { *os << "offset " << c.offset; }

class SimpleDelayOffset : public ::testing::TestWithParam<OffsetCase> {};

TEST_P (SimpleDelayOffset, RightTimeIsLeftTimesRatio)
{
    DelayTestRig rig;
    rig.set ("simpl_timel_sync", 1.0f);
    rig.set ("simpl_timel", 0.55f);
    rig.set ("simpl_offst", GetParam().offset);

    const auto out = rig.render (rig.impulse (34000));
    // The cube and cube root come from fast approximations.
    EXPECT_NEAR (rig.engine.getRightTargetTime() / rig.engine.getLeftTargetTime(), GetParam().ratio, 2.0e-5);
    EXPECT_EQ (peakIndex (out, 0, 0, 34000), echoAtHalfSecond);
    EXPECT_NEAR (peakIndex (out, 1, 0, 34000), echoAtHalfSecond * GetParam().ratio, 1.0);
}

// Below the centre the ratio is 0.7 + 0.3 cbrt (2 o), above it 1 + 0.3 (2 o - 1)^3.
INSTANTIATE_TEST_SUITE_P (Cases, SimpleDelayOffset, ::testing::Values (
    OffsetCase { 0.0f, 0.7f }, OffsetCase { 0.1f, 0.875441f }, OffsetCase { 0.25f, 0.938110f }, OffsetCase { 0.4f, 0.978495f },
    OffsetCase { 0.5f, 1.0f }, OffsetCase { 0.6f, 1.0024f }, OffsetCase { 0.75f, 1.0375f }, OffsetCase { 0.9f, 1.1536f },
    OffsetCase { 1.0f, 1.3f }));

TEST (SimpleDelayEngine, CentredOffsetIsExactlyNeutral)
{
    DelayTestRig rig;
    rig.set ("simpl_offst", 0.5f);
    rig.render (rig.silence (512));
    EXPECT_EQ (rig.engine.getRightTargetTime(), rig.engine.getLeftTargetTime());
}

// The longest linked right time (4 s stretched by 1.3) must fit the ring
// together with its interpolation tap, and nothing may leak out earlier.
TEST (SimpleDelayEngine, LongestLinkedRightTimeFitsTheRing)
{
    DelayTestRig rig;
    rig.set ("simpl_timel_sync", 1.0f);
    rig.set ("simpl_timel", 1.0f);
    rig.set ("simpl_offst", 1.0f);

    const int rightEcho = 249600;   // 5.2 s
    const auto out = rig.render (rig.impulse (rightEcho + 2000));

    EXPECT_EQ (peakIndex (out, 0, 0, 193000), 192000);
    EXPECT_EQ (peakMagnitude (out, 1, 0, rightEcho - 1), 0.0f);
    EXPECT_EQ (peakIndex (out, 1, 0, rightEcho + 2000), rightEcho);
    EXPECT_GT (out.getSample (1, rightEcho), 0.5f);
}

TEST (SimpleDelayEngine, UnlinkedRightFollowsItsOwnTimeWithoutPingPong)
{
    DelayTestRig rig;
    rig.set ("simpl_unlink", 1.0f);
    rig.set ("simpl_pingpong", 1.0f);
    rig.set ("simpl_offst", 1.0f);
    rig.set ("simpl_timel_sync", 1.0f);
    rig.set ("simpl_timel", 0.55f);           // 0.5 s
    rig.set ("simpl_timer_sync", 1.0f);
    rig.set ("simpl_timer", 0.45f);           // 27 - 12 = 15: 30 / 120 = 0.25 s

    auto out = rig.render (rig.impulse (30000));
    EXPECT_FLOAT_EQ (rig.engine.getRightTargetTime(), 0.25f);
    EXPECT_EQ (peakIndex (out, 1, 0, 14000), 12000);
    EXPECT_EQ (peakIndex (out, 0, 0, 30000), echoAtHalfSecond);

    // With ping-pong the right line would carry the left echo at unity; here it
    // only sees the 1 % cross-feedback floor.
    DelayTestRig leftOnly;
    leftOnly.set ("simpl_unlink", 1.0f);
    leftOnly.set ("simpl_pingpong", 1.0f);
    leftOnly.set ("simpl_timel_sync", 1.0f);
    leftOnly.set ("simpl_timel", 0.55f);
    leftOnly.set ("simpl_timer_sync", 1.0f);
    leftOnly.set ("simpl_timer", 0.55f);
    out = leftOnly.render (leftOnly.impulse (50000, 0, 1.0f, true, false));
    EXPECT_LT (peakMagnitude (out, 1, 0, 50000), 0.01f * peakMagnitude (out, 0, 0, 50000));
}

TEST (SimpleDelayEngine, PingPongAlternatesSides)
{
    DelayTestRig rig;
    rig.set ("simpl_timel_sync", 1.0f);
    rig.set ("simpl_timel", 0.55f);
    rig.set ("simpl_pingpong", 1.0f);

    const int t = echoAtHalfSecond;
    const auto out = rig.render (rig.impulse (3 * t + 2000, 0, 1.0f, true, false));

    const auto first = peakMagnitude (out, 0, t - 100, t + 100);
    EXPECT_EQ (peakIndex (out, 0, 0, t + 100), t);
    EXPECT_EQ (peakMagnitude (out, 1, 0, 2 * t), 0.0f);
    // Each pass through the loop's low-pass smears the echo by a sample or so.
    EXPECT_NEAR (peakIndex (out, 1, 0, 2 * t + 100), 2 * t, 2);
    EXPECT_LT (peakMagnitude (out, 0, 2 * t - 100, 2 * t + 100), 0.05f * first);
    EXPECT_NEAR (peakIndex (out, 0, 2 * t - 100, 3 * t + 100), 3 * t, 3);
    EXPECT_LT (peakMagnitude (out, 1, 3 * t - 100, 3 * t + 100), 0.05f * first);
}

//==============================================================================
struct DecayCase { float feedback, ratio, tolerance; };
void PrintTo (const DecayCase& c, std::ostream* os) { *os << "feedback " << c.feedback; }

class SimpleDelayDecay : public ::testing::TestWithParam<DecayCase> {};

TEST_P (SimpleDelayDecay, EachRepeatScalesByLoopGain)
{
    DelayTestRig rig;
    rig.set ("simpl_timel_sync", 1.0f);
    rig.set ("simpl_timel", 0.55f);
    rig.set ("simpl_fb", GetParam().feedback);

    // Let the write-gain dip of the first time setting pass before the burst.
    const int pre = 2 * 48000;
    const int t = echoAtHalfSecond;
    auto in = rig.silence (pre + 4 * t + 1000);
    addBurst (in, pre, 0.1f);
    const auto out = rig.render (in);

    const auto echo = [&] (int k) { return std::sqrt (energy (out, 0, pre + k * t - 200, pre + k * t + 700)); };

    EXPECT_NEAR (echo (2) / echo (1), GetParam().ratio, GetParam().tolerance);
    EXPECT_NEAR (echo (3) / echo (2), GetParam().ratio, GetParam().tolerance);
}

// 1.08 · fb^0.75 with fb held at 0.01 or above, times the saturator's small-signal gain.
INSTANTIATE_TEST_SUITE_P (Cases, SimpleDelayDecay, ::testing::Values (
    DecayCase { 0.25f, 0.38184f * 1.0042f, 0.01f },
    DecayCase { 0.5f, 0.6422f * 1.0042f, 0.01f },
    DecayCase { 0.8f, 0.91357f * 1.0042f, 0.01f },
    DecayCase { 0.0f, 0.03415f * 1.0042f, 0.002f }));

TEST (SimpleDelayEngine, FeedbackInversionFlipsEveryRepeat)
{
    DelayTestRig rig;
    rig.set ("simpl_timel_sync", 1.0f);
    rig.set ("simpl_timel", 0.55f);
    rig.set ("simpl_fbinv", 1.0f);

    const int pre = 2 * 48000;
    const int t = echoAtHalfSecond;
    auto in = rig.silence (pre + 3 * t + 1000);
    addBurst (in, pre, 0.1f);
    const auto out = rig.render (in);

    EXPECT_GT (correlation (in, pre, out, pre + t, 480), 0.0);
    EXPECT_LT (correlation (out, pre + t, out, pre + 2 * t, 480), 0.0);
    EXPECT_GT (correlation (out, pre + t, out, pre + 3 * t, 480), 0.0);
}

TEST (SimpleDelayEngine, FullFeedbackStaysFiniteAndBounded)
{
    DelayTestRig rig;
    rig.set ("simpl_timel", 0.0f);
    rig.set ("simpl_fb", 1.0f);
    rig.set ("simpl_xfb", 1.0f);
    rig.set ("simpl_lp", 1.0f);

    juce::Random random (42);
    auto in = rig.silence (4 * 48000);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 48000; ++i)
            in.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);

    const auto out = rig.render (in);

    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < out.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (out.getSample (c, i)));

        EXPECT_LT (peakMagnitude (out, c, 0, out.getNumSamples()), 10.0f);
        // The loop keeps ringing rather than dying away or running off.
        EXPECT_GT (peakMagnitude (out, c, 3 * 48000, 4 * 48000), 0.1f);
    }
}

TEST (SimpleDelayEngine, LoopFiltersNeverLeaveTheLoop)
{
    DelayTestRig rig;
    rig.set ("simpl_hp", 0.0f);
    rig.set ("simpl_lp", 1.0f);
    // The position glides from its start at 0 to the 0.01 floor over 24 blocks.
    rig.render (rig.silence (512 * 30));

    EXPECT_NEAR (rig.engine.getHighPassCutoff(), 36.315f, 0.01f);
    EXPECT_LT (rig.engine.getLowPassCutoff(), 17000.0f);
    EXPECT_GT (rig.engine.getLowPassCutoff(), 16999.0f);

    // At 32 kHz the low-pass top is half the rate and stays just under it.
    DelayTestRig slow (32000.0);
    slow.render (slow.silence (512 * 30));
    EXPECT_LT (slow.engine.getLowPassCutoff(), 16000.0f);
    EXPECT_GT (slow.engine.getLowPassCutoff(), 15999.0f);
}

struct CutoffCase { float position; float highPassHz; float lowPassHz; };

TEST (SimpleDelayEngine, LoopFilterCutoffsFollowTheirLogLaws)
{
    // At 48 kHz: high-pass 35 x 40^p Hz, low-pass 250 x 68^p Hz.
    const CutoffCase cases[] = { { 0.25f, 88.0203f, 717.905f }, { 0.5f, 221.359f, 2061.55f }, { 0.75f, 556.690f, 5920.0f } };

    for (const auto& c : cases)
    {
        DelayTestRig rig;
        rig.set ("simpl_hp", c.position);
        rig.set ("simpl_lp", c.position);
        rig.render (rig.silence (512 * 30));
        EXPECT_NEAR (rig.engine.getHighPassCutoff(), c.highPassHz, c.highPassHz * 1.0e-4f) << c.position;
        EXPECT_NEAR (rig.engine.getLowPassCutoff(), c.lowPassHz, c.lowPassHz * 1.0e-4f) << c.position;
    }
}

TEST (SimpleDelayEngine, ClearFlagSilencesEchoesFromNextBlock)
{
    DelayTestRig rig;
    rig.set ("simpl_timel_sync", 1.0f);
    rig.set ("simpl_timel", 0.55f);
    rig.set ("simpl_fb", 0.9f);

    auto out = rig.render (rig.impulse (30000));
    ASSERT_GT (peakMagnitude (out, 0, 0, 30000), 0.5f);

    rig.params.clearRequested = true;
    out = rig.render (rig.silence (3 * echoAtHalfSecond));

    EXPECT_FALSE (rig.params.clearRequested.load());
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (peakMagnitude (out, c, 0, echoAtHalfSecond), 0.0f);
        EXPECT_LT (peakMagnitude (out, c, 0, out.getNumSamples()), 0.01f);
    }
}

TEST (SimpleDelayEngine, ResetClearsLinesAndFilters)
{
    DelayTestRig rig;
    rig.set ("simpl_timel_sync", 1.0f);
    rig.set ("simpl_timel", 0.55f);
    rig.render (rig.impulse (30000));

    rig.engine.reset();
    const auto out = rig.render (rig.silence (3 * echoAtHalfSecond));
    EXPECT_EQ (peakMagnitude (out, 0, 0, out.getNumSamples()), 0.0f);
    EXPECT_EQ (peakMagnitude (out, 1, 0, out.getNumSamples()), 0.0f);
}

TEST (SimpleDelayEngine, BlocksLongerThanPreparedAreProcessedInPieces)
{
    DelayTestRig rig (48000.0, 256);
    rig.set ("simpl_timel_sync", 1.0f);
    rig.set ("simpl_timel", 0.55f);

    const auto out = rig.render (rig.impulse (30000), 4096);
    EXPECT_EQ (peakMagnitude (out, 0, 0, echoAtHalfSecond), 0.0f);
    EXPECT_EQ (peakIndex (out, 0, 0, 30000), echoAtHalfSecond);
}

TEST (SimpleDelayEngine, MonoBlockRunsTheLeftPathOnly)
{
    DelayTestRig rig (48000.0, 512, 1);
    rig.set ("simpl_timel_sync", 1.0f);
    rig.set ("simpl_timel", 0.55f);
    rig.set ("simpl_pingpong", 1.0f);

    const auto out = rig.render (rig.impulse (30000));
    EXPECT_EQ (out.getNumChannels(), 1);
    EXPECT_EQ (peakIndex (out, 0, 0, 30000), echoAtHalfSecond);
}

TEST (SimpleDelayEngine, GlidesToANewTime)
{
    DelayTestRig rig;
    rig.set ("simpl_timel_sync", 1.0f);
    rig.set ("simpl_timel", 0.55f);
    rig.render (rig.silence (512));

    // A new time is reached smoothly over about a second, not at once.
    rig.set ("simpl_timel", 0.45f);
    auto in = rig.silence (48000 * 3);
    for (int i = 0; i < in.getNumSamples(); ++i)
        in.setSample (0, i, std::sin (0.02f * (float) i));
    const auto out = rig.render (in);

    float largestStep = 0.0f;
    for (int i = 1; i < out.getNumSamples(); ++i)
        largestStep = juce::jmax (largestStep, std::abs (out.getSample (0, i) - out.getSample (0, i - 1)));

    EXPECT_LT (largestStep, 0.1f);
    EXPECT_FLOAT_EQ (rig.engine.getLeftTargetTime(), 0.25f);
}

// The glide must arrive: after a change the echo ends up on the exact sample of
// the new time, not a few samples short of it.
TEST (SimpleDelayEngine, GlideArrivesAtTheNewTime)
{
    DelayTestRig rig;
    rig.set ("simpl_timel_sync", 1.0f);
    rig.set ("simpl_timel", 0.55f);
    rig.render (rig.silence (512));

    rig.engine.setTempo (60.0f);   // 0.5 s becomes 1 s
    rig.render (rig.silence (5 * 48000));

    const auto out = rig.render (rig.impulse (50000));
    EXPECT_EQ (peakMagnitude (out, 0, 0, 47999), 0.0f);
    EXPECT_EQ (peakIndex (out, 0, 0, 50000), 48000);
}

// The offset is the one value the engine modulates: a full positive amount
// moves the ratio a tenth of the way that is left towards 1.3.
TEST (SimpleDelayEngine, ModulatedOffsetStretchesTheRightTime)
{
    DelayTestRig rig;
    juce::HeapBlock<char> memory;
    juce::dsp::AudioBlock<float> modSignals (memory, 8, 512);
    modSignals.clear();
    modSignals.getSingleChannelBlock (2).fill (1.0f);   // source 3
    rig.engine.setModulationBlock (modSignals);

    rig.set ("simpl_offst", 0.5f);
    rig.set ("simpl_offst_modsrc1", 3.0f);
    rig.set ("simpl_offst_moddep1", 1.0f);
    ASSERT_TRUE (rig.params.modulated[DelayParams::knobOffset].load());

    rig.render (rig.silence (512));
    EXPECT_NEAR (rig.engine.getRightTargetTime() / rig.engine.getLeftTargetTime(), 1.0f + 0.1f * 0.999999f * 0.5f, 1.0e-6f);

    // Held at 1.3 whatever the amount.
    rig.set ("simpl_offst", 1.0f);
    rig.render (rig.silence (512));
    EXPECT_NEAR (rig.engine.getRightTargetTime() / rig.engine.getLeftTargetTime(), 1.3f, 1.0e-6f);

    // With no source the amount is gone.
    rig.set ("simpl_offst_modsrc1", 0.0f);
    rig.set ("simpl_offst", 0.5f);
    rig.render (rig.silence (512));
    EXPECT_EQ (rig.engine.getRightTargetTime(), rig.engine.getLeftTargetTime());
}

TEST (SimpleDelayEngine, TimeChangesDipTheWriteGain)
{
    DelayTestRig rig;
    rig.render (rig.silence (48000));
    EXPECT_EQ (rig.engine.getWriteGainTarget(), 1.0f);

    // Unlinked, a left-only change dips towards 0.7; a right change towards 0.75.
    rig.set ("simpl_unlink", 1.0f);
    rig.render (rig.silence (48000));
    rig.set ("simpl_timel", 0.7f);
    rig.render (rig.silence (512));
    EXPECT_EQ (rig.engine.getWriteGainTarget(), 0.7f);

    rig.render (rig.silence (48000));
    rig.set ("simpl_timer", 0.7f);
    rig.render (rig.silence (512));
    EXPECT_EQ (rig.engine.getWriteGainTarget(), 0.75f);
}
