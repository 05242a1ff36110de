// The effect chain's limiter and ducker heard through the built modules.
#include "support/LimiterLatencyCases.h"

#include <gtest/gtest.h>
#include "tools/host/PluginHost.h"
#include "tools/host/TestSignal.h"

using namespace zentavo::host;

namespace
{
struct ChainFormat
{
    const char* format;
    const char* path;
};

const ChainFormat chainFormats[] = {
    { "VST3", ZENTAVO_VST3_MODULE },
    { "VST", ZENTAVO_VST2_MODULE },
};

class ChainModule : public ::testing::TestWithParam<ChainFormat>
{
protected:
    static constexpr int block = 256;

    LoadedPlugin load (double rate)
    {
        juce::String error;
        auto loaded = loadPlugin (juce::File (GetParam().path), rate, block, error);
        EXPECT_NE (loaded.instance, nullptr) << error;
        return loaded;
    }

    // Runs silent blocks, pumping the message loop, until the condition holds.
    template <typename Condition>
    static bool waitFor (juce::AudioPluginInstance& plugin, Condition condition)
    {
        for (int i = 0; i < 80; ++i)
        {
            settle (plugin, 70, block);
            if (condition())
                return true;
            juce::Thread::sleep (25);
        }
        return condition();
    }

    static RenderOptions options (double rate)
    {
        RenderOptions o;
        o.sampleRate = rate;
        o.blockSize = block;
        return o;
    }

    static float rmsDb (const juce::AudioBuffer<float>& b, double rate, double from, double to)
    {
        const auto start = (int) (from * rate);
        const auto length = (int) ((to - from) * rate);
        const auto rms = juce::jmax (b.getRMSLevel (0, start, length), b.getRMSLevel (1, start, length));
        return juce::Decibels::gainToDecibels (rms, -200.0f);
    }
};
} // namespace

TEST_P (ChainModule, LimiterDelaysTheSoundByTheReportedLatency)
{
    for (const auto& c : limiterLatencyCases)
    {
        const auto rate = c.sampleRate;
        const auto lookAhead = c.lookAhead;
        SCOPED_TRACE (rate);
        auto loaded = load (rate);
        ASSERT_NE (loaded.instance, nullptr);
        auto& plugin = *loaded.instance;
        prepare (plugin, rate, block, true);

        // The dry path alone: every gain at unity, so only the limiter acts.
        setPlainValue (plugin, "master_mix", 0.0f);
        setPlainValue (plugin, "master_lim", 1.0f);
        ASSERT_TRUE (waitFor (plugin, [&] { return plugin.getLatencySamples() == lookAhead; }));

        const auto sine = makeSine (rate, 0.25, 441.0, 0.5f, 2);   // -6 dBFS
        auto out = render (plugin, sine, nullptr, options (rate));

        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < lookAhead; ++i)
                ASSERT_EQ (out.getSample (ch, i), 0.0f) << ch << " " << i;

            for (int i = lookAhead; i < sine.getNumSamples(); ++i)
                ASSERT_EQ (out.getSample (ch, i), sine.getSample (ch, i - lookAhead)) << ch << " " << i;
        }

        // Switched off: no latency and no delay.
        setPlainValue (plugin, "master_lim", 0.0f);
        ASSERT_TRUE (waitFor (plugin, [&] { return plugin.getLatencySamples() == 0; }));
        out = render (plugin, sine, nullptr, options (rate));

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < sine.getNumSamples(); ++i)
                ASSERT_EQ (out.getSample (ch, i), sine.getSample (ch, i)) << ch << " " << i;

        plugin.releaseResources();
    }
}

TEST_P (ChainModule, LimiterHoldsLoudSoundUnderTheCeiling)
{
    const double rate = 48000.0;
    auto loaded = load (rate);
    ASSERT_NE (loaded.instance, nullptr);
    auto& plugin = *loaded.instance;
    prepare (plugin, rate, block, true);

    setPlainValue (plugin, "master_mix", 0.0f);
    setPlainValue (plugin, "master_in", 1.0f);   // +16 dB
    setPlainValue (plugin, "master_lim", 1.0f);
    settle (plugin, 8, block);

    const auto out = render (plugin, makeSine (rate, 0.5, 220.0, 0.5f, 2), nullptr, options (rate));
    const auto ceiling = juce::Decibels::decibelsToGain (-0.1f);
    // The gain covers 99 % of its way down during the look-ahead.
    const auto peak = 0.5f * juce::Decibels::decibelsToGain (16.0f);
    EXPECT_LT (measure (out).peak, peak * ceiling / (peak - 0.01f * (peak - ceiling)));
    EXPECT_GT (rmsDb (out, rate, 0.2, 0.5), -6.0f);
}

TEST_P (ChainModule, SidechainDucksTheWetSignal)
{
    const double rate = 48000.0;
    const auto input = makeSine (rate, 2.0, 330.0, 0.25f, 2);

    // The key: silent for the first second, loud for the second.
    auto key = makeSine (rate, 2.0, 1000.0, 0.5f, 1);
    key.clear (0, (int) rate);
    juce::AudioBuffer<float> silentKey (1, input.getNumSamples());
    silentKey.clear();

    int inputChannels = 0;
    const auto renderWith = [&] (const juce::AudioBuffer<float>& sidechain, bool sidechainEnabled)
    {
        auto loaded = load (rate);
        EXPECT_NE (loaded.instance, nullptr);
        auto& plugin = *loaded.instance;
        prepare (plugin, rate, block, sidechainEnabled);
        inputChannels = plugin.getTotalNumInputChannels();

        for (auto [id, value] : { std::pair { "master_mix", 1.0f }, { "ducker_onoff", 1.0f }, { "ducker_sc", 1.0f },
                                  { "ducker_atk", 0.0f }, { "ducker_rel", 0.0f } })
            EXPECT_TRUE (setPlainValue (plugin, id, value)) << id;

        settle (plugin, 8, block);
        auto out = render (plugin, input, &sidechain, options (rate));
        plugin.releaseResources();
        return out;
    };

    const auto reference = renderWith (silentKey, true);
    const auto ducked = renderWith (key, true);

    // The wet signal (the echoes) is there, and the key pulls it down by the
    // static curve's amount: a key 25 dB over the threshold takes about 24 dB.
    ASSERT_GT (rmsDb (reference, rate, 1.2, 1.9), -40.0f);
    EXPECT_NEAR (rmsDb (ducked, rate, 0.5, 0.95), rmsDb (reference, rate, 0.5, 0.95), 0.01f);
    EXPECT_LT (rmsDb (ducked, rate, 1.2, 1.9), rmsDb (reference, rate, 1.2, 1.9) - 20.0f);

    // A disabled sidechain bus keys nothing, whatever the key switch says
    // (where the format lets the host disable it: VST2 keeps its channels).
    const auto withoutBus = renderWith (key, false);

    if (inputChannels == 2)
        EXPECT_NEAR (rmsDb (withoutBus, rate, 1.2, 1.9), rmsDb (reference, rate, 1.2, 1.9), 0.01f);
}

INSTANTIATE_TEST_SUITE_P (Formats, ChainModule, ::testing::ValuesIn (chainFormats),
                          [] (const auto& info) { return std::string (info.param.format == std::string ("VST3") ? "VST3" : "VST2"); });
