// What a host sees and hears of the built modules: the latency it learns
// without waiting for audio, the program name, bypass in time with the
// processed signal.
#include <gtest/gtest.h>
#include "tools/host/PluginHost.h"
#include "tools/host/Vst3ProgramList.h"

// A report promised "by the next timer tick" is checked against the tick's
// period plus this much: CTest runs many test processes at once, and a loaded
// machine runs the message loop late. What such a check guards against is a
// report that never comes without audio, which no slack hides.
static constexpr int busyMachineSlackMs = 900;

using namespace zentavo::host;

namespace
{
struct HostFacingFormat
{
    const char* format;
    const char* path;
};

void PrintTo (const HostFacingFormat& f, std::ostream* os) { *os << f.format; }

const HostFacingFormat hostFacingFormats[] = {
    { "VST3", ZENTAVO_VST3_MODULE },
    { "VST", ZENTAVO_VST2_MODULE },
};

constexpr double rate = 48000.0;
constexpr int block = 256;
constexpr int lookAhead = 48;

class HostFacingModule : public ::testing::TestWithParam<HostFacingFormat>
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> loadPrepared()
    {
        juce::String error;
        auto loaded = loadPlugin (juce::File (GetParam().path), rate, block, error);
        EXPECT_NE (loaded.instance, nullptr) << error;
        if (loaded.instance != nullptr)
            prepare (*loaded.instance, rate, block, true);
        return std::move (loaded.instance);
    }

    static juce::AudioBuffer<float> processImpulse (juce::AudioPluginInstance& plugin, bool hostBypass)
    {
        juce::AudioBuffer<float> buffer (juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), block);
        juce::MidiBuffer midi;
        buffer.clear();
        buffer.setSample (0, 0, 0.5f);
        buffer.setSample (1, 0, 0.5f);
        if (hostBypass)
            plugin.processBlockBypassed (buffer, midi);
        else
            plugin.processBlock (buffer, midi);
        return buffer;
    }

    static int peakIndex (const juce::AudioBuffer<float>& b, int channel)
    {
        int best = 0;
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (std::abs (b.getSample (channel, i)) > std::abs (b.getSample (channel, best)))
                best = i;
        return best;
    }
};
} // namespace

// A reopened session: a fresh instance given a state with the limiter on must
// report the look-ahead before the host renders anything.
TEST_P (HostFacingModule, LatencyOfAStateIsKnownBeforeAnyAudio)
{
    juce::MemoryBlock chunk;
    {
        auto source = loadPrepared();
        ASSERT_NE (source, nullptr);
        setPlainValue (*source, "master_lim", 1.0f);
        source->getStateInformation (chunk);
        source->releaseResources();
    }

    auto plugin = loadPrepared();
    ASSERT_NE (plugin, nullptr);
    ASSERT_EQ (plugin->getLatencySamples(), 0);

    plugin->setStateInformation (chunk.getData(), (int) chunk.getSize());
    const auto ms = pumpMessagesUntil ([&] { return plugin->getLatencySamples() == lookAhead; }, 100 + busyMachineSlackMs);
    EXPECT_GE (ms, 0) << "latency " << plugin->getLatencySamples();
    plugin->releaseResources();
}

TEST_P (HostFacingModule, LimiterSwitchIsReportedWithoutAudio)
{
    auto plugin = loadPrepared();
    ASSERT_NE (plugin, nullptr);

    for (const bool on : { true, false, true })
    {
        setPlainValue (*plugin, "master_lim", on ? 1.0f : 0.0f);
        const int expected = on ? lookAhead : 0;
        EXPECT_GE (pumpMessagesUntil ([&] { return plugin->getLatencySamples() == expected; }, 100 + busyMachineSlackMs), 0)
            << (on ? "on" : "off") << ": latency " << plugin->getLatencySamples();
    }
    plugin->releaseResources();
}

TEST_P (HostFacingModule, TheOneProgramHasAName)
{
    auto plugin = loadPrepared();
    ASSERT_NE (plugin, nullptr);

    if (juce::String (GetParam().format) == "VST3")
    {
        // What the SDK's validator reads: the "Factory Presets" list.
        const auto lists = vst3ProgramLists (*plugin);
        ASSERT_EQ (lists.size(), 1u);
        EXPECT_EQ (lists[0].name, "Factory Presets");
        ASSERT_EQ (lists[0].programs.size(), 1);
        EXPECT_TRUE (lists[0].programs[0].trim().isNotEmpty());
    }
    else
    {
        ASSERT_EQ (plugin->getNumPrograms(), 1);
        EXPECT_TRUE (plugin->getProgramName (0).trim().isNotEmpty());
    }
    plugin->releaseResources();
}

// The dry path alone (mix 0): processed or bypassed, by the plug-in's switch or
// the host's, an impulse comes out where the reported latency says it does.
TEST_P (HostFacingModule, BypassedImpulseStaysInTime)
{
    for (const bool limiter : { true, false })
    {
        auto plugin = loadPrepared();
        ASSERT_NE (plugin, nullptr);
        setPlainValue (*plugin, "master_mix", 0.0f);
        setPlainValue (*plugin, "master_lim", limiter ? 1.0f : 0.0f);
        const int expected = limiter ? lookAhead : 0;
        ASSERT_GE (pumpMessagesUntil ([&] { return plugin->getLatencySamples() == expected; }, 1000), 0);

        struct Way { const char* name; bool bypassSwitch; bool hostBypass; };
        for (const auto& way : { Way { "processed", false, false }, Way { "bypass switch", true, false },
                                 Way { "host bypass", false, true } })
        {
            SCOPED_TRACE (juce::String (way.name) + (limiter ? ", limiter on" : ", limiter off"));
            setPlainValue (*plugin, "master_byp", way.bypassSwitch ? 1.0f : 0.0f);
            settle (*plugin, 8, block);   // the switch and a clean line ahead of the impulse

            const auto out = processImpulse (*plugin, way.hostBypass);
            for (int ch = 0; ch < 2; ++ch)
            {
                EXPECT_EQ (peakIndex (out, ch), expected) << ch;
                EXPECT_NEAR (out.getSample (ch, expected), 0.5f, 1.0e-6f) << ch;
            }
        }
        plugin->releaseResources();
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostFacingModule, ::testing::ValuesIn (hostFacingFormats),
                          [] (const auto& info) { return std::string (info.param.format); });
