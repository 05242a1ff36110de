#include <benchmark/benchmark.h>
#include "core/ZentavoAudioProcessor.h"
#include "core/StateChunk.h"
#include "tests/support/StateChunkText.h"

#include <string>
#include <thread>

namespace
{
    juce::XmlElement stateWithOrder (ZentavoAudioProcessor& p, const juce::String& order)
    {
        auto xml = p.createPresetXml();
        xml.setAttribute ("procorder", order);
        return xml;
    }
}

// The apply of a state whose order string is 10 MB long (a hostile state):
// only the first six numbers are read, so it costs about what a normal one does.
static void BM_ApplyStateWithHugeOrder (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    ZentavoAudioProcessor processor;
    const auto order = state.range (0) == 0 ? juce::String ("TB:3 1 2 6 5 4")
                                            : "TB:3 1 2 6 5 4" + juce::String::repeatedString (" 1", 5 * 1024 * 1024);
    const auto xml = stateWithOrder (processor, order);

    for (auto _ : state)
        processor.applyStateFromXml (&xml);

    processor.stopTimer (8);
}
BENCHMARK (BM_ApplyStateWithHugeOrder)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// The state chunk gathered on a host thread (from the published snapshot)
// against the message thread (from the state as it is).
static void BM_GetStateInformation (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    ZentavoAudioProcessor processor;
    juce::MemoryBlock block;

    if (state.range (0) == 0)
    {
        for (auto _ : state)
            processor.getStateInformation (block);
    }
    else
    {
        std::thread host ([&]
        {
            for (auto _ : state)
                processor.getStateInformation (block);
        });
        host.join();
    }
}
BENCHMARK (BM_GetStateInformation)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond)->UseRealTime();

//==============================================================================
// Taking in a state text, the way a host's set-state does: a normal state
// with changed parameters and a unit tree, read from its chunk alone (0) and
// read then applied (1).
namespace
{
    juce::MemoryBlock normalStateChunk()
    {
        ZentavoAudioProcessor source;
        juce::Random random (7);

        for (int row = 0; row < ParameterTable::numRows; ++row)
            source.setParameterByIndex (row, source.table.ranges[(size_t) row].convertFrom0to1 (random.nextFloat()));

        auto xml = source.createPresetXml();
        xml.setAttribute ("presetName", juce::String::fromUTF8 ("Normal \xc3\xa9tat & co"));
        auto* unit = xml.createNewChildElement ("mpe1");
        unit->setAttribute ("base64:data", juce::MemoryBlock ("curve points", 12).toBase64Encoding());

        for (int i = 0; i < 16; ++i)
            unit->createNewChildElement ("point")->setAttribute ("x", i / 16.0);

        juce::MemoryBlock chunk;
        StateChunk::write (xml, chunk);
        return chunk;
    }

    std::string repeatedToFill (const std::string& head, const std::string& piece, const std::string& tail)
    {
        constexpr size_t bound = 4 * 1024 * 1024;
        std::string s = head;

        while (s.size() + piece.size() + tail.size() <= bound)
            s += piece;

        return s + tail;
    }
}

static void BM_StateIntakeNormal (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    ZentavoAudioProcessor processor;
    const auto chunk = normalStateChunk();

    for (auto _ : state)
    {
        if (state.range (0) == 0)
        {
            benchmark::DoNotOptimize (StateChunk::read (chunk.getData(), (int) chunk.getSize()));
        }
        else
        {
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
            processor.timerCallback (6);
        }
    }

    for (int timer = 0; timer < 10; ++timer)
        processor.stopTimer (timer);

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) chunk.getSize());
}
BENCHMARK (BM_StateIntakeNormal)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

// Texts of up to 4 MiB built to be expensive: 0 "&amp;" in a unit child's
// attribute, 1 numeric references in an attribute, 2 one million unclosed
// elements, 3 50,000 attributes on a unit child, 4 a name of four-byte
// characters as UTF-8 and 5 the same name as UTF-16, every character a pair.
// Each is refused or read in one pass.
static void BM_StateIntakeHostile (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    const std::string root = "<DIZERIDAZAZ presetName=\"Hostile\"";
    std::string text;

    switch (state.range (0))
    {
        case 0:  text = repeatedToFill (root + "><mpe1 v=\"", "&amp;", "\"/></DIZERIDAZAZ>"); break;
        case 1:  text = repeatedToFill (root + " junk=\"", "&#128512;", "\"/>"); break;
        case 2:  text = repeatedToFill (root + "><wsshape>", "<a>", ""); break;
        case 4:  text = repeatedToFill ("<DIZERIDAZAZ presetName=\"", "\xf0\x9f\x98\x80", "\"/>"); break;
        case 5:
        {
            const auto utf8 = repeatedToFill ("<DIZERIDAZAZ presetName=\"", "\xf0\x9f\x98\x80", "\"/>");
            const auto utf16 = juce::String::fromUTF8 (utf8.data(), (int) utf8.size()).toUTF16();
            text = "\xff\xfe";
            text.append (reinterpret_cast<const char*> (utf16.getAddress()), juce::CharPointer_UTF16::getBytesRequiredFor (utf16));
            break;
        }
        case 3:
            text = root + "><mpe1";
            for (int i = 0; i < 50000; ++i)
                text += " a" + std::to_string (i) + "=\"0\"";
            text += "/></DIZERIDAZAZ>";
            break;
        default:
            break;
    }

    const auto chunk = chunkOfText (text);

    for (auto _ : state)
        benchmark::DoNotOptimize (StateChunk::read (chunk.getData(), (int) chunk.getSize()));

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) chunk.getSize());
}
BENCHMARK (BM_StateIntakeHostile)->DenseRange (0, 5)->Unit (benchmark::kMillisecond);
