#include <benchmark/benchmark.h>
#include "core/ZentavoAudioProcessor.h"

// Whole processor, stereo with a mono sidechain, every stage of the chain on:
// the delay with feedback, the EQ, the ducker keyed by the sidechain and the
// limiter. Time per sample frame ("sec_per_frame", n for ns).
static void BM_ProcessorFullChain (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    const double rate = (double) state.range (0);
    const int block = (int) state.range (1);

    ZentavoAudioProcessor processor;
    const auto set = [&] (const char* id, float plain)
    {
        processor.setParameterByIndex (processor.rowIds.indexOf (id), plain);
    };

    set ("simpl_fb", 0.8f);
    set ("eq_onoff", 1.0f);
    set ("eq_low_gain", 0.7f);
    set ("eq_mid_gain", 0.3f);
    set ("eq_high_gain", 0.6f);
    set ("ducker_onoff", 1.0f);
    set ("ducker_sc", 1.0f);
    set ("master_lim", 1.0f);
    set ("master_in", 0.8f);

    processor.prepareToPlay (rate, block);
    juce::AudioBuffer<float> input (3, block);
    juce::AudioBuffer<float> buffer (3, block);
    juce::MidiBuffer midi;
    juce::Random random (1);
    for (int ch = 0; ch < 3; ++ch)
        for (int i = 0; i < block; ++i)
            input.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

    for (auto _ : state)
    {
        for (int ch = 0; ch < 3; ++ch)
            buffer.copyFrom (ch, 0, input, ch, 0, block);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.counters["sec_per_frame"] = benchmark::Counter ((double) state.iterations() * block,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_ProcessorFullChain)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 256, 1024 } });
