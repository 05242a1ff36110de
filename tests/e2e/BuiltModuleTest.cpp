// The built modules loaded through the framework's plug-in hosting, as a DAW
// loads them.
#include "support/LimiterLatencyCases.h"

#include <gtest/gtest.h>
#include "tools/host/PluginHost.h"
#include "tools/host/TestSignal.h"

using namespace zentavo::host;

namespace
{
struct Module
{
    const char* format;
    const char* path;
    int expectedParameters; // the VST3 wrapper adds its own bypass parameter
};

// VST3 expects one more parameter than VST2; IdentityBusesAndParameters checks that this extra
// parameter after the table rows is named Bypass.
const Module modules[] = {
    { "VST3", ZENTAVO_VST3_MODULE, 123 },
    { "VST", ZENTAVO_VST2_MODULE, 122 },
};

class BuiltModule : public ::testing::TestWithParam<Module>
{
protected:
    static constexpr double rate = 48000.0;
    static constexpr int block = 256;

    LoadedPlugin load()
    {
        juce::String error;
        auto loaded = loadPlugin (juce::File (GetParam().path), rate, block, error);
        // EXPECT rather than ASSERT, because this helper returns a value; each test then asserts
        // on the instance itself.
        EXPECT_NE (loaded.instance, nullptr) << error;
        return loaded;
    }

    static ParameterTable table()
    {
        ParameterTable t;
        // Builds the expected names, ranges and defaults that the loaded parameters are compared
        // against.
        buildParameterTable (t);
        return t;
    }

    // Waits until the plug-in's deferred work has run or the condition holds.
    template <typename Condition>
    static bool waitFor (juce::AudioPluginInstance& plugin, Condition condition)
    {
        // Up to 80 rounds, each running 70 blocks of 256 samples (17920 samples, about 0.37 s at
        // 48 kHz) and then sleeping 25 ms.
        for (int i = 0; i < 80; ++i)
        {
            settle (plugin, 70, block);
            if (condition())
                return true;
            juce::Thread::sleep (25);
        }
        // A final check, so that a change landing during the last sleep still counts.
        return condition();
    }
};
} // namespace

TEST_P (BuiltModule, IdentityBusesAndParameters)
{
    auto loaded = load();
    ASSERT_NE (loaded.instance, nullptr);
    auto& plugin = *loaded.instance;

    EXPECT_EQ (plugin.getName(), "Zentavo_free");
    EXPECT_EQ (loaded.description.manufacturerName, "Kestrune");
    EXPECT_EQ (loaded.description.pluginFormatName, GetParam().format);
    EXPECT_FALSE (loaded.description.isInstrument);
    EXPECT_FALSE (plugin.acceptsMidi());
    EXPECT_FALSE (plugin.producesMidi());
    EXPECT_TRUE (plugin.hasEditor());
    EXPECT_EQ (plugin.getTailLengthSeconds(), 0.0);

    prepare (plugin, rate, block, true);
    // With the sidechain enabled there are three inputs: the stereo main bus plus a one-channel
    // sidechain.
    EXPECT_EQ (plugin.getTotalNumInputChannels(), 3);
    EXPECT_EQ (plugin.getTotalNumOutputChannels(), 2);
    // Only the VST3 run checks bus names, category and version.
    if (juce::String (GetParam().format) == "VST3")
    {
        ASSERT_EQ (plugin.getBusCount (true), 2);
        EXPECT_EQ (plugin.getBus (true, 0)->getName(), "Input");
        EXPECT_EQ (plugin.getBus (true, 1)->getName(), "Sidechain");
        EXPECT_EQ (plugin.getBus (false, 0)->getName(), "Output");
        EXPECT_EQ (loaded.description.category, "Fx|Delay");
        EXPECT_EQ (loaded.description.version, "1.0.2");
    }

    const auto t = table();
    auto& params = plugin.getParameters();
    ASSERT_EQ (params.size(), GetParam().expectedParameters);
    // Compares parameters by index with the table: each name, each default as converted to 0 to 1
    // through its range, and automation support.
    for (int i = 0; i < ParameterTable::numRows; ++i)
    {
        EXPECT_EQ (params[i]->getName (128), t.names[i]) << i;
        EXPECT_NEAR (params[i]->getValue(), t.ranges[(size_t) i].convertTo0to1 (t.defaults[(size_t) i]), 1e-6f) << i;
        EXPECT_TRUE (params[i]->isAutomatable()) << i;
    }
    if (params.size() > ParameterTable::numRows)
        EXPECT_EQ (params[ParameterTable::numRows]->getName (64), "Bypass");
    plugin.releaseResources();
}

TEST_P (BuiltModule, LatencyFollowsTheLimiter)
{
    auto loaded = load();
    ASSERT_NE (loaded.instance, nullptr);
    auto& plugin = *loaded.instance;

    // The host learns of a latency change asynchronously, as a DAW does.
    for (const auto& c : limiterLatencyCases)
    {
        const auto sampleRate = c.sampleRate;
        const auto lookAhead = c.lookAhead;
        // Each case prepares again at its own rate before the limiter is switched on.
        prepare (plugin, sampleRate, block, true);
        setPlainValue (plugin, "master_lim", 1.0f);
        EXPECT_TRUE (waitFor (plugin, [&] { return plugin.getLatencySamples() == lookAhead; })) << sampleRate;
        // This repeats the condition as a plain check, so a failure reports the actual latency.
        EXPECT_EQ (plugin.getLatencySamples(), lookAhead) << sampleRate;
        setPlainValue (plugin, "master_lim", 0.0f);
        EXPECT_TRUE (waitFor (plugin, [&] { return plugin.getLatencySamples() == 0; })) << sampleRate;
    }
    plugin.releaseResources();
}

TEST_P (BuiltModule, SilenceStaysSilentAndASinePasses)
{
    auto loaded = load();
    ASSERT_NE (loaded.instance, nullptr);
    auto& plugin = *loaded.instance;
    prepare (plugin, rate, block, true);

    RenderOptions options;
    options.sampleRate = rate;
    options.blockSize = block;

    // One second of silence; a peak of exactly zero means the plug-in adds nothing of its own.
    juce::AudioBuffer<float> silence (2, (int) rate);
    silence.clear();
    const auto quiet = render (plugin, silence, nullptr, options);
    EXPECT_EQ (measure (quiet).peak, 0.0f);

    // One second of a 440 Hz sine at amplitude 0.5 on two channels; its RMS is about 0.35, well
    // above the 0.05 floor, and a peak of 20 bounds any runaway output.
    const auto sine = makeSine (rate, 1.0, 440.0, 0.5f, 2);
    const auto out = render (plugin, sine, nullptr, options);
    const auto stats = measure (out);
    EXPECT_TRUE (std::isfinite (stats.rms));
    EXPECT_GT (stats.rms, 0.05f);
    EXPECT_LE (stats.peak, 20.0f);

    // Bypassed, the input passes unchanged.
    setPlainValue (plugin, "master_byp", 1.0f);
    // Eight blocks let the bypass switch take effect before rendering.
    settle (plugin, 8, block);
    const auto bypassed = render (plugin, sine, nullptr, options);
    // Checks every 97th sample, about 495 per channel over 48000 samples, for exact equality with
    // the input.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < sine.getNumSamples(); i += 97)
            ASSERT_EQ (bypassed.getSample (ch, i), sine.getSample (ch, i)) << ch << " " << i;
    plugin.releaseResources();
}

TEST_P (BuiltModule, StateChunkRestoresAnotherInstance)
{
    auto a = load();
    auto b = load();
    ASSERT_NE (a.instance, nullptr);
    ASSERT_NE (b.instance, nullptr);
    prepare (*a.instance, rate, block, true);
    prepare (*b.instance, rate, block, true);

    const std::pair<const char*, float> changes[] = {
        { "simpl_timel", 0.25f }, { "simpl_fb", 0.8f }, { "simpl_timerng", 2.0f }, { "amp_pan", 0.1f },
        { "eq_onoff", 1.0f }, { "eq_mid_gain", 0.9f }, { "ducker_rel", 0.3f }, { "master_out", 0.7f },
        { "simpl_offst_moddep1", -0.4f }, { "rnd_range_eq", 0.2f },
    };
    // ASSERT on each write, so an unknown ID stops the test rather than passing silently.
    for (auto& [id, value] : changes)
        ASSERT_TRUE (setPlainValue (*a.instance, id, value)) << id;
    settle (*a.instance, 8, block);

    juce::MemoryBlock chunk;
    a.instance->getStateInformation (chunk);
    ASSERT_GT (chunk.getSize(), 8u);

    b.instance->setStateInformation (chunk.getData(), (int) chunk.getSize());
    // Polled, because the restored values may appear only after the second instance's deferred
    // work runs.
    const bool restored = waitFor (*b.instance, [&] {
        for (auto& [id, value] : changes)
            if (std::abs (getPlainValue (*b.instance, id) - value) > 1e-4f)
                return false;
        return true;
    });
    EXPECT_TRUE (restored);
    // Repeated per ID, so a failure names the parameter that did not come back.
    for (auto& [id, value] : changes)
        EXPECT_NEAR (getPlainValue (*b.instance, id), value, 1e-4f) << id;

    a.instance->releaseResources();
    b.instance->releaseResources();
}

// The VST2 format name is "VST", so instances are named VST3 and VST2 explicitly.
INSTANTIATE_TEST_SUITE_P (Formats, BuiltModule, ::testing::ValuesIn (modules),
                          [] (const auto& info) { return std::string (info.param.format == std::string ("VST3") ? "VST3" : "VST2"); });
