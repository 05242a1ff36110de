#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <thread>
#include <utility>
#include <vector>

#include "core/ZentavoAudioProcessor.h"
#include "engine/KsAudioProcBase.h"

#if defined (__x86_64__) || defined (_M_X64)
 #include <x86intrin.h>
#endif

// The whole processor, stereo in and out with a mono sidechain, as a host runs
// it: parameters arrive through the host parameters on the audio thread,
// input is copied in from a precomputed pool so no generator runs in the
// measured loop. Reported as nanoseconds of this thread's CPU time per frame
// (the copy-in costs a fraction of a nanosecond per frame and is included).
// Beside it, audio_ns_per_frame counts only the time inside processBlock: in
// the automation case the host's own parameter calls between blocks are
// left out, while what they do to the caches is kept in.
namespace
{
double threadCpuNanoseconds()
{
    timespec ts {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double) ts.tv_sec * 1.0e9 + (double) ts.tv_nsec;
}

// A clock cheap enough to read twice around a 32-sample block: the time
// stamp counter where there is one, turned into nanoseconds against the
// steady clock over the whole run.
std::uint64_t ticksNow() noexcept
{
#if defined (__x86_64__) || defined (_M_X64)
    return __rdtsc();
#else
    return (std::uint64_t) std::chrono::steady_clock::now().time_since_epoch().count();
#endif
}

struct TickScale
{
    std::uint64_t firstTicks = ticksNow();
    std::chrono::steady_clock::time_point firstTime = std::chrono::steady_clock::now();

    double nanosecondsPerTick() const
    {
        const auto ticks = (double) (ticksNow() - firstTicks);
        const auto ns = (double) std::chrono::duration_cast<std::chrono::nanoseconds> (std::chrono::steady_clock::now() - firstTime).count();
        return ticks > 0.0 ? ns / ticks : 0.0;
    }
};

// While alive, the benchmark thread is not the message thread, as a host's
// audio thread is not: parameter changes then take the audio-thread path.
struct AudioThreadRole
{
    AudioThreadRole()
    {
        std::thread ([] { juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread(); }).join();
    }

    ~AudioThreadRole() { juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread(); }
};

enum class Scenario { defaults, everyStageOn, glidingDelay, automation, automationCallsOnly, denormalTail };

using Setting = std::pair<const char*, float>;

// Delay with feedback, cross-feedback and both loop filters, amp/pan, EQ on
// with every band away from 0 dB, ducker on keyed by the dry input, mix at
// the middle, limiter on.
const std::vector<Setting>& everyStageOnSettings()
{
    static const std::vector<Setting> settings {
        { "simpl_timel", 0.5f }, { "simpl_timer", 0.45f }, { "simpl_offst", 0.6f },
        { "simpl_fb", 0.6f }, { "simpl_xfb", 0.4f }, { "simpl_hp", 0.3f }, { "simpl_lp", 0.6f },
        { "amp_vol", 0.7f }, { "amp_pan", 0.3f },
        { "eq_onoff", 1.0f }, { "eq_low_gain", 0.7f }, { "eq_mid_gain", 0.3f }, { "eq_high_gain", 0.6f },
        { "ducker_onoff", 1.0f }, { "ducker_sc", 0.0f },
        { "master_mix", 0.5f }, { "master_lim", 1.0f }
    };
    return settings;
}

// Every continuous parameter of the chain, each moved by the host every block.
const char* const automatedIds[] {
    "simpl_timel", "simpl_timer", "simpl_offst", "simpl_fb", "simpl_xfb", "simpl_hp", "simpl_lp",
    "amp_vol", "amp_pan",
    "eq_low_freq", "eq_low_gain", "eq_mid_freq", "eq_mid_gain", "eq_high_freq", "eq_high_gain",
    "ducker_sens", "ducker_atk", "ducker_rel",
    "master_in", "master_mix", "master_out"
};

juce::AudioProcessorParameter* findParameter (ZentavoAudioProcessor& processor, const juce::String& id)
{
    for (auto* p : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
            if (withId->paramID == id)
                return p;

    return nullptr;
}

void setParameter (ZentavoAudioProcessor& processor, const char* id, float normalised)
{
    if (auto* p = findParameter (processor, id))
        p->setValueNotifyingHost (normalised);
}

class ProcessorRun
{
public:
    ProcessorRun (double rate, int blockSize, Scenario s)
        : block (blockSize), scenario (s), buffer (3, blockSize)
    {
        if (scenario != Scenario::defaults)
            for (auto [id, value] : everyStageOnSettings())
                setParameter (processor, id, value);

        processor.prepareToPlay (rate, block);

        juce::Random random (1);
        pool.setSize (3, poolLength);
        for (int ch = 0; ch < 3; ++ch)
            for (int i = 0; i < poolLength; ++i)
                pool.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

        for (auto* id : automatedIds)
        {
            auto* p = findParameter (processor, id);
            automated.push_back ({ p, p != nullptr ? p->getValue() : 0.0f });
        }

        blocksPerGlideMove = juce::jmax (1, (int) (rate * 0.25) / block);
        blocksPerAutomationCycle = juce::jmax (2, (int) (rate * 2.0) / block);

        if (scenario == Scenario::denormalTail)
        {
            // An impulse, then a minute of silence: what follows is the tail.
            buffer.clear();
            buffer.setSample (0, 0, 1.0f);
            buffer.setSample (1, 0, 1.0f);
            processor.processBlock (buffer, midi);

            for (int done = 0; done < (int) (rate * 60.0); done += block)
            {
                buffer.clear();
                processor.processBlock (buffer, midi);
            }
        }
    }

    void processOneBlock()
    {
        if (scenario == Scenario::glidingDelay && ++blockCount >= blocksPerGlideMove)
        {
            blockCount = 0;
            high = ! high;
            setParameter (processor, "simpl_timel", high ? 0.9f : 0.2f);
            setParameter (processor, "simpl_timer", high ? 0.8f : 0.15f);
        }
        else if (scenario == Scenario::automation || scenario == Scenario::automationCallsOnly)
        {
            blockCount = (blockCount + 1) % blocksPerAutomationCycle;
            const auto phase = juce::MathConstants<float>::twoPi * (float) blockCount / (float) blocksPerAutomationCycle;

            for (size_t k = 0; k < automated.size(); ++k)
                if (automated[k].first != nullptr)
                    automated[k].first->setValueNotifyingHost (
                        juce::jlimit (0.0f, 1.0f, automated[k].second + 0.1f * std::sin (phase + (float) k)));
        }

        if (scenario == Scenario::automationCallsOnly)
            return;

        if (scenario == Scenario::denormalTail)
        {
            buffer.clear();
        }
        else
        {
            for (int ch = 0; ch < 3; ++ch)
                buffer.copyFrom (ch, 0, pool, ch, poolPosition, block);

            poolPosition = (poolPosition + block) % poolLength;
        }

        const auto before = ticksNow();
        processor.processBlock (buffer, midi);
        audioTicks += ticksNow() - before;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    std::uint64_t audioTicks = 0;   // time stamp ticks spent inside processBlock

private:
    static constexpr int poolLength = 1 << 16;

    ZentavoAudioProcessor processor;
    int block;
    Scenario scenario;
    juce::AudioBuffer<float> buffer;
    juce::AudioBuffer<float> pool;
    juce::MidiBuffer midi;
    int poolPosition = 0;

    std::vector<std::pair<juce::AudioProcessorParameter*, float>> automated;
    int blocksPerGlideMove = 1, blocksPerAutomationCycle = 2, blockCount = 0;
    bool high = false;
};

void runProcessor (benchmark::State& state, Scenario scenario)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    ProcessorRun run ((double) state.range (0), (int) state.range (1), scenario);
    AudioThreadRole audioThread;

    const TickScale scale;
    run.audioTicks = 0;
    const auto cpuStart = threadCpuNanoseconds();

    for (auto _ : state)
        run.processOneBlock();

    const auto frames = (double) state.iterations() * (double) state.range (1);
    state.counters["ns_per_frame"] = frames > 0.0 ? (threadCpuNanoseconds() - cpuStart) / frames : 0.0;

    if (scenario != Scenario::automationCallsOnly)
        state.counters["audio_ns_per_frame"] = frames > 0.0 ? (double) run.audioTicks * scale.nanosecondsPerTick() / frames : 0.0;
}

// The floor under the automation case: the host's own calls that move 21
// parameters of a parameter-tree state with no listener and no audio work.
// What the automation case costs above this is the plug-in's part.
class BareParameterProcessor : public KsAudioProcBase
{
public:
    BareParameterProcessor() : state (*this, nullptr, "BARE", makeLayout()) {}

    juce::AudioProcessorValueTreeState state;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;

        for (auto* id : automatedIds)
            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, id,
                                                                     juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
        return layout;
    }
};

void BM_HostParameterCallsOnly (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    BareParameterProcessor processor;
    AudioThreadRole audioThread;

    const auto block = (int) state.range (1);
    const auto blocksPerCycle = juce::jmax (2, (int) ((double) state.range (0) * 2.0) / block);
    auto& parameters = processor.getParameters();
    int blockCount = 0;

    const auto cpuStart = threadCpuNanoseconds();

    for (auto _ : state)
    {
        blockCount = (blockCount + 1) % blocksPerCycle;
        const auto phase = juce::MathConstants<float>::twoPi * (float) blockCount / (float) blocksPerCycle;

        for (int k = 0; k < parameters.size(); ++k)
            parameters[k]->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, 0.5f + 0.1f * std::sin (phase + (float) k)));
    }

    const auto frames = (double) state.iterations() * (double) block;
    state.counters["ns_per_frame"] = frames > 0.0 ? (threadCpuNanoseconds() - cpuStart) / frames : 0.0;
}

void BM_ProcessorDefault (benchmark::State& state)        { runProcessor (state, Scenario::defaults); }
void BM_ProcessorEveryStageOn (benchmark::State& state)   { runProcessor (state, Scenario::everyStageOn); }
void BM_ProcessorGlidingDelay (benchmark::State& state)   { runProcessor (state, Scenario::glidingDelay); }
void BM_ProcessorAutomation (benchmark::State& state)     { runProcessor (state, Scenario::automation); }
void BM_ProcessorDenormalTail (benchmark::State& state)   { runProcessor (state, Scenario::denormalTail); }

// The automation case's 21 host calls on this processor, with no audio: the
// host floor above plus our listener's part of each change.
void BM_ProcessorParameterCallsOnly (benchmark::State& state) { runProcessor (state, Scenario::automationCallsOnly); }
}

BENCHMARK (BM_ProcessorDefault)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 256, 1024 } });
BENCHMARK (BM_ProcessorEveryStageOn)->ArgsProduct ({ { 48000 }, { 32, 256, 1024 } });
BENCHMARK (BM_ProcessorGlidingDelay)->ArgsProduct ({ { 48000 }, { 32, 256, 1024 } });
BENCHMARK (BM_ProcessorAutomation)->ArgsProduct ({ { 48000 }, { 32, 256, 1024 } });
BENCHMARK (BM_HostParameterCallsOnly)->ArgsProduct ({ { 48000 }, { 32, 256, 1024 } });
BENCHMARK (BM_ProcessorParameterCallsOnly)->ArgsProduct ({ { 48000 }, { 32, 256, 1024 } });
BENCHMARK (BM_ProcessorDenormalTail)->ArgsProduct ({ { 48000 }, { 32, 256, 1024 } });

BENCHMARK_MAIN();
