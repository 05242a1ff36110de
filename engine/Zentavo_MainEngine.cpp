#include "engine/Zentavo_MainEngine.h"

Zentavo_MainEngine::Zentavo_MainEngine (DelayParams& delay, WsParams& ws,
                                        LfoParams (&lfo)[4], EnvParams (&env)[4], StepLfoParams (&step)[4],
                                        MpeParams (&mpe)[4], SahParams (&sah)[4], MacroParams& macros,
                                        std::atomic<float>& level, ProcessOrder&, std::atomic<int>* unitTypes)
    : wsParams (ws),
      masterOut (masterParams, duckerParams),
      modHandler (lfo, env, step, mpe, sah, macros, unitTypes),
      levelValue (level)
{
    // Until the first prepare the mod-signal block has a nominal length.
    modSignals = juce::dsp::AudioBlock<float> (modSignalMemory, numModSignalChannels, 512);
    modSignals.clear();

    auto host = std::make_unique<Zentavo_DelayModeEngineMain> (delay);
    auto amp = std::make_unique<KsAmpEngine> (ampParams);
    auto eqStage = std::make_unique<Ks3BandEQ> (eqParams);
    delayHost = host.get();
    ampEngine = amp.get();
    eq = eqStage.get();
    engines.push_back (std::move (host));
    engines.push_back (std::move (amp));
    engines.push_back (std::move (eqStage));

    for (int unit = 0; unit < 2; ++unit)
    {
        fxUnitParams[unit].init (unit);
        fxUnitModParams[unit].init (unit);
    }

    eqParams.init();
    wsParams.init();
    ampParams.init();
    masterParams.init();
    duckerParams.init();

    for (const auto* list : { &eqParams.getIdList(), &ampParams.getIdList(),
                              &masterParams.getIdList(), &duckerParams.getIdList() })
        for (const auto& id : *list)
            parameterRoutes[id] = findParameterRoute (id);

    parameterRoutes["master_lim"] = findParameterRoute ("master_lim");
}

Zentavo_MainEngine::~Zentavo_MainEngine() = default;

//==============================================================================
Zentavo_MainEngine::ParameterRoute Zentavo_MainEngine::findParameterRoute (const juce::String& id)
{
    // The order decides which block takes an ID that more than one list holds.
    // The blocks are this engine's own members and live as long as it, so a
    // route may hold the address of a plain value.
    if (const auto i = eqParams.getIdList().indexOf (id); i >= 0)     return { ParameterOwner::eq, i, eqParams.valueAt (i) };
    if (const auto i = ampParams.getIdList().indexOf (id); i >= 0)    return { ParameterOwner::amp, i, ampParams.valueAt (i) };
    if (const auto i = masterParams.getIdList().indexOf (id); i >= 0) return { ParameterOwner::master, i, masterParams.valueAt (i) };
    if (id == "master_lim")                                           return { ParameterOwner::limiterSwitch, 0 };
    if (const auto i = duckerParams.getIdList().indexOf (id); i >= 0) return { ParameterOwner::ducker, i, duckerParams.valueAt (i) };

    return {};
}

void Zentavo_MainEngine::parameterChanged (const juce::String& id, float value)
{
    // Every ID a block owns is in the table; any other reads as `none`.
    if (const auto found = parameterRoutes.find (id); found != parameterRoutes.end())
        setParameter (found->second, value);
}

void Zentavo_MainEngine::setParameter (ParameterRoute route, float value)
{
    if (route.storeDirectly (value))
        return;

    switch (route.owner)
    {
        case ParameterOwner::eq:     eqParams.setParameterAt (route.index, value); break;
        case ParameterOwner::amp:    ampParams.setParameterAt (route.index, value); break;
        case ParameterOwner::master: masterParams.setParameterAt (route.index, value); break;
        case ParameterOwner::ducker: duckerParams.setParameterAt (route.index, value); break;
        case ParameterOwner::limiterSwitch:
        {
            const auto on = value > 0.0f;
            limiterOn.exchange (on);
            latencyChanged.exchange (true);

            if (! on)
                limiterResetRequested.exchange (true);

            break;
        }
        case ParameterOwner::none: break;
    }
}

//==============================================================================
void Zentavo_MainEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    if (prepared
        && newSpec.sampleRate == spec.sampleRate
        && newSpec.maximumBlockSize == spec.maximumBlockSize
        && newSpec.numChannels == spec.numChannels)
        return;

    prepared = true;
    spec = newSpec;

    const auto maxBlock = (size_t) juce::jmax (1u, spec.maximumBlockSize);

    modSignals = juce::dsp::AudioBlock<float> (modSignalMemory, numModSignalChannels, maxBlock);
    modSignals.clear();
    delayHost->setModulationBlock (modSignals);
    ampEngine->modulationBlock = modSignals;
    eq->modulationBlock = modSignals;

    dry = juce::dsp::AudioBlock<float> (dryMemory, spec.numChannels, maxBlock);
    dry.clear();

    for (auto& e : engines)
        e->prepare (spec);

    // The ceiling comes first: the reset inside prepare rests the limiter's
    // detector on it, so quiet signals pass at unity from the first block.
    limiter.setCeiling (-0.1f);
    limiter.prepare (spec);
    limiter.setAttack (0.001f);
    lookAheadSamples = limiter.getLookAheadSamples();
    limiter.setRelease (0.01f);

    modHandler.prepare (spec);
    masterOut.prepare (spec);
    masterOut.modulationBlock = modSignals;
    masterOut.ducker.modulationBlock = modSignals;
}

//==============================================================================
float Zentavo_MainEngine::modulationAmount (const juce::dsp::AudioBlock<float>& modSignalBlock,
                                            int source1, float depth1, int source2, float depth2,
                                            int numSamples) noexcept
{
    const auto length = juce::jlimit (0, (int) modSignalBlock.getNumSamples(), numSamples);
    const auto channels = (int) modSignalBlock.getNumChannels();

    const auto largest = [&] (int source)
    {
        if (length == 0 || source > channels)
            return 0.0f;

        return juce::FloatVectorOperations::findMinAndMax (modSignalBlock.getChannelPointer ((size_t) source - 1),
                                                           length).getEnd();
    };

    auto amount = 0.0f;

    if (source1 >= 1 && depth1 != 0.0f)
        amount = depth1 * largest (source1);

    if (source2 >= 1 && depth2 != 0.0f)
        amount += depth2 * largest (source2);

    return juce::jlimit (-0.999999f, 0.999999f, amount);
}

//==============================================================================
Zentavo_MainEngine::GlidingGains Zentavo_MainEngine::glidingGains() const noexcept
{
    const auto& m = masterOut;
    return { m.inputGain.isSmoothing(), m.wetGain.isSmoothing() || m.dryGain.isSmoothing() || m.outputGain.isSmoothing() };
}

void Zentavo_MainEngine::applyInputGain (const juce::dsp::AudioBlock<float>& block, bool gliding) noexcept
{
    auto& gain = masterOut.inputGain;

    if (! gliding)
    {
        // Multiplying by exactly 1 changes no sample, so the pass is skipped.
        if (gain.getCurrentValue() != 1.0f)
            block.multiplyBy (gain.getCurrentValue());

        return;
    }

    // Each gain steps once per sample inside the pass that uses it, so no
    // per-sample values are stored between the passes. All four gains take
    // their targets together at the chunk's start and nothing in the chain
    // moves them before they are used. Without channels the ramp still steps
    // sample by sample (apply() would jump it in one multiply).
    if (block.getNumChannels() == 0)
        gain.stepThrough (block.getNumSamples());
    else
        KsGainRamp::apply (gain, block);
}

void Zentavo_MainEngine::mixAndOutput (const juce::dsp::AudioBlock<float>& wet,
                                       const juce::dsp::AudioBlock<float>& dryBlock, size_t dryChannels,
                                       bool gliding) noexcept
{
    // One pass with the same products and sums, in the same order, as
    // separate passes of wet gain, dry gain, the sum and output gain.
    if (gliding)
    {
        KsGainRamp::applyMixThenGain (masterOut.wetGain, masterOut.dryGain, masterOut.outputGain,
                                      wet, dryBlock, dryChannels);
        return;
    }

    const auto n = wet.getNumSamples();
    const auto numChannels = wet.getNumChannels();
    const auto w = masterOut.wetGain.getCurrentValue();
    const auto d = masterOut.dryGain.getCurrentValue();
    const auto o = masterOut.outputGain.getCurrentValue();

    for (size_t c = 0; c < numChannels; ++c)
    {
        auto* out = wet.getChannelPointer (c);

        if (c < dryChannels)
        {
            const auto* in = dryBlock.getChannelPointer (c);

            for (size_t i = 0; i < n; ++i)
                out[i] = (out[i] * w + in[i] * d) * o;
        }
        else
        {
            for (size_t i = 0; i < n; ++i)
                out[i] = (out[i] * w) * o;
        }
    }
}

void Zentavo_MainEngine::publishLevel (const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    levelCountdown -= numSamples;

    if (levelCountdown > 0)
        return;

    levelCountdown = levelInterval;

    if (block.getNumChannels() == 0)
    {
        levelValue.store (0.0f);
        return;
    }

    levelValue.store (block.findMinAndMax().getEnd());
}

void Zentavo_MainEngine::process (juce::AudioBuffer<float>& mainBuffer, juce::AudioBuffer<float>& sidechainBuffer)
{
    process (juce::dsp::AudioBlock<float> (mainBuffer), juce::dsp::AudioBlock<float> (sidechainBuffer));
}

void Zentavo_MainEngine::process (const juce::dsp::AudioBlock<float>& mainBlock, const juce::dsp::AudioBlock<float>& sideBlock)
{
    if (! prepared)
        return;

    auto playing = false;

    if (auto* ph = getPlayHead())
    {
        if (const auto position = ph->getPosition())
        {
            playing = position->getIsPlaying();

            if (playing)
            {
                if (const auto hostBpm = position->getBpm())
                {
                    const auto tempo = (float) *hostBpm;

                    if (tempo > 0.0f && tempo != (float) bpm)
                    {
                        bpm = (double) tempo;
                        modHandler.setBpm (tempo);   // the units' engines; not the macros
                        delayHost->setTempo (tempo);
                    }
                }
            }
        }
    }

    if (! playing)
        delayResetPending = true;

    // The dry block and the per-sample buffers of the stages hold the prepared
    // maximum; longer host blocks go through in pieces of that size.
    const auto maxChunk = (size_t) juce::jmax (1u, spec.maximumBlockSize);
    const auto total = mainBlock.getNumSamples();

    for (size_t start = 0; start < total; start += maxChunk)
    {
        const auto length = juce::jmin (maxChunk, total - start);
        const auto sideLength = sideBlock.getNumSamples() > start
                                    ? juce::jmin (length, sideBlock.getNumSamples() - start) : (size_t) 0;

        processChunk (mainBlock.getSubBlock (start, length),
                      sideLength > 0 ? sideBlock.getSubBlock (start, sideLength)
                                     : juce::dsp::AudioBlock<float>(),
                      playing);
    }
}

void Zentavo_MainEngine::processChunk (const juce::dsp::AudioBlock<float>& mainBlock,
                                       const juce::dsp::AudioBlock<float>& sideBlock, bool playing)
{
    const auto n = mainBlock.getNumSamples();

    masterOut.updateTargets();
    const auto gliding = glidingGains();
    applyInputGain (mainBlock, gliding.input);

    publishLevel (mainBlock, (int) n);

    const auto dryChannels = juce::jmin (dry.getNumChannels(), mainBlock.getNumChannels());
    const auto dryBlock = dry.getSubBlock (0, n);

    for (size_t c = 0; c < dryChannels; ++c)
        juce::FloatVectorOperations::copy (dryBlock.getChannelPointer (c), mainBlock.getChannelPointer (c), (int) n);

    if (playing && delayResetPending)
    {
        delayHost->reset();
        delayResetPending = false;
    }

    auto block = mainBlock;
    juce::dsp::ProcessContextReplacing<float> context (block);

    // The stages in their fixed order, called by their own types: the amp
    // and EQ calls need no look-up through the table of virtual functions.
    delayHost->process (context);
    ampEngine->process (context);
    eq->process (context);

    masterOut.ducker.processDucking (mainBlock, dryBlock, sideBlock);

    mixAndOutput (mainBlock, dryBlock, dryChannels, gliding.mix);

    // The request is read before it is taken: the exchange is a locked write,
    // which an off limiter would otherwise pay on every block.
    if (limiterOn.load())
    {
        limiter.process (context);
    }
    else if (limiterResetRequested.load() && limiterResetRequested.exchange (false))
    {
        limiter.reset();
    }
}
