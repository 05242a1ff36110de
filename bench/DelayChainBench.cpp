/*
 * Times the whole processor per sample frame, with the delay's left time fixed or flipped between
 * two settings every quarter second. runChain sets the delay values before prepareToPlay, then
 * each iteration may move the time, fills channels 0 and 1 with fresh noise and calls
 * processBlock. This thread's CPU time, read from just before the loop so that setup is left out,
 * is divided by the frames run.
 */
#include <benchmark/benchmark.h>
#include <ctime>

#include "core/ZentavoAudioProcessor.h"

// The whole processor chain, stereo, with the delay at a fixed time or with its
// time target moving every quarter second so the glide never settles.
// Reported as nanoseconds of this thread's CPU time per sample frame.
static double threadCpuNanoseconds()
{
    timespec ts {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double) ts.tv_sec * 1.0e9 + (double) ts.tv_nsec;
}

static void runChain (benchmark::State& state, bool gliding)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    const double rate = (double) state.range (0);
    const int block = (int) state.range (1);

    ZentavoAudioProcessor processor;
    processor.delayParams.setParameter ("simpl_timel", 0.5f);
    processor.delayParams.setParameter ("simpl_fb", 0.6f);
    processor.delayParams.setParameter ("simpl_offst", 0.8f);
    processor.prepareToPlay (rate, block);

    juce::AudioBuffer<float> buffer (3, block);
    juce::MidiBuffer midi;
    juce::Random random (1);

    // Whole blocks per quarter second, at least one: 48000 Hz with 256-sample blocks gives 12000 /
    // 256 = 46.
    const int blocksPerMove = juce::jmax (1, (int) (rate * 0.25) / block);
    int blockCount = 0;
    bool high = false;

    const auto cpuStart = threadCpuNanoseconds();

    for (auto _ : state)
    {
        if (gliding && ++blockCount >= blocksPerMove)
        {
            blockCount = 0;
            high = ! high;
            processor.delayParams.setParameter ("simpl_timel", high ? 0.9f : 0.2f);
        }

        // The noise generator runs inside the timed loop, so its cost is counted in every frame.
        for (int ch = 0; ch < 2; ++ch)
        {
            auto* d = buffer.getWritePointer (ch);
            for (int i = 0; i < block; ++i)
                d[i] = random.nextFloat() * 0.5f - 0.25f;
        }

        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const auto frames = (double) state.iterations() * block;
    // With zero frames the counter is 0 rather than a division by zero.
    state.counters["ns_per_frame"] = frames > 0.0 ? (threadCpuNanoseconds() - cpuStart) / frames : 0.0;
}

static void BM_ChainStaticDelay (benchmark::State& state)  { runChain (state, false); }
static void BM_ChainGlidingDelay (benchmark::State& state) { runChain (state, true); }

BENCHMARK (BM_ChainStaticDelay)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 256, 1024 } });
BENCHMARK (BM_ChainGlidingDelay)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 256, 1024 } });
