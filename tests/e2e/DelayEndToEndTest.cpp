/*
 * Drives the built VST3 and VST2 modules through the test host to check the delay. Each test gets
 * a fresh instance from load, prepared at 48 kHz with 512-sample blocks, set to wet only with the
 * limiter off, given the test's settings and run for 300 blocks. It then renders an impulse or
 * noise and inspects the output. The tests check that a tempo-synced echo lands on an exact
 * sample, that the host tempo applies only while playing, and that every delay mode gives
 * byte-identical output.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tools/host/PluginHost.h"

using namespace zentavo::host;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    struct Module
    {
        const char* name;
        const char* path;
    };

    // Lets the test framework print each parameter as its short name.
    void PrintTo (const Module& m, std::ostream* os) { *os << m.name; }

    class DelayThroughModule : public ::testing::TestWithParam<Module>
    {
    protected:
        // A fresh instance with the wet signal alone at the output and the given settings.
        std::unique_ptr<juce::AudioPluginInstance> load (std::initializer_list<std::pair<const char*, float>> settings)
        {
            juce::String error;
            auto loaded = loadPlugin (juce::File (GetParam().path), rate, blockSize, error);
            EXPECT_NE (loaded.instance, nullptr) << error;
            // Returns empty so that the caller's ASSERT_NE stops the test.
            if (loaded.instance == nullptr)
                return {};

            prepare (*loaded.instance, rate, blockSize, true);
            setPlainValue (*loaded.instance, "master_mix", 1.0f);
            setPlainValue (*loaded.instance, "master_lim", 0.0f);
            for (const auto& [id, value] : settings)
                EXPECT_TRUE (setPlainValue (*loaded.instance, id, value)) << id;

            // 300 blocks of 512 samples is 153600 samples, 3.2 s at 48 kHz, before any output is
            // measured.
            settle (*loaded.instance, 300, blockSize);
            return std::move (loaded.instance);
        }

        static juce::AudioBuffer<float> impulse (int numSamples)
        {
            juce::AudioBuffer<float> b (2, numSamples);
            b.clear();
            b.setSample (0, 0, 0.5f);
            b.setSample (1, 0, 0.5f);
            return b;
        }

        // The strict comparison keeps the earliest of equal peaks; an all-silent channel yields 0.
        static int peakIndex (const juce::AudioBuffer<float>& b, int channel)
        {
            int best = 0;
            for (int i = 0; i < b.getNumSamples(); ++i)
                if (std::abs (b.getSample (channel, i)) > std::abs (b.getSample (channel, best)))
                    best = i;
            return best;
        }
    };
}

TEST_P (DelayThroughModule, SyncedEchoLandsOnExactSample)
{
    // At 120 bpm this setting is expected to echo 24000 samples later, half a second at 48 kHz.
    auto plugin = load ({ { "simpl_timel_sync", 1.0f }, { "simpl_timel", 0.55f } });
    ASSERT_NE (plugin, nullptr);

    RenderOptions options;
    options.bpm = 120.0;
    const auto out = render (*plugin, impulse (30000), nullptr, options);

    for (int c = 0; c < 2; ++c)
    {
        // Samples 0 to 23998, including the input impulse itself, must stay silent, since only the
        // wet signal reaches the output.
        EXPECT_LT (out.getMagnitude (c, 0, 23999), 1.0e-6f);
        EXPECT_EQ (peakIndex (out, c), 24000);
        EXPECT_GT (out.getSample (c, 24000), 0.2f);
    }

    plugin->releaseResources();
}

TEST_P (DelayThroughModule, TempoReachesTheDelayOnlyWhilePlaying)
{
    for (const bool playing : { false, true })
    {
        auto plugin = load ({ { "simpl_timel_sync", 1.0f }, { "simpl_timel", 0.55f } });
        ASSERT_NE (plugin, nullptr);

        RenderOptions options;
        options.bpm = 60.0;
        options.playing = playing;

        // The new time glides in over the first seconds; the impulse comes after.
        const int preRoll = 4 * 48000;
        auto in = impulse (preRoll + 50000);
        in.clear();
        in.setSample (0, preRoll, 0.5f);
        const auto out = render (*plugin, in, nullptr, options);

        // Stopped, the delay keeps its own 120 bpm.
        EXPECT_EQ (peakIndex (out, 0), preRoll + (playing ? 48000 : 24000)) << (playing ? "playing" : "stopped");
        plugin->releaseResources();
    }
}

TEST_P (DelayThroughModule, EveryDelayModeSoundsTheSame)
{
    // A fixed seed makes the half second of noise, with values from -0.5 to 0.5, the same on every
    // run.
    juce::Random random (11);
    juce::AudioBuffer<float> noise (2, 24000);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample (c, i, random.nextFloat() - 0.5f);

    juce::AudioBuffer<float> reference;

    for (int mode = 0; mode <= 5; ++mode)
    {
        auto plugin = load ({ { "delaymode", (float) mode }, { "simpl_timel", 0.1f }, { "simpl_fb", 0.7f } });
        ASSERT_NE (plugin, nullptr);

        const auto out = render (*plugin, noise, nullptr, RenderOptions {});
        plugin->releaseResources();

        if (mode == 0)
        {
            reference = out;
            // The reference must carry signal in its second half, so that identical silence cannot
            // pass as a match.
            ASSERT_GT (reference.getRMSLevel (0, 12000, 12000), 0.01f);
            continue;
        }

        for (int c = 0; c < 2; ++c)
            EXPECT_EQ (std::memcmp (out.getReadPointer (c), reference.getReadPointer (c),
                                    sizeof (float) * (size_t) out.getNumSamples()), 0)
                << "delaymode " << mode << " channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P (Modules, DelayThroughModule, ::testing::Values (
    Module { "VST3", ZENTAVO_VST3_MODULE }, Module { "VST2", ZENTAVO_VST2_MODULE }),
    [] (const auto& info) { return std::string (info.param.name); });
