#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/DelayParams.h"
#include "core/WsParams.h"
#include "core/ModUnitParams.h"
#include "core/ProcessOrder.h"
#include "engine/ChainParameterRoute.h"
#include "engine/KsAudioProcBase.h"
#include "engine/KsProcBase.h"
#include "engine/AmpParams.h"
#include "engine/EqParams.h"
#include "engine/FxUnitModParams.h"
#include "engine/FxUnitParams.h"
#include "engine/MasterParams.h"
#include "engine/DuckerParams.h"
#include "engine/KsLimiter.h"
#include "engine/KsMasterOutEngine.h"
#include "engine/KsAmpEngine.h"
#include "engine/Ks3BandEQ.h"
#include "engine/Zentavo_DelayModeEngineMain.h"
#include "engine/mod/Zentavo_ModHandler.h"

// The audio path under the processor: input gain, dry copy, delay, amp/pan,
// EQ, ducker, dry/wet mix, output gain and limiter, in that fixed order. Also
// routes the section parameters into their blocks and hands the host tempo to
// the engines while the transport plays.
class Zentavo_MainEngine : public KsAudioProcBase
{
public:
    Zentavo_MainEngine (DelayParams& delay, WsParams& ws,
                        LfoParams (&lfo)[4], EnvParams (&env)[4], StepLfoParams (&step)[4],
                        MpeParams (&mpe)[4], SahParams (&sah)[4], MacroParams& macros,
                        std::atomic<float>& level, ProcessOrder& order, std::atomic<int>* unitTypes);
    ~Zentavo_MainEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void process (juce::AudioBuffer<float>& mainBuffer, juce::AudioBuffer<float>& sidechainBuffer);
    void process (const juce::dsp::AudioBlock<float>& mainBlock, const juce::dsp::AudioBlock<float>& sideBlock);
    void parameterChanged (const juce::String& id, float value) override;

    using ParameterRoute = ChainParameterRoute;
    using ParameterOwner = ChainParameterRoute::Owner;

    // Non-const: a route may hold the address of the value it changes.
    ParameterRoute findParameterRoute (const juce::String& id);
    void setParameter (ParameterRoute route, float value);
    void reset() override {}

    int getLookAheadSamples() const noexcept { return lookAheadSamples; }

    // How a control's two modulation slots turn into one amount: the largest
    // value of each source's channel over the block, times its depth, summed
    // and held just inside ±1.
    static float modulationAmount (const juce::dsp::AudioBlock<float>& modSignals,
                                   int source1, float depth1, int source2, float depth2, int numSamples) noexcept;

    static constexpr int levelInterval = 4096;
    static constexpr int numModSignalChannels = 8;

    Zentavo_DelayModeEngineMain& getDelayHost() noexcept { return *delayHost; }
    EqParams& getEqParams() noexcept         { return eqParams; }
    AmpParams& getAmpParams() noexcept       { return ampParams; }
    MasterParams& getMasterParams() noexcept { return masterParams; }
    DuckerParams& getDuckerParams() noexcept { return duckerParams; }
    const FxUnitParams& getFxUnitParams (int unit) const noexcept       { return fxUnitParams[unit]; }
    const FxUnitModParams& getFxUnitModParams (int unit) const noexcept { return fxUnitModParams[unit]; }
    Zentavo_ModHandler& getModHandler() noexcept { return modHandler; }
    const Ks3BandEQ* getEq() const noexcept { return eq; }
    const KsLimiter& getLimiter() const noexcept { return limiter; }
    const KsMasterOutEngine& getMasterOut() const noexcept { return masterOut; }
    const juce::dsp::AudioBlock<float>& getModSignals() const noexcept { return modSignals; }

    //==============================================================================
    std::atomic<bool> latencyChanged { true };
    std::atomic<bool> limiterOn { false };
    std::atomic<bool> limiterResetRequested { false };

private:
    void processChunk (const juce::dsp::AudioBlock<float>& mainBlock,
                       const juce::dsp::AudioBlock<float>& sideBlock, bool playing);
    void publishLevel (const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;
    // Which master gains glide in this chunk.
    struct GlidingGains
    {
        bool input = false;
        bool mix = false;   // wet, dry or output
    };

    GlidingGains glidingGains() const noexcept;
    void applyInputGain (const juce::dsp::AudioBlock<float>& block, bool gliding) noexcept;
    void mixAndOutput (const juce::dsp::AudioBlock<float>& wet, const juce::dsp::AudioBlock<float>& dryBlock,
                       size_t dryChannels, bool gliding) noexcept;

    EqParams eqParams;
    WsParams& wsParams;
    AmpParams ampParams;

    bool delayResetPending = false;
    bool prepared = false;

    KsLimiter limiter;
    int lookAheadSamples = 0;

    KsMasterOutEngine masterOut;
    MasterParams masterParams;

    // Prepared with the engine and told the tempo while the transport plays; it
    // renders nothing, so the mod-signal block below stays zero.
    Zentavo_ModHandler modHandler;

    juce::HeapBlock<char> modSignalMemory;
    juce::dsp::AudioBlock<float> modSignals;
    juce::HeapBlock<char> dryMemory;
    juce::dsp::AudioBlock<float> dry;

    std::atomic<float>& levelValue;
    int levelCountdown = 0;

    Zentavo_DelayModeEngineMain* delayHost = nullptr;
    KsAmpEngine* ampEngine = nullptr;
    Ks3BandEQ* eq = nullptr;
    std::vector<std::unique_ptr<KsProcBase>> engines;

    // The FX units have no stage in the chain; their blocks keep their start
    // values.
    FxUnitParams fxUnitParams[2];
    FxUnitModParams fxUnitModParams[2];

    DuckerParams duckerParams;

    // Filled in the constructor, read-only afterwards; looked up by reference
    // (the framework's map copies the key for every compare).
    std::unordered_map<juce::String, ParameterRoute> parameterRoutes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_MainEngine)
};
