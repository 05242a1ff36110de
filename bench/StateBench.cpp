#include <benchmark/benchmark.h>
#include "core/ZentavoAudioProcessor.h"
#include "core/StateChunk.h"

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
