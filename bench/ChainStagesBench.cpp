#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/AmpParams.h"
#include "engine/DuckerParams.h"
#include "engine/EqParams.h"
#include "engine/Ks3BandEQ.h"
#include "engine/KsAmpEngine.h"
#include "engine/KsDucker_Engine.h"
#include "engine/KsGainRamp.h"
#include "engine/KsLimiter.h"
#include "engine/KsMasterOutEngine.h"
#include "engine/MasterParams.h"
#include "engine/Zentavo_SimpleDelayEngine.h"
#include "core/DelayParams.h"

// The chain's stages on their own, stereo, switched on and at rest, each block
// fed fresh input copied from a precomputed buffer (a stage run over its own
// output would decay into subnormals or grow without bound) with subnormals
// flushed, as the processor runs them.
// Reported as nanoseconds of this thread's CPU time per sample frame.
namespace
{
double threadCpuNanoseconds()
{
    timespec ts {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double) ts.tv_sec * 1.0e9 + (double) ts.tv_nsec;
}

// Measures the loop body per frame of the given block length.
template <typename Body>
void measure (benchmark::State& state, int block, Body&& body)
{
    juce::ScopedNoDenormals noDenormals;
    const auto cpuStart = threadCpuNanoseconds();

    for (auto _ : state)
        body();

    const auto frames = (double) state.iterations() * block;
    state.counters["ns_per_frame"] = frames > 0.0 ? (threadCpuNanoseconds() - cpuStart) / frames : 0.0;
}

juce::AudioBuffer<float> noise (int channels, int numSamples, float level)
{
    juce::AudioBuffer<float> b (channels, numSamples);
    juce::Random random (11);

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            b.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * level);

    return b;
}

// Restores the working buffer to the precomputed input.
void refill (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>& source)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        buffer.copyFrom (ch, 0, source, ch, 0, buffer.getNumSamples());
}

juce::dsp::ProcessSpec specFor (const benchmark::State& state)
{
    return { (double) state.range (0), (juce::uint32) state.range (1), 2 };
}

// A stage run on fresh input every block; `beforeBlock` is what the host
// does between blocks (nothing, or moving values).
template <typename Stage, typename BeforeBlock>
void measureStage (benchmark::State& state, const juce::dsp::ProcessSpec& spec, Stage& stage, BeforeBlock&& beforeBlock)
{
    stage.prepare (spec);
    const auto input = noise (2, (int) spec.maximumBlockSize, 0.1f);
    auto buffer = input;
    juce::dsp::AudioBlock<float> block (buffer);

    measure (state, (int) spec.maximumBlockSize, [&]
    {
        beforeBlock();
        refill (buffer, input);
        stage.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    });
}

void BM_AmpPan (benchmark::State& state)
{
    AmpParams params;
    params.init();
    params.setParameter ("amp_vol", 0.7f);
    params.setParameter ("amp_pan", 0.3f);
    KsAmpEngine amp (params);
    measureStage (state, specFor (state), amp, [] {});
}

void BM_Eq (benchmark::State& state)
{
    EqParams params;
    params.init();
    params.setParameter ("eq_onoff", 1.0f);
    params.setParameter ("eq_low_gain", 0.7f);
    params.setParameter ("eq_mid_gain", 0.3f);
    params.setParameter ("eq_high_gain", 0.6f);
    Ks3BandEQ eq (params);
    measureStage (state, specFor (state), eq, [] {});
}

// The EQ at its defaults: switched off, every band at 0 dB.
void BM_EqDefaults (benchmark::State& state)
{
    EqParams params;
    params.init();
    Ks3BandEQ eq (params);
    measureStage (state, specFor (state), eq, [] {});
}

// A host moving values of a stage every block, each on its own slow sine
// around a start value (one cycle in two seconds), as a host's automation
// lanes do. The values are computed ahead and stored by list index, as the
// main engine's router stores them, so that neither a sine nor an ID search
// runs in the measured loop.
template <typename Params>
class Automation
{
public:
    Automation (Params& p, std::initializer_list<std::pair<const char*, float>> lanes, const juce::dsp::ProcessSpec& spec)
        : params (p), blocksPerCycle (juce::jmax (2, (int) (spec.sampleRate * 2.0) / (int) spec.maximumBlockSize))
    {
        for (const auto& lane : lanes)
            indices.push_back (params.getIdList().indexOf (lane.first));

        for (int b = 0; b < blocksPerCycle; ++b)
        {
            const auto phase = juce::MathConstants<float>::twoPi * (float) b / (float) blocksPerCycle;
            auto k = 0.0f;

            for (const auto& lane : lanes)
                values.push_back (juce::jlimit (0.0f, 1.0f, lane.second + 0.1f * std::sin (phase + k++)));
        }
    }

    void step()
    {
        blockCount = (blockCount + 1) % blocksPerCycle;

        for (size_t k = 0; k < indices.size(); ++k)
            params.setParameterAt (indices[k], values[(size_t) blockCount * indices.size() + k]);
    }

private:
    Params& params;
    std::vector<int> indices;
    std::vector<float> values;
    int blocksPerCycle = 2, blockCount = 0;
};

// The EQ on while every band's frequency and gain move every block.
void BM_EqAutomated (benchmark::State& state)
{
    const auto spec = specFor (state);
    EqParams params;
    params.init();
    params.setParameter ("eq_onoff", 1.0f);
    Ks3BandEQ eq (params);
    Automation<EqParams> automation { params,
                                      { { "eq_low_freq", 0.5f }, { "eq_low_gain", 0.7f }, { "eq_mid_freq", 0.5f },
                                        { "eq_mid_gain", 0.3f }, { "eq_high_freq", 0.5f }, { "eq_high_gain", 0.6f } },
                                      spec };
    measureStage (state, spec, eq, [&] { automation.step(); });
}

// Volume and pan moving every block.
void BM_AmpPanAutomated (benchmark::State& state)
{
    const auto spec = specFor (state);
    AmpParams params;
    params.init();
    KsAmpEngine amp (params);
    Automation<AmpParams> automation { params, { { "amp_vol", 0.7f }, { "amp_pan", 0.3f } }, spec };
    measureStage (state, spec, amp, [&] { automation.step(); });
}

// The master gains and the ducker, keyed by the dry input; `automated`: the
// input, mix and output and the ducker's sensitivity, attack and release
// move every block, so that their laws run on every block and the four gain
// ramps never rest (through the section's own apply functions; the main
// engine runs the same ramps through its own).
void runDuckerAndMix (benchmark::State& state, bool automated)
{
    const auto spec = specFor (state);
    MasterParams master;
    DuckerParams ducker;
    master.init();
    ducker.init();
    ducker.setParameter ("ducker_onoff", 1.0f);
    ducker.setParameter ("ducker_sc", 0.0f);   // keyed by the dry input
    KsMasterOutEngine engine (master, ducker);
    engine.prepare (spec);
    Automation<MasterParams> masterLanes { master, { { "master_in", 0.55f }, { "master_mix", 0.5f }, { "master_out", 0.45f } }, spec };
    Automation<DuckerParams> duckerLanes { ducker, { { "ducker_sens", 0.5f }, { "ducker_atk", 0.4f }, { "ducker_rel", 0.5f } }, spec };
    const auto n = (int) spec.maximumBlockSize;
    const auto wetInput = noise (2, n, 0.1f);
    const auto dryInput = noise (2, n, 0.5f);
    auto wet = wetInput;
    auto dry = dryInput;
    juce::AudioBuffer<float> side (1, n);
    side.clear();

    measure (state, n, [&]
    {
        if (automated)
        {
            masterLanes.step();
            duckerLanes.step();
        }

        refill (wet, wetInput);
        refill (dry, dryInput);
        juce::dsp::AudioBlock<float> wetBlock (wet), dryBlock (dry), sideBlock (side);
        engine.updateTargets();
        engine.applyInputGain (wetBlock);
        engine.ducker.processDucking (wetBlock, dryBlock, sideBlock);
        engine.applyMix (wetBlock, dryBlock);
        engine.applyOutputGain (wetBlock);
        benchmark::DoNotOptimize (wet.getReadPointer (0));
    });
}

// The master gains as the main engine applies them while input, mix and
// output move every block: the targets, the input gain on the stereo input,
// then the mix and the output gain in one pass over the wet signal, each
// ramp stepping inside the pass that uses it.
void BM_MasterGainPassesAutomated (benchmark::State& state)
{
    const auto spec = specFor (state);
    MasterParams master;
    DuckerParams ducker;
    master.init();
    ducker.init();
    KsMasterOutEngine engine (master, ducker);
    engine.prepare (spec);
    Automation<MasterParams> lanes { master, { { "master_in", 0.55f }, { "master_mix", 0.5f }, { "master_out", 0.45f } }, spec };
    const auto n = (int) spec.maximumBlockSize;
    const auto wetInput = noise (2, n, 0.1f);
    const auto dryInput = noise (2, n, 0.5f);
    auto wet = wetInput;
    auto dry = dryInput;

    measure (state, n, [&]
    {
        lanes.step();
        refill (wet, wetInput);
        refill (dry, dryInput);
        const juce::dsp::AudioBlock<float> wetBlock (wet), dryBlock (dry);
        engine.updateTargets();
        KsGainRamp::apply (engine.inputGain, wetBlock);
        KsGainRamp::applyMixThenGain (engine.wetGain, engine.dryGain, engine.outputGain, wetBlock, dryBlock, 2);
        benchmark::DoNotOptimize (wet.getReadPointer (0));
    });
}

void BM_DuckerAndMix (benchmark::State& state)            { runDuckerAndMix (state, false); }
void BM_DuckerAndMixAutomated (benchmark::State& state)   { runDuckerAndMix (state, true); }

// The ducker alone, keyed by the dry input (sidechain off), ducking all the
// time, at its middle times and at its fastest attack with its slowest
// release (where its envelope moves the most per sample).
void BM_Ducker (benchmark::State& state)
{
    const auto spec = specFor (state);
    DuckerParams params;
    params.init();
    params.setParameter ("ducker_onoff", 1.0f);
    params.setParameter ("ducker_sc", 0.0f);
    params.setParameter ("ducker_atk", state.range (2) == 0 ? 0.5f : 0.0f);
    params.setParameter ("ducker_rel", state.range (2) == 0 ? 0.5f : 1.0f);
    KsDucker_Engine ducker (params);
    ducker.prepare (spec);
    const auto n = (int) spec.maximumBlockSize;
    const auto wetInput = noise (2, n, 0.1f);
    const auto dryInput = noise (2, n, 0.5f);
    auto wet = wetInput;
    juce::AudioBuffer<float> side (1, n);
    side.clear();
    const juce::dsp::AudioBlock<float> wetBlock (wet);
    const juce::dsp::AudioBlock<const float> dryBlock (dryInput.getArrayOfReadPointers(), 2, (size_t) n);
    const juce::dsp::AudioBlock<const float> sideBlock (side.getArrayOfReadPointers(), 1, (size_t) n);

    measure (state, n, [&]
    {
        refill (wet, wetInput);
        ducker.processDucking (wetBlock, dryBlock, sideBlock);
        benchmark::DoNotOptimize (wet.getReadPointer (0));
    });
}

void BM_Limiter (benchmark::State& state)
{
    const auto spec = specFor (state);
    KsLimiter limiter;
    limiter.setCeiling (-0.1f);
    limiter.prepare (spec);
    limiter.setAttack (0.001f);
    limiter.setRelease (0.01f);
    const auto input = noise (2, (int) spec.maximumBlockSize, 1.5f);   // limits all the time
    auto buffer = input;
    juce::dsp::AudioBlock<float> block (buffer);

    measure (state, (int) spec.maximumBlockSize, [&]
    {
        refill (buffer, input);
        limiter.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    });
}

// The simple delay with feedback, cross-feedback and both loop filters.
// Steady: times at rest. Gliding: both times jump between two settings every
// quarter second, so the time glide never arrives. Automated: the seven
// continuous delay values move every block.
enum class DelayMotion { steady, gliding, automated };

void runDelay (benchmark::State& state, DelayMotion motion)
{
    const auto spec = specFor (state);
    DelayParams params;
    params.init();
    std::vector<std::pair<const char*, float>> settings { { "simpl_timel", 0.5f }, { "simpl_timer", 0.45f },
                                                          { "simpl_fb", 0.6f }, { "simpl_xfb", 0.4f },
                                                          { "simpl_hp", 0.3f }, { "simpl_lp", 0.6f } };
    if (motion == DelayMotion::automated)
        settings.push_back ({ "simpl_offst", 0.6f });

    params.setParameter ("simpl_timerng", 1.0f);
    for (auto [id, value] : settings)
        params.setParameter (id, value);

    Zentavo_SimpleDelayEngine delay (params);
    delay.prepare (spec);
    const auto n = (int) spec.maximumBlockSize;
    const auto input = noise (2, n, 0.1f);
    auto buffer = input;
    juce::dsp::AudioBlock<float> block (buffer);

    // Found once, as a host's parameter layer routes by index.
    std::vector<int> indices;
    for (auto [id, value] : settings)
        indices.push_back (params.indexOfId (id));
    const auto timeLeft = params.indexOfId ("simpl_timel"), timeRight = params.indexOfId ("simpl_timer");

    const auto blocksPerMove = juce::jmax (1, (int) (spec.sampleRate * 0.25) / n);
    const auto blocksPerCycle = juce::jmax (2, (int) (spec.sampleRate * 2.0) / n);
    int blockCount = 0;
    bool high = false;

    // The automated values of a whole cycle, worked out before the timed loop.
    std::vector<float> automation;
    if (motion == DelayMotion::automated)
        for (int b = 0; b < blocksPerCycle; ++b)
            for (size_t k = 0; k < settings.size(); ++k)
                automation.push_back (juce::jlimit (0.0f, 1.0f, settings[k].second + 0.1f * std::sin (
                    juce::MathConstants<float>::twoPi * (float) b / (float) blocksPerCycle + (float) k)));

    measure (state, n, [&]
    {
        if (motion == DelayMotion::gliding && ++blockCount >= blocksPerMove)
        {
            blockCount = 0;
            high = ! high;
            params.setParameterAt (timeLeft, high ? 0.9f : 0.2f);
            params.setParameterAt (timeRight, high ? 0.8f : 0.15f);
        }
        else if (motion == DelayMotion::automated)
        {
            blockCount = (blockCount + 1) % blocksPerCycle;
            const auto* values = automation.data() + (size_t) blockCount * settings.size();
            for (size_t k = 0; k < settings.size(); ++k)
                params.setParameterAt (indices[k], values[k]);
        }

        refill (buffer, input);
        delay.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    });
}

void BM_DelayLoop (benchmark::State& state)          { runDelay (state, DelayMotion::steady); }
void BM_DelayGliding (benchmark::State& state)       { runDelay (state, DelayMotion::gliding); }
void BM_DelayAutomated (benchmark::State& state)     { runDelay (state, DelayMotion::automated); }
}

BENCHMARK (BM_DelayLoop)->ArgsProduct ({ { 48000 }, { 32, 256, 1024 } });
BENCHMARK (BM_DelayGliding)->ArgsProduct ({ { 48000 }, { 32, 256, 1024 } });
BENCHMARK (BM_DelayAutomated)->ArgsProduct ({ { 48000 }, { 32, 256, 1024 } });
BENCHMARK (BM_AmpPan)->ArgsProduct ({ { 48000 }, { 32, 256, 1024 } });
BENCHMARK (BM_Eq)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 256, 1024 } });
BENCHMARK (BM_EqDefaults)->ArgsProduct ({ { 48000 }, { 32, 256, 1024 } });
BENCHMARK (BM_EqAutomated)->ArgsProduct ({ { 48000 }, { 32, 256, 1024 } });
BENCHMARK (BM_AmpPanAutomated)->ArgsProduct ({ { 48000 }, { 32, 256, 1024 } });
BENCHMARK (BM_DuckerAndMix)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 256, 1024 } });
BENCHMARK (BM_DuckerAndMixAutomated)->ArgsProduct ({ { 48000 }, { 32, 256, 1024 } });
BENCHMARK (BM_MasterGainPassesAutomated)->ArgsProduct ({ { 48000 }, { 32, 256, 1024 } });
BENCHMARK (BM_Ducker)->ArgsProduct ({ { 48000 }, { 32, 256, 1024 }, { 0, 1 } });
BENCHMARK (BM_Limiter)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 256, 1024 } });
