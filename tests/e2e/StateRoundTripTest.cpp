// State chunks through the built modules, loaded the way a DAW loads them.
#include "tools/host/PluginHost.h"
#include "support/StateChunkText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

using namespace zentavo::host;

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    enum class Format { vst3, vst2 };

    juce::File moduleFile (Format f)
    {
        return juce::File (f == Format::vst3 ? ZENTAVO_VST3_MODULE : ZENTAVO_VST2_MODULE);
    }

    std::unique_ptr<juce::AudioPluginInstance> load (Format f)
    {
        juce::String error;
        auto loaded = loadPlugin (moduleFile (f), sampleRate, blockSize, error);

        if (loaded.instance != nullptr)
            prepare (*loaded.instance, sampleRate, blockSize, true);

        EXPECT_NE (loaded.instance, nullptr) << error;
        return std::move (loaded.instance);
    }

    juce::MemoryBlock hostState (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock block;
        plugin.getStateInformation (block);
        return block;
    }

    /** The component's own state inside the VST3 host's state: our chunk
        followed by the wrapper's private trailer. */
    juce::MemoryBlock vst3ComponentState (const juce::MemoryBlock& host)
    {
        juce::MemoryBlock component;

        if (auto xml = juce::AudioProcessor::getXmlFromBinary (host.getData(), (int) host.getSize()))
            if (auto* child = xml->getChildByName ("IComponent"))
                component.fromBase64Encoding (child->getAllSubText());

        return component;
    }

    juce::MemoryBlock vst3HostStateWithComponent (const juce::MemoryBlock& host, const juce::MemoryBlock& component)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (host.getData(), (int) host.getSize());
        juce::MemoryBlock result;

        if (xml == nullptr)
            return result;

        if (auto* child = xml->getChildByName ("IComponent"))
        {
            child->deleteAllTextElements();
            child->addTextElement (component.toBase64Encoding());
        }

        juce::AudioProcessor::copyXmlToBinary (*xml, result);
        return result;
    }

    /** The VST2 host's bank: a chunk-set header (chunk size, big-endian, at
        offset 156) followed by the plug-in's chunk. */
    juce::MemoryBlock vst2HostStateWithChunk (const juce::MemoryBlock& host, const juce::MemoryBlock& chunk)
    {
        constexpr size_t headerSize = 160;
        juce::MemoryBlock result (host.getData(), juce::jmin (headerSize, host.getSize()));

        if (result.getSize() < headerSize)
            return {};

        const auto bigEndianSize = juce::ByteOrder::swapIfLittleEndian ((juce::uint32) chunk.getSize());
        result.copyFrom (&bigEndianSize, 156, 4);
        result.append (chunk.getData(), chunk.getSize());
        return result;
    }

    /** A host state of `format` that hands `chunk` to the plug-in as it is. */
    juce::MemoryBlock hostStateWithPluginChunk (Format f, const juce::MemoryBlock& savedHost, const juce::MemoryBlock& chunk)
    {
        return f == Format::vst3 ? vst3HostStateWithComponent (savedHost, chunk)
                                 : vst2HostStateWithChunk (savedHost, chunk);
    }

    /** Our state chunk ("VC2!", length, text, 0) found inside a host's state. */
    juce::MemoryBlock pluginChunk (Format f, const juce::MemoryBlock& host)
    {
        const auto outer = f == Format::vst3 ? vst3ComponentState (host) : host;
        auto* bytes = static_cast<const char*> (outer.getData());

        for (size_t i = 0; i + 8 <= outer.getSize(); ++i)
        {
            if (std::memcmp (bytes + i, "VC2!", 4) != 0)
                continue;

            const auto length = (size_t) juce::ByteOrder::littleEndianInt (bytes + i + 4);

            if (i + 8 + length + 1 <= outer.getSize())
                return juce::MemoryBlock (bytes + i, 8 + length + 1);
        }

        return {};
    }

    std::vector<float> plainValues (juce::AudioPluginInstance& plugin)
    {
        ParameterTable table;
        buildParameterTable (table);
        std::vector<float> values;

        for (auto& id : table.ids)
            values.push_back (getPlainValue (plugin, id));

        return values;
    }

    /** Lets the plug-in's deferred jobs run (they live on its own message
        thread) until `done` holds or two seconds have passed. */
    template <typename Predicate>
    bool waitFor (juce::AudioPluginInstance& plugin, Predicate done)
    {
        for (int i = 0; i < 40; ++i)
        {
            settle (plugin, 4, blockSize);
            juce::Thread::sleep (50);

            if (done())
                return true;
        }

        return done();
    }

    void setSomeParameters (juce::AudioPluginInstance& plugin)
    {
        const std::pair<const char*, float> changes[] = {
            { "delaymix", 0.25f }, { "simpl_fb", 0.6f }, { "amp_pan", 0.3f },
            { "eq_mid_gain", 0.8f }, { "ducker_sens", 0.7f }, { "master_out", 0.4f }, { "rnd_range_eq", 0.2f },
        };

        for (auto& [id, normalised] : changes)
        {
            const auto index = parameterIndexForId (id);

            if (index >= 0 && index < plugin.getParameters().size())
                plugin.getParameters()[index]->setValueNotifyingHost (normalised);
        }

        settle (plugin, 8, blockSize);
    }

    class StateThroughModule : public ::testing::TestWithParam<Format> {};
}

TEST_P (StateThroughModule, ChunkFromOneInstanceRestoresAnotherExactly)
{
    auto source = load (GetParam());
    auto target = load (GetParam());
    ASSERT_TRUE (source != nullptr && target != nullptr);

    setSomeParameters (*source);
    const auto saved = hostState (*source);
    const auto savedChunk = pluginChunk (GetParam(), saved);
    ASSERT_GT (savedChunk.getSize(), 9u);
    const auto expectedValues = plainValues (*source);
    ASSERT_NE (expectedValues, plainValues (*target));

    target->setStateInformation (saved.getData(), (int) saved.getSize());

    // Saving right after loading gives the loaded state, not the old one.
    EXPECT_EQ (pluginChunk (GetParam(), hostState (*target)), savedChunk);

    EXPECT_TRUE (waitFor (*target, [&] { return plainValues (*target) == expectedValues; }));
    EXPECT_EQ (pluginChunk (GetParam(), hostState (*target)), savedChunk);
}

TEST_P (StateThroughModule, GarbageStateNeverCrashesTheModule)
{
    auto plugin = load (GetParam());
    ASSERT_NE (plugin, nullptr);
    const auto before = plainValues (*plugin);
    const auto saved = hostState (*plugin);

    juce::Random random (1234);

    for (int i = 0; i < 40; ++i)
    {
        juce::MemoryBlock junk ((size_t) 1 + (size_t) random.nextInt (200));
        random.fillBitsRandomly (junk.getData(), junk.getSize());

        if (junk.getSize() >= 4 && (i & 1) == 0)
            junk.copyFrom ("VC2!", 0, 4);

        // Wrapped the way the host stores it, so the junk reaches the plug-in.
        const auto host = hostStateWithPluginChunk (GetParam(), saved, junk);
        ASSERT_GT (host.getSize(), 0u);
        plugin->setStateInformation (host.getData(), (int) host.getSize());
    }

    settle (*plugin, 16, blockSize);
    juce::Thread::sleep (100);
    settle (*plugin, 16, blockSize);
    EXPECT_EQ (plainValues (*plugin), before);
}

TEST_P (StateThroughModule, HostileStateTextsAreRefusedWhole)
{
    auto plugin = load (GetParam());
    ASSERT_NE (plugin, nullptr);
    setSomeParameters (*plugin);

    // Past the modified mark that the changes arm, so only a load could
    // change the state from here on.
    juce::Thread::sleep (700);
    settle (*plugin, 4, blockSize);

    const auto before = plainValues (*plugin);
    const auto saved = hostState (*plugin);
    const auto savedChunk = pluginChunk (GetParam(), saved);

    const auto repeated = [] (const std::string& piece, size_t times)
    {
        std::string s;
        for (size_t i = 0; i < times; ++i)
            s += piece;
        return s;
    };

    const std::string root = "<DIZERIDAZAZ amp_pan=\"0.9\"";
    std::string manyAttributes = root + "><mpe1";
    for (int i = 0; i < 50000; ++i)
        manyAttributes += " a" + std::to_string (i) + "=\"0\"";
    manyAttributes += "/></DIZERIDAZAZ>";

    // A name the plug-in could not write back: an encoded surrogate, and a
    // lone half of a pair in UTF-16.
    std::string loneHalf = "\xff\xfe";

    for (char c : root + " presetName=\"A")
        loneHalf += std::string { c, 0 };

    loneHalf += std::string ("\x00\xd8\"\x00/\x00>\x00", 8);

    const std::string texts[] = {
        root + " presetName=\"A\xed\xa0\x80\"/>",
        loneHalf,
        root + "><wsshape>" + repeated ("<a>", 1000000),
        "<!DOCTYPE d [<!ENTITY e \"&e;\">]>" + root + " junk=\"&e;\"/>",
        root + "><mpe1 v=\"" + repeated ("&amp;", 800000) + "\"/></DIZERIDAZAZ>",
        manyAttributes,
    };

    for (const auto& text : texts)
    {
        const auto host = hostStateWithPluginChunk (GetParam(), saved, chunkOfText (text));
        plugin->setStateInformation (host.getData(), (int) host.getSize());
    }

    settle (*plugin, 16, blockSize);
    juce::Thread::sleep (100);
    settle (*plugin, 16, blockSize);
    EXPECT_EQ (plainValues (*plugin), before);
    EXPECT_EQ (pluginChunk (GetParam(), hostState (*plugin)), savedChunk);
}

INSTANTIATE_TEST_SUITE_P (BothFormats, StateThroughModule, ::testing::Values (Format::vst3, Format::vst2),
                          [] (const auto& info) { return info.param == Format::vst3 ? "VST3" : "VST2"; });

TEST (Vst3StateTrailer, DamagedPrivateDataSizeIsIgnoredAndTheStateStillApplies)
{
   #ifdef __SANITIZE_ADDRESS__
    // The test itself passes here, but after these repeated VST3 state loads
    // LeakSanitizer's exit-time scan crashes in its own thread tracer on the
    // hosted module's thread storage. The release run proves the module.
    GTEST_SKIP() << "VST3 trailer damage is exercised in the release build";
   #endif

    auto source = load (Format::vst3);
    ASSERT_NE (source, nullptr);
    setSomeParameters (*source);

    const auto saved = hostState (*source);
    const auto component = vst3ComponentState (saved);
    const auto identifierLength = std::strlen ("JUCEPrivateData");
    ASSERT_GT (component.getSize(), identifierLength + 16);
    ASSERT_EQ (std::memcmp (static_cast<const char*> (component.getData()) + component.getSize() - identifierLength,
                            "JUCEPrivateData", identifierLength), 0);

    const auto sizeOffset = component.getSize() - identifierLength - 8;
    const auto expectedValues = plainValues (*source);

    const juce::uint64 damagedSizes[] = {
        0x7fffffffffffffffull, 0xffffffffffffffffull, 0x8000000000000000ull,
        (juce::uint64) component.getSize(), (juce::uint64) component.getSize() - identifierLength - 15,
        (juce::uint64) component.getSize() * 1000, 0x0000000100000000ull, 1,
    };

    // One instance takes every damaged state: each must still queue our
    // chunk, so the state the host reads back right away is the saved one.
    auto target = load (Format::vst3);
    ASSERT_NE (target, nullptr);
    const auto savedChunk = pluginChunk (Format::vst3, saved);

    auto setDamaged = [&] (const juce::MemoryBlock& damaged)
    {
        const auto hostBlob = vst3HostStateWithComponent (saved, damaged);
        target->setStateInformation (hostBlob.getData(), (int) hostBlob.getSize());
        EXPECT_EQ (pluginChunk (Format::vst3, hostState (*target)), savedChunk);
    };

    for (auto size : damagedSizes)
    {
        auto damaged = component;
        const auto littleEndian = juce::ByteOrder::swapIfBigEndian (size);
        damaged.copyFrom (&littleEndian, (int) sizeOffset, 8);
        setDamaged (damaged);
    }

    // Each single byte of the size field damaged in turn.
    for (size_t b = 0; b < 8; ++b)
    {
        auto damaged = component;
        static_cast<juce::uint8*> (damaged.getData())[sizeOffset + b] ^= 0xa5;
        setDamaged (damaged);
    }

    EXPECT_TRUE (waitFor (*target, [&] { return plainValues (*target) == expectedValues; }));
}

TEST (Vst2StateThreads, StateGotWhileAnotherThreadSetsStatesIsAlwaysWhole)
{
    // What VST2 hosts may do: one thread sets states in a loop while another
    // gets them, and the plug-in's message thread applies them meanwhile.
    // (The framework's VST3 hosting takes its own message thread's lock to set
    // a state, so a VST3 host serialises these calls itself.)
    const auto format = Format::vst2;
    auto plugin = load (format);
    ASSERT_NE (plugin, nullptr);

    const auto saved = hostState (*plugin);
    const auto savedChunk = pluginChunk (format, saved);
    auto xml = juce::AudioProcessor::getXmlFromBinary (savedChunk.getData(), (int) savedChunk.getSize());
    ASSERT_NE (xml, nullptr);

    std::vector<juce::MemoryBlock> hostStates;

    for (int i = 0; i < 4; ++i)
    {
        xml->setAttribute ("presetName", "State " + juce::String (i));
        xml->setAttribute ("procorder", "TB:" + juce::String (i + 1) + " 1 2 3 4 5");
        xml->deleteAllChildElementsWithTagName ("mpe1");
        xml->createNewChildElement ("mpe1")->setAttribute ("marker", i);

        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (*xml, chunk);
        hostStates.push_back (hostStateWithPluginChunk (format, saved, chunk));
    }

    // The wrapper frees the chunk it handed out when the next state is set,
    // so the host finishes copying a chunk before it sets another; the apply
    // on the plug-in's message thread still runs while the state is got.
    std::mutex hostLock;
    std::atomic<bool> stop { false };
    std::thread setter ([&]
    {
        for (int n = 0; ! stop.load(); ++n)
        {
            {
                const std::lock_guard<std::mutex> sl (hostLock);
                const auto& h = hostStates[(size_t) (n % (int) hostStates.size())];
                plugin->setStateInformation (h.getData(), (int) h.getSize());
            }
            juce::Thread::sleep (1);
        }
    });

    int reads = 0, faults = 0;
    juce::String firstFault;
    const auto end = juce::Time::getMillisecondCounterHiRes() + 1500.0;

    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        juce::MemoryBlock host;

        {
            const std::lock_guard<std::mutex> sl (hostLock);
            host = hostState (*plugin);
        }

        const auto chunk = pluginChunk (format, host);
        auto got = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
        ++reads;

        const auto name = got != nullptr ? got->getStringAttribute ("presetName") : juce::String();
        const auto i = name.fromFirstOccurrenceOf ("State ", false, false).getIntValue();
        const auto* unit = got != nullptr ? got->getChildByName ("mpe1") : nullptr;

        const bool whole = got != nullptr
                           && (name == "Preset"
                               || (name.startsWith ("State ")
                                   && got->getStringAttribute ("procorder") == "TB:" + juce::String (i + 1) + " 1 2 3 4 5"
                                   && unit != nullptr && unit->getIntAttribute ("marker", -1) == i));

        if (! whole && faults++ == 0)
            firstFault = got != nullptr ? got->toString().substring (0, 300) : juce::String ("unreadable");
    }

    stop = true;
    setter.join();

    EXPECT_GT (reads, 10);
    EXPECT_EQ (faults, 0) << firstFault;
}
