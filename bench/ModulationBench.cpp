#include <benchmark/benchmark.h>
#include "engine/mod/Zentavo_ModHandler.h"

// The modulation sources the main engine owns. Per block the main engine only
// passes a changed tempo to them; rendering is measured so a future caller
// knows what each unit engine would cost.
namespace
{
    struct Blocks
    {
        LfoParams lfo[4];
        EnvParams env[4];
        StepLfoParams step[4];
        MpeParams mpe[4];
        SahParams sah[4];
        MacroParams macros;
        std::atomic<int> unitTypes[4] {};

        Blocks()
        {
            for (int u = 0; u < 4; ++u)
            {
                lfo[u].init (u); env[u].init (u); step[u].init (u); mpe[u].init (u); sah[u].init (u);
            }
            macros.init();
        }
    };
}

// A host tempo change while playing: twenty engines take the new tempo.
static void BM_ModHandlerTempoChange (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    Blocks blocks;
    Zentavo_ModHandler handler (blocks.lfo, blocks.env, blocks.step, blocks.mpe, blocks.sah,
                                blocks.macros, blocks.unitTypes);
    handler.prepare ({ 48000.0, 512, 2 });

    float bpm = 120.0f;
    for (auto _ : state)
    {
        bpm = bpm > 180.0f ? 60.0f : bpm + 0.5f;
        handler.setBpm (bpm);
    }
}
BENCHMARK (BM_ModHandlerTempoChange);

// One unit engine rendering a block: nanoseconds per sample.
static void BM_ModEngineRender (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    Blocks blocks;
    Zentavo_ModHandler handler (blocks.lfo, blocks.env, blocks.step, blocks.mpe, blocks.sah,
                                blocks.macros, blocks.unitTypes);
    const int block = 512;
    handler.prepare ({ 48000.0, (juce::uint32) block, 2 });
    blocks.lfo[0].width = 1.0f;
    blocks.lfo[0].jitter = 0.3f;
    blocks.lfo[0].smooth = 0.2f;

    auto& engine = handler.getUnit (0).getEngine ((int) state.range (0));
    juce::AudioBuffer<float> out (1, block), input (2, block);
    juce::Random random (1);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < block; ++i)
            input.setSample (c, i, random.nextFloat() - 0.5f);

    juce::dsp::AudioBlock<float> outBlock (out), inBlock (input);
    double ppq = 0.0;

    for (auto _ : state)
    {
        engine.processBlockValues (outBlock, inBlock, inBlock, (float) ppq, true, -1, false, block);
        ppq += block / 24000.0;
        benchmark::DoNotOptimize (out.getReadPointer (0));
    }
    state.counters["sec_per_sample"] = benchmark::Counter ((double) state.iterations() * block,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_ModEngineRender)->DenseRange (0, 4)->ArgNames ({ "engine" });
