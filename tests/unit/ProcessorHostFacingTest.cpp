// What a host learns from the processor and hears through it: the latency it
// compensates for, the program name, bypass kept in time with the processed
// signal, and echoes on the beat from the first play.
#include <gtest/gtest.h>

#include "core/ZentavoAudioProcessor.h"
#include "core/BypassDelay.h"
#include "engine/Zentavo_SimpleDelayEngine.h"
#include "MessagePump.h"

#include <thread>

namespace
{
constexpr double rate = 48000.0;
// The look-ahead scales with the rate, so 96000 Hz gives 96.
constexpr int lookAhead = 48;   // 1 ms at 48 kHz

// Reports only the play state and tempo; the test changes both fields between blocks on the same
// thread that reads them.
struct TestPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (bpm);
        return info;
    }

    bool playing = false;
    double bpm = 120.0;
};

struct HostFacing : ::testing::Test
{
    ZentavoAudioProcessor processor;
    juce::MidiBuffer midi;

    void setRow (ZentavoAudioProcessor& p, const juce::String& id, float plain)
    {
        p.setParameterByIndex (p.rowIds.indexOf (id), plain);
    }

    // Sets a row on the fixture's own processor.
    void setRow (const juce::String& id, float plain) { setRow (processor, id, plain); }

    // Waits up to 100 ms plus the machine slack by default; tests that need longer pass their own
    // limit.
    template <typename Condition>
    static int pumpUntil (Condition condition, int limitMs = 100 + busyMachineSlackMs) { return pumpMessagesUntil (condition, limitMs); }

    // Runs `input` through in blocks; `hostBypassFrom` marks the first block
    // (by index) the host bypasses, `hostBypassTo` the first it no longer does.
    juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, int block,
                                     int hostBypassFrom = -1, int hostBypassTo = -1,
                                     std::function<void (int)> beforeBlock = {})
    {
        // out holds only the two main channels. The working buffer has a third channel, the
        // sidechain, which is cleared on every block.
        juce::AudioBuffer<float> out (2, input.getNumSamples());
        juce::AudioBuffer<float> buffer (3, block);
        for (int start = 0, index = 0; start < input.getNumSamples(); start += block, ++index)
        {
            if (beforeBlock)
                beforeBlock (index);

            const int n = juce::jmin (block, input.getNumSamples() - start);
            // Shrinks the last, shorter block without reallocating, keeping the buffer's storage.
            buffer.setSize (3, n, false, false, true);
            buffer.clear();
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, input, ch, start, n);

            // With the default from of -1 no block is bypassed; with a to below 0, bypass runs to
            // the end. For example, 12 and 16 bypass blocks 12 to 15.
            if (index >= hostBypassFrom && (hostBypassTo < 0 || index < hostBypassTo) && hostBypassFrom >= 0)
                processor.processBlockBypassed (buffer, midi);
            else
                processor.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                out.copyFrom (ch, start, buffer, ch, 0, n);
        }
        return out;
    }

    // Puts 0.5 at each listed position on both channels, with silence everywhere else.
    static juce::AudioBuffer<float> impulseAt (int numSamples, std::initializer_list<int> positions)
    {
        juce::AudioBuffer<float> b (2, numSamples);
        b.clear();
        for (auto p : positions)
            for (int ch = 0; ch < 2; ++ch)
                b.setSample (ch, p, 0.5f);
        return b;
    }

    // Returns the first index of the largest magnitude in [from, to); the strict > keeps the
    // earlier of two equal peaks, and an empty range returns from.
    static int peakIndex (const juce::AudioBuffer<float>& b, int channel, int from, int to)
    {
        int best = from;
        for (int i = from; i < to; ++i)
            if (std::abs (b.getSample (channel, i)) > std::abs (b.getSample (channel, best)))
                best = i;
        return best;
    }
};
} // namespace

//==============================================================================
TEST_F (HostFacing, LatencyIsRightWhenPrepareReturns)
{
    setRow ("master_lim", 1.0f);
    processor.prepareToPlay (rate, 512);
    EXPECT_EQ (processor.getLatencySamples(), lookAhead);

    // The look-ahead follows the rate at once.
    processor.prepareToPlay (96000.0, 512);
    // Doubling the rate doubles the look-ahead, with no pumping or audio needed.
    EXPECT_EQ (processor.getLatencySamples(), 96);
}

TEST_F (HostFacing, LimiterSwitchIsReportedFromTheMessageThreadWithoutAudio)
{
    processor.prepareToPlay (rate, 512);
    ASSERT_EQ (processor.getLatencySamples(), 0);

    setRow ("master_lim", 1.0f);
    // With no audio running, only the message loop can carry the change.
    EXPECT_GE (pumpUntil ([&] { return processor.getLatencySamples() == lookAhead; }), 0);

    setRow ("master_lim", 0.0f);
    EXPECT_GE (pumpUntil ([&] { return processor.getLatencySamples() == 0; }), 0);
}

TEST_F (HostFacing, LimiterSwitchedOnAnotherThreadIsReportedOnTheMessageThread)
{
    processor.prepareToPlay (rate, 512);

    // The row is set on another thread, which finishes before pumping starts, so the report must
    // still come through the message thread.
    std::thread automation ([&] { setRow ("master_lim", 1.0f); });
    automation.join();

    EXPECT_GE (pumpUntil ([&] { return processor.getLatencySamples() == lookAhead; }), 0);
}

TEST_F (HostFacing, StateWithTheLimiterOnIsReportedBeforeAnyAudio)
{
    ZentavoAudioProcessor source;
    setRow (source, "master_lim", 1.0f);
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);

    // Prepared first, then given the state, as a host reopening a session.
    processor.prepareToPlay (rate, 512);
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_GE (pumpUntil ([&] { return processor.getLatencySamples() == lookAhead; }), 0);

    // Given the state first, then prepared.
    ZentavoAudioProcessor other;
    other.setStateInformation (chunk.getData(), (int) chunk.getSize());
    // other is never prepared, so the test first waits, with a generous limit, until the message
    // thread has applied the row from the state.
    ASSERT_GE (pumpUntil ([&] { return other.getParameterByIndex (other.rowIds.indexOf ("master_lim")) == 1.0f; }, 5000), 0);
    other.prepareToPlay (rate, 512);
    EXPECT_EQ (other.getLatencySamples(), lookAhead);
}

//==============================================================================
TEST_F (HostFacing, ProgramIsNamedAfterThePresetAndNeverEmpty)
{
    struct Case { const char* presetName; const char* programName; };
    // Empty and whitespace-only names give "Default"; a trailing "*" is kept as is.
    const Case cases[] = {
        { "Warm Echo", "Warm Echo" },
        { "Warm Echo*", "Warm Echo*" },
        { "", "Default" },
        { "   ", "Default" },
    };

    for (const auto& c : cases)
    {
        processor.setPresetName (c.presetName);
        EXPECT_EQ (processor.getProgramName (0), c.programName) << "'" << c.presetName << "'";
    }
}

TEST_F (HostFacing, RenamingTheProgramRenamesThePresetAndNothingElse)
{
    setRow ("simpl_fb", 0.8f);
    processor.setPresetName ("Before");
    const auto before = processor.createPresetXml();

    processor.changeProgramName (0, "After");
    EXPECT_EQ (processor.getProgramName (0), "After");
    EXPECT_EQ (processor.presetNameValue.toString(), "After");

    auto after = processor.createPresetXml();
    // Restoring the old name must make the XML equal, with attributes in the same order, which
    // shows that nothing else changed.
    after.setAttribute ("presetName", "Before");
    EXPECT_TRUE (after.isEquivalentTo (&before, false));

    // An empty name is not a name.
    processor.changeProgramName (0, "  ");
    EXPECT_EQ (processor.getProgramName (0), "After");
}

TEST_F (HostFacing, ProgramRenamedOffTheMessageThreadReachesThePresetName)
{
    // Renamed on a host thread; getProgramName sees it at once, but the preset name value is
    // updated through the message loop.
    std::thread host ([&] { processor.changeProgramName (0, "From The Host"); });
    host.join();

    EXPECT_EQ (processor.getProgramName (0), "From The Host");
    EXPECT_GE (pumpUntil ([&] { return processor.presetNameValue.toString() == "From The Host"; }), 0);
}

//==============================================================================
// The dry path alone (mix 0, unity gains) so the processed signal is the input
// delayed by the limiter; each way of bypassing must keep that timing.
TEST_F (HostFacing, BypassedImpulseComesOutWhereTheProcessedOneDoes)
{
    struct Case { const char* name; bool limiter; int bypass; int expected; };   // bypass: 0 none, 1 switch, 2 host
    const Case cases[] = {
        { "limiter on, processed", true, 0, lookAhead },
        { "limiter on, bypass switch", true, 1, lookAhead },
        { "limiter on, host bypass", true, 2, lookAhead },
        { "limiter off, processed", false, 0, 0 },
        { "limiter off, bypass switch", false, 1, 0 },
        { "limiter off, host bypass", false, 2, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZentavoAudioProcessor p;
        setRow (p, "master_mix", 0.0f);
        setRow (p, "master_lim", c.limiter ? 1.0f : 0.0f);
        setRow (p, "master_byp", c.bypass == 1 ? 1.0f : 0.0f);
        p.prepareToPlay (rate, 256);

        // Let the section gains settle on their new values first.
        juce::AudioBuffer<float> buffer (3, 256);
        // 20 blocks of 256 silent samples, so gain ramps end before the impulse enters.
        for (int b = 0; b < 20; ++b)
        {
            buffer.clear();
            p.processBlock (buffer, midi);
        }

        buffer.clear();
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, 0, 0.5f);

        if (c.bypass == 2)
            p.processBlockBypassed (buffer, midi);
        else
            p.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
        {
            // The peak must sit at the delay for the case, keep its exact height, and nothing else
            // in the block may exceed 0.5.
            EXPECT_EQ (peakIndex (buffer, ch, 0, 256), c.expected) << ch;
            EXPECT_FLOAT_EQ (buffer.getSample (ch, c.expected), 0.5f) << ch;
            EXPECT_FLOAT_EQ (buffer.getMagnitude (ch, 0, 256), 0.5f) << ch;
        }
    }
}

TEST_F (HostFacing, TogglingBypassKeepsTheSignalContinuousAndInTime)
{
    setRow ("master_mix", 0.0f);
    setRow ("master_lim", 1.0f);
    processor.prepareToPlay (rate, 256);
    ASSERT_EQ (processor.getLatencySamples(), lookAhead);
    juce::AudioBuffer<float> silence (2, 256 * 20);
    silence.clear();
    // 20 silent blocks let the gains settle before the signal starts.
    render (silence, 256);   // gains settle on silence

    const int n = 256 * 24;
    juce::AudioBuffer<float> sine (2, n);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
            sine.setSample (ch, i, 0.25f * std::sin (0.031f * (float) i + (float) ch));

    // Blocks 4-7 by the bypass switch, 12-15 by the host, the rest processed.
    const auto out = render (sine, 256, 12, 16, [&] (int block) {
        if (block == 4) setRow ("master_byp", 1.0f);
        if (block == 8) setRow ("master_byp", 0.0f);
    });

    for (int ch = 0; ch < 2; ++ch)
    {
        // The first look-ahead samples come from the line's silent history; after that the output
        // is the input delayed by 48, across all four switches, so nothing jumps.
        for (int i = 0; i < lookAhead; ++i)
            ASSERT_EQ (out.getSample (ch, i), 0.0f) << ch << " " << i;
        for (int i = lookAhead; i < n; ++i)
            ASSERT_NEAR (out.getSample (ch, i), sine.getSample (ch, i - lookAhead), 1.0e-6f) << ch << " " << i;
    }
}

TEST_F (HostFacing, MonoInputIsDuplicatedAndDelayedUnderHostBypass)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.inputBuses.add (juce::AudioChannelSet::disabled());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (processor.setBusesLayout (layout));
    setRow ("master_lim", 1.0f);
    processor.prepareToPlay (rate, 128);

    // Two channels only, matching one main input and a stereo output.
    juce::AudioBuffer<float> buffer (2, 128);
    buffer.clear();
    buffer.setSample (0, 3, 0.5f);
    buffer.setSample (1, 7, 0.9f);   // an output-only channel: whatever it held is dropped
    processor.processBlockBypassed (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
    {
        // The impulse at 3 comes out at 51 on both sides, copied from the single input.
        EXPECT_EQ (peakIndex (buffer, ch, 0, 128), 3 + lookAhead) << ch;
        EXPECT_FLOAT_EQ (buffer.getMagnitude (ch, 0, 128), 0.5f) << ch;
    }
}

TEST (BypassDelayLine, DelaysAcrossBlocksOfAnyLength)
{
    struct Case { int maximum; int delay; int block; int expected; };
    // The expected delay is the requested one clamped to [0, maximum], so a maximum of 0 delays
    // nothing.
    const Case cases[] = {
        { 48, 48, 256, 48 },
        { 48, 48, 7, 48 },      // blocks shorter than the delay
        { 48, 0, 64, 0 },
        { 48, 100, 64, 48 },    // beyond the line: held at its length
        { 0, 48, 64, 0 },       // nothing prepared to delay by
    };

    for (const auto& c : cases)
    {
        BypassDelay d;
        d.prepare (2, c.maximum);
        std::vector<float> left (400, 0.0f), right (400, 0.0f);
        left[10] = 1.0f;
        right[20] = -1.0f;

        // The last block may be shorter, for example one sample when blocks are 7 long, since 400
        // = 57 × 7 + 1.
        for (int start = 0; start < 400; start += c.block)
        {
            float* channels[] = { left.data() + start, right.data() + start };
            d.process (channels, 2, juce::jmin (c.block, 400 - start), c.delay);
        }

        // Returns the first index holding x, or the vector's size if x is absent.
        const auto at = [] (const std::vector<float>& v, float x) { return (int) (std::find (v.begin(), v.end(), x) - v.begin()); };
        EXPECT_EQ (at (left, 1.0f), 10 + c.expected) << c.delay << "/" << c.block;
        EXPECT_EQ (at (right, -1.0f), 20 + c.expected) << c.delay << "/" << c.block;
    }
}

// The line moves whole runs at a time; a sample-at-a-time ring is the
// reference, over delays that change between blocks (the latency follows the
// limiter switch) and block lengths that straddle the line's wrap.
TEST (BypassDelayLine, MatchesASampleAtATimeRingWhateverTheDelaysAndBlocks)
{
    constexpr int maximum = 48, length = 3000;
    const int blocks[] = { 1, 5, 47, 48, 49, 256, 1100, 3000 };
    const int delays[] = { 48, 0, 13, 1, 47, 48, 100, 0, 2 };

    for (const auto block : blocks)
    {
        BypassDelay line;
        line.prepare (2, maximum);

        // maximum + 1 slots, so a delay of maximum reads the oldest slot, the one written 48 steps
        // before, and a delay of 0 reads the sample just written.
        std::vector<float> reference[2] { std::vector<float> (maximum + 1, 0.0f), std::vector<float> (maximum + 1, 0.0f) };
        int referenceWrite = 0;
        juce::Random random (block);

        for (int start = 0, k = 0; start < length; start += block, ++k)
        {
            const auto n = juce::jmin (block, length - start);
            // The delays cycle per block. The reference uses the clamped d, but the line gets the
            // raw delay, so 100 checks that the line clamps it to 48.
            const auto delay = delays[(size_t) k % std::size (delays)];
            const auto d = juce::jlimit (0, maximum, delay);
            std::vector<float> samples[2] { std::vector<float> ((size_t) n), std::vector<float> ((size_t) n) };
            std::vector<float> expected[2] { std::vector<float> ((size_t) n), std::vector<float> ((size_t) n) };

            for (int ch = 0; ch < 2; ++ch)
            {
                // Both channels start from the same write position; it advances by n once, after
                // both are done.
                int write = referenceWrite;

                for (int i = 0; i < n; ++i)
                {
                    samples[ch][(size_t) i] = random.nextFloat() - 0.5f;
                    reference[ch][(size_t) write] = samples[ch][(size_t) i];
                    // For example, with write = 10 and d = 13, the read slot is (10 − 13 + 49) %
                    // 49 = 46.
                    expected[ch][(size_t) i] = reference[ch][(size_t) ((write - d + maximum + 1) % (maximum + 1))];
                    write = (write + 1) % (maximum + 1);
                }
            }

            referenceWrite = (referenceWrite + n) % (maximum + 1);

            float* channels[] = { samples[0].data(), samples[1].data() };
            line.process (channels, 2, n, delay);

            for (int ch = 0; ch < 2; ++ch)
                ASSERT_EQ (samples[ch], expected[ch]) << "block " << block << ", delay " << delay << ", at " << start;
        }
    }
}

// Blocks that only feed the line (bypass off) must leave it as process() would,
// so that switching bypass on reads the same history; and they leave the
// samples alone.
TEST (BypassDelayLine, FeedingWithoutReadingLeavesTheLineAsProcessing)
{
    constexpr int maximum = 48, length = 3000;
    const int blocks[] = { 1, 47, 49, 256, 1100, 3000 };

    for (const auto block : blocks)
    {
        BypassDelay fed, processed;
        fed.prepare (2, maximum);
        processed.prepare (2, maximum);
        juce::Random random (block);

        for (int start = 0, k = 0; start < length; start += block, ++k)
        {
            const auto n = juce::jmin (block, length - start);
            // The delay alternates between the full line and 17, so reads move against the stored
            // history.
            const auto delay = k % 2 == 0 ? maximum : 17;
            std::vector<float> a[2] { std::vector<float> ((size_t) n), std::vector<float> ((size_t) n) };

            for (auto& ch : a)
                for (auto& x : ch)
                    x = random.nextFloat() - 0.5f;

            // b starts as a copy of a and always goes through process, as the reference.
            std::vector<float> b[2] { a[0], a[1] };
            float* aChannels[] = { a[0].data(), a[1].data() };
            float* bChannels[] = { b[0].data(), b[1].data() };
            processed.process (bChannels, 2, n, delay);

            // Every third block is only fed; the others read as well.
            if (k % 3 == 1)
            {
                const std::vector<float> before[2] { a[0], a[1] };
                // write only feeds the line, so the samples must come back untouched.
                fed.write (aChannels, 2, n);

                for (int ch = 0; ch < 2; ++ch)
                    ASSERT_EQ (a[ch], before[ch]) << "block " << block << ", at " << start;
            }
            else
            {
                // A block that reads after fed-only blocks must match the reference exactly, which
                // shows that write stored the same history process would.
                fed.process (aChannels, 2, n, delay);

                for (int ch = 0; ch < 2; ++ch)
                    ASSERT_EQ (a[ch], b[ch]) << "block " << block << ", at " << start;
            }
        }
    }
}

//==============================================================================
// A session at 97 bpm, the plug-in loaded while stopped, then play: echoes of an
// impulse at the play start and of one 0.5 s later land on the synced time.
TEST_F (HostFacing, EchoesLandOnTheBeatFromTheFirstPlay)
{
    struct Case { const char* note; float value; };
    // Row values for the delay time, labelled with the note the test names them after.
    const Case cases[] = { { "1/16", 0.34f }, { "1/4", 0.55f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.note);
        ZentavoAudioProcessor p;
        TestPlayHead playHead;
        playHead.bpm = 97.0;
        p.setPlayHead (&playHead);
        setRow (p, "master_mix", 1.0f);
        setRow (p, "master_lim", 0.0f);
        setRow (p, "simpl_timel_sync", 1.0f);
        setRow (p, "simpl_timel", c.value);
        p.prepareToPlay (rate, 512);

        juce::AudioBuffer<float> buffer (3, 512);
        // 40 stopped blocks (20480 samples) before play, so the tempo is known before the first
        // playing block.
        for (int b = 0; b < 40; ++b)   // stopped
        {
            buffer.clear();
            p.processBlock (buffer, midi);
        }

        playHead.playing = true;
        // 24000 samples is half a second at 48 kHz.
        const int second = 24000;
        // The expected echo spacing comes from the engine's own conversion of the row value and
        // tempo to seconds.
        const auto echo = (double) Zentavo_SimpleDelayEngine::syncNoteSeconds (c.value, 97.0f) * rate;
        // Long enough to hold the second impulse's echo plus a 2000-sample margin.
        const int n = second + (int) echo + 2000;
        auto input = impulseAt (n, { 0, second });
        juce::AudioBuffer<float> out (2, n);
        for (int start = 0; start < n; start += 512)
        {
            const int len = juce::jmin (512, n - start);
            buffer.setSize (3, len, false, false, true);
            buffer.clear();
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, input, ch, start, len);
            p.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                out.copyFrom (ch, start, buffer, ch, 0, len);
        }

        for (int impulse : { 0, second })
        {
            const auto expected = (double) impulse + echo;
            // Searches 300 samples either side of the expected echo; the peak must be within one
            // sample of it and louder than 0.1.
            const int found = peakIndex (out, 0, (int) expected - 300, (int) expected + 300);
            EXPECT_NEAR ((double) found, expected, 1.0) << "impulse at " << impulse;
            EXPECT_GT (std::abs (out.getSample (0, found)), 0.1f) << "impulse at " << impulse;
        }
    }
}
