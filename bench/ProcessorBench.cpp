#include <benchmark/benchmark.h>
#include "core/ZentavoAudioProcessor.h"

// Whole processor, stereo, default settings: nanoseconds per sample frame.
static void BM_ProcessorDefault (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    const double rate = (double) state.range (0);
    const int block = (int) state.range (1);

    ZentavoAudioProcessor processor;
    processor.prepareToPlay (rate, block);
    juce::AudioBuffer<float> buffer (3, block);
    juce::MidiBuffer midi;
    juce::Random random (1);
    for (int ch = 0; ch < 3; ++ch)
        for (int i = 0; i < block; ++i)
            buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.counters["sec_per_frame"] = benchmark::Counter ((double) state.iterations() * block,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_ProcessorDefault)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 256, 1024 } });

BENCHMARK_MAIN();
