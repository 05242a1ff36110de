/*
 * Times a meter's two sides: handing it one block as the audio thread would, and one evaluation
 * pass after a 512-sample feed as the meter's own thread would.
 */
#include <benchmark/benchmark.h>
#include "core/KsMeter.h"

// Audio-thread cost of handing one block to a meter.
static void BM_MeterFeed (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    const int block = (int) state.range (0);
    std::vector<float> samples ((size_t) block, 0.25f);
    KsMeter meter;

    for (auto _ : state)
    {
        meter.setValues (samples.data(), block);
        // Makes the meter's stores count as done, so the feed is not optimised away.
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_MeterFeed)->Arg (64)->Arg (512)->Arg (2048);

// Meter-thread evaluation of a full value array.
static void BM_MeterEvaluate (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    std::vector<float> samples (512, 0.25f);
    KsMeter meter;

    for (auto _ : state)
    {
        meter.setValues (samples.data(), 512);
        meter.useTimeSlice();
        benchmark::DoNotOptimize (meter.getHeldPeak());
    }
}
BENCHMARK (BM_MeterEvaluate);
