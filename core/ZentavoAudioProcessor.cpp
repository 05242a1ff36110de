#include "core/ZentavoAudioProcessor.h"
#include "core/OutputSanitiser.h"
#include "core/Utf8Text.h"
#include "engine/Zentavo_MainEngine.h"
#include "editor/ZentavoAudioProcessorEditor.h"

juce::AudioProcessor::BusesProperties ZentavoAudioProcessor::makeBuses()
{
    return juce::AudioProcessor::BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
        .withInput ("Sidechain", juce::AudioChannelSet::mono(), true);
}

using OutputSanitiser::sanitiseAndClip;

ZentavoAudioProcessor::ZentavoAudioProcessor()
    : juce::AudioProcessor (makeBuses()),
      KsParamBase (static_cast<juce::AudioProcessor&> (*this))
{
    loadingValue = 0;

    delayParams.init();
    for (int u = 0; u < 4; ++u)
    {
        lfoParams[u].init (u);
        envParams[u].init (u);
        stepLfoParams[u].init (u);
        mpeParams[u].init (u);
        sahParams[u].init (u);
    }
    macroParams.init();
    cacheBusChannels();

    mainEngine = std::make_unique<Zentavo_MainEngine> (delayParams, wsParams, lfoParams, envParams, stepLfoParams,
                                                       mpeParams, sahParams, macroParams, levelSample,
                                                       processOrder, unitTypes);

    parametersCreated = false;
    {
        // A host may build the instance on its own thread while the message
        // thread runs (the VST3 factory does): the parameter-tree state's
        // flush timer must not run between the parameters' creation and the
        // creation of the tree they are written into.
        const juce::MessageManagerLock messageThreadLock;
        createParameters();
    }
    parametersCreated = true;

    size_t slots = 2;
    int slotBits = 1;
    while (slots < 2 * (size_t) getParameters().size())
    {
        slots *= 2;
        ++slotBits;
    }

    routesByIdText.assign (slots, {});
    routeSlotMask = slots - 1;
    routeSlotShift = 64 - slotBits;

    for (auto* p : getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
        {
            const auto route = findParameterRoute (withId->paramID);
            parameterRoutes[withId->paramID] = route;
            addRouteByIdText (withId->paramID.getCharPointer().getAddress(), route);
        }

    loadSettings();

    snapshotWatcher = std::make_unique<StateSnapshotWatcher> (presetNameValue, lastPresetPath, uiStateTree, wsShapeTree,
                                                              mpeParams, [this] { publishStateSnapshot(); });
    publishStateSnapshot();

    presetNameValue.addListener (&presetNameMirror);
    cacheProgramName();
    startTimer (9, 2000);
    levelPublisher.startTimer (50);
}

ZentavoAudioProcessor::~ZentavoAudioProcessor()
{
    presetNameValue.removeListener (&presetNameMirror);
    levelPublisher.stopTimer();
    for (int i = 0; i <= 9; ++i)
        stopTimer (i);
    snapshotWatcher.reset();
    mainEngine.reset();
}

//==============================================================================
bool ZentavoAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (! layouts.inputBuses.isEmpty() && layouts.inputBuses.getReference (0).size() > 2)
        return false;
    if (layouts.outputBuses.isEmpty() || layouts.outputBuses.getReference (0).size() != 2)
        return false;
    return layouts.getChannelSet (true, 0).size() >= 1;
}

void ZentavoAudioProcessor::processorLayoutsChanged()
{
    cacheBusChannels();
}

void ZentavoAudioProcessor::cacheBusChannels() noexcept
{
    busChannels.mainIn = getChannelCountOfBus (true, 0);
    busChannels.mainOut = juce::jmin (maxMainChannels, getChannelCountOfBus (false, 0));
    busChannels.side = getBusCount (true) > 1 ? getChannelCountOfBus (true, 1) : 0;
}

void ZentavoAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    cacheBusChannels();

    processSpec.sampleRate = sampleRate;
    processSpec.numChannels = (juce::uint32) (getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0);
    if (samplesPerBlock > 0 && (juce::uint32) samplesPerBlock > processSpec.maximumBlockSize)
        processSpec.maximumBlockSize = (juce::uint32) samplesPerBlock;

    const int numCh = (int) processSpec.numChannels;
    const int maxBlock = (int) processSpec.maximumBlockSize;
    if (bypassBuffer.getNumChannels() != numCh || bypassBuffer.getNumSamples() != maxBlock)
        bypassBuffer.setSize (numCh, maxBlock);
    bypassBuffer.clear();

    const int sideChannels = getBusCount (true) > 1 ? juce::jmax (1, getChannelCountOfBus (true, 1)) : 1;
    sidechainBuffer.setSize (sideChannels, maxBlock);
    sidechainBuffer.clear();

    mainEngine->prepare (processSpec);
    bypassDelay.prepare (numCh, mainEngine->getLookAheadSamples());

    // 0.03 s as the single-precision constant, so 44100 Hz gives 1322 samples.
    outputFadeLength = (int) std::floor (sampleRate * (double) 0.03f);
    outputFade.reset (outputFadeLength);
    outputFade.setCurrentAndTargetValue (outputFadeTarget.load());

    // The look-ahead depends on the rate: a host that has just applied a state
    // learns the latency before its first block.
    reportLatency();
}

void ZentavoAudioProcessor::reportLatency()
{
    mainEngine->latencyChanged.exchange (false);
    const int latency = mainEngine->limiterOn.load() ? mainEngine->getLookAheadSamples() : 0;
    reportedLatency.store (latency);
    setLatencySamples (latency);
}

void ZentavoAudioProcessor::reportLatencyIfChanged()
{
    if (mainEngine->latencyChanged.load())
        reportLatency();
}

void ZentavoAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    process (buffer, false);
}

// The host's bypass runs the same frame as the bypass switch: the engine keeps
// running and the input passes, delayed by the reported latency, so neither
// switching in nor out jumps in time or finds stale state in the engine.
void ZentavoAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    process (buffer, true);
}

void ZentavoAudioProcessor::process (juce::AudioBuffer<float>& buffer, bool hostBypassed)
{
    juce::ScopedNoDenormals noDenormals;

    const int n = buffer.getNumSamples();
    const int numIn = getTotalNumInputChannels();
    const int numOut = getTotalNumOutputChannels();

    for (int ch = numIn; ch < numOut; ++ch)
        buffer.clear (ch, 0, n);

    if (! playHeadHanded)
    {
        playHeadHanded = true;
        mainEngine->setPlayHead (getPlayHead());
    }

    const int maxBlock = (int) processSpec.maximumBlockSize;
    if (maxBlock <= 0)
    {
        // Not prepared: nothing to run the engine with, so the input passes.
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            sanitiseAndClip (buffer.getWritePointer (ch), n);
        return;
    }

    for (int start = 0; start < n; start += maxBlock)
        processChunk (buffer, start, juce::jmin (maxBlock, n - start), hostBypassed);
}

void ZentavoAudioProcessor::processChunk (juce::AudioBuffer<float>& buffer, int start, int numSamples, bool hostBypassed)
{
    // The buses are taken straight from the host buffer's channel array: the
    // main output bus starts at its first channel, the sidechain input bus
    // right after the main input's channels. The chunk's channels are plain
    // pointers and blocks: a buffer made on the way costs a pass over its
    // channels and its own set-up, which a short block feels.
    auto* const* hostChannels = buffer.getArrayOfWritePointers();
    const int mainOut = busChannels.mainOut;
    const int mainIn = busChannels.mainIn;

    // The key is copied out before anything writes the main bus: with a mono
    // main input the sidechain shares the host buffer with output channel 1.
    const int sideChannels = juce::jmin (busChannels.side, sidechainBuffer.getNumChannels());
    auto* const* sideData = sidechainBuffer.getArrayOfWritePointers();
    for (int ch = 0; ch < sideChannels; ++ch)
        juce::FloatVectorOperations::copy (sideData[ch], hostChannels[mainIn + ch] + start, numSamples);

    float* main[maxMainChannels];
    for (int ch = 0; ch < mainOut; ++ch)
        main[ch] = hostChannels[ch] + start;

    // A mono main input feeds both sides of the stereo chain.
    if (mainIn == 1 && mainOut == 2)
        juce::FloatVectorOperations::copy (main[1], main[0], numSamples);

    // The input is kept on every block, delayed like the processed signal, so
    // that switching bypass on continues it without a gap.
    const bool bypassed = hostBypassed || bypassOn.load();
    const int bypassChannels = juce::jmin (mainOut, bypassBuffer.getNumChannels());
    if (bypassed)
    {
        for (int ch = 0; ch < bypassChannels; ++ch)
            bypassBuffer.copyFrom (ch, 0, main[ch], numSamples);
        bypassDelay.process (bypassBuffer.getArrayOfWritePointers(), bypassChannels, numSamples, reportedLatency.load());
    }
    else
    {
        bypassDelay.write (main, bypassChannels, numSamples);
    }

    mainEngine->process (juce::dsp::AudioBlock<float> (main, (size_t) mainOut, (size_t) numSamples),
                         juce::dsp::AudioBlock<float> (sideData, (size_t) sideChannels, (size_t) numSamples));

    if (bypassed)
        for (int ch = 0; ch < bypassChannels; ++ch)
            juce::FloatVectorOperations::copy (main[ch], bypassBuffer.getReadPointer (ch), numSamples);

    const float fadeTarget = outputFadeTarget.load();
    if (fadeTarget != outputFade.getTargetValue())
        outputFade.setTargetValue (fadeTarget);

    if (outputFade.isSmoothing())
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float g = outputFade.getNextValue();
            for (int ch = 0; ch < mainOut; ++ch)
                main[ch][i] *= g;
        }
    }
    else if (outputFade.getTargetValue() != 1.0f)
    {
        juce::AudioBuffer<float> (main, mainOut, numSamples).applyGain (outputFade.getTargetValue());
    }

    for (int ch = 0; ch < mainOut; ++ch)
        sanitiseAndClip (main[ch], numSamples);

    const int meteredChannels = juce::jmin (2, buffer.getNumChannels());
    for (int m = 0; m < meteredChannels; ++m)
        meters[m].setValues (hostChannels[m] + start, numSamples);
}

void ZentavoAudioProcessor::publishLevel()
{
    if (presetChangeRequested.exchange (false))
        startTimer (2, 500);

    if (snapshotWatcher != nullptr && snapshotWatcher->sourcesMoved())
        publishStateSnapshot();

    reportLatencyIfChanged();
    applyRequestedProgramName();

    const float level = levelSample.load();
    if (level != lastPublishedLevel)
    {
        lastPublishedLevel = level;
        levelValue = (double) level;
    }
}

//==============================================================================
ZentavoAudioProcessor::ParameterRoute ZentavoAudioProcessor::findParameterRoute (const juce::String& id) const
{
    if (const auto d = delayParams.indexOfId (id); d >= 0)
        return { ParameterOwner::delay, d, {} };

    for (int u = 0; u < 4; ++u) if (lfoParams[u].containsId (id))     return { ParameterOwner::lfo, u, {} };
    for (int u = 0; u < 4; ++u) if (envParams[u].containsId (id))     return { ParameterOwner::env, u, {} };
    for (int u = 0; u < 4; ++u) if (stepLfoParams[u].containsId (id)) return { ParameterOwner::stepLfo, u, {} };
    for (int u = 0; u < 4; ++u) if (mpeParams[u].containsId (id))     return { ParameterOwner::mpe, u, {} };
    for (int u = 0; u < 4; ++u) if (sahParams[u].containsId (id))     return { ParameterOwner::sah, u, {} };

    const int macro = macroParams.ids.indexOf (id);
    if (macro >= 0 && macro < 4)
        return { ParameterOwner::macro, macro, {} };

    if (id == "master_byp")
        return { ParameterOwner::bypass, 0, {} };

    return { ParameterOwner::engine, 0, mainEngine->findParameterRoute (id) };
}

size_t ZentavoAudioProcessor::routeSlotFor (const void* text) const noexcept
{
    // Fibonacci hashing: the multiply spreads the address's bits into the
    // top ones, which the shift keeps.
    return (size_t) (((std::uint64_t) reinterpret_cast<std::uintptr_t> (text) * 0x9e3779b97f4a7c15ull) >> routeSlotShift);
}

void ZentavoAudioProcessor::addRouteByIdText (const void* text, const ParameterRoute& route)
{
    for (auto slot = routeSlotFor (text);; slot = (slot + 1) & routeSlotMask)
    {
        auto& entry = routesByIdText[slot];

        if (entry.text == nullptr || entry.text == text)
        {
            entry = { text, route };
            return;
        }
    }
}

const ZentavoAudioProcessor::ParameterRoute* ZentavoAudioProcessor::findRouteByIdText (const void* text) const noexcept
{
    if (routesByIdText.empty())
        return nullptr;

    for (auto slot = routeSlotFor (text);; slot = (slot + 1) & routeSlotMask)
    {
        const auto& entry = routesByIdText[slot];

        if (entry.text == text)
            return &entry.route;

        if (entry.text == nullptr)
            return nullptr;
    }
}

ZentavoAudioProcessor::ParameterRoute ZentavoAudioProcessor::routeFor (const juce::String& id) const
{
    if (const auto* found = findRouteByIdText (id.getCharPointer().getAddress()))
        return *found;

    if (const auto found = parameterRoutes.find (id); found != parameterRoutes.end())
        return found->second;

    return findParameterRoute (id);
}

void ZentavoAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Automation mostly moves the chain's plain values and the delay's, which
    // take a store here; every other owner goes through applyParameterChange,
    // so this common path stays short.
    const auto* route = findRouteByIdText (parameterID.getCharPointer().getAddress());

    if (route != nullptr && route->owner == ParameterOwner::delay)
        delayParams.setParameterAt (route->index, newValue);
    else if (route == nullptr || route->owner != ParameterOwner::engine || ! route->engineRoute.storeDirectly (newValue))
        applyParameterChange (route, parameterID, newValue);

    if (applyingState.load() || ! parametersCreated.load())
        return;

    // A request still waiting for the message thread arms the job when it is
    // taken, which is after this change: nothing more to do. Host automation
    // moves parameters far more often than the 50 ms in which it is taken.
    if (presetChangeRequested.load())
        return;

    // Arming a timer takes the timer thread's lock, so a change on the audio
    // thread only leaves a request for the message thread. The framework's
    // plain message-thread check takes a lock of its own; this one reads the
    // thread IDs without one.
    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
        startTimer (2, 500);
    else
        presetChangeRequested.store (true);
}

void ZentavoAudioProcessor::applyParameterChange (const ParameterRoute* knownRoute, const juce::String& parameterID, float newValue)
{
    const auto route = knownRoute != nullptr ? *knownRoute : routeFor (parameterID);

    switch (route.owner)
    {
        case ParameterOwner::delay:   delayParams.setParameterAt (route.index, newValue); return;
        case ParameterOwner::lfo:     lfoParams[route.index].setParameterIfOwned (parameterID, newValue); return;
        case ParameterOwner::env:     envParams[route.index].setParameterIfOwned (parameterID, newValue); return;
        case ParameterOwner::stepLfo: stepLfoParams[route.index].setParameterIfOwned (parameterID, newValue); return;
        case ParameterOwner::mpe:     mpeParams[route.index].setParameterIfOwned (parameterID, newValue); return;
        case ParameterOwner::sah:     sahParams[route.index].setParameterIfOwned (parameterID, newValue); return;
        case ParameterOwner::macro:   macroParams.values[route.index].exchange (newValue); return;
        case ParameterOwner::bypass:  bypassOn.store (newValue > 0.0f); return;
        case ParameterOwner::engine:  mainEngine->setParameter (route.engineRoute, newValue); return;
        case ParameterOwner::unknown: return;
    }
}

void ZentavoAudioProcessor::requestParameterRefresh() { startTimer (4, 200); }
void ZentavoAudioProcessor::setProcessorValue (int v) { wsParams.displayValue2 = (double) v; }
void ZentavoAudioProcessor::setDrawnCurveValue (int unit, int v)
{
    if (juce::isPositiveAndBelow (unit, 4))
        mpeParams[unit].auxIntValue = v;
}
void ZentavoAudioProcessor::setStepLfoValues (int unit, int v, float x)
{
    if (juce::isPositiveAndBelow (unit, 4))
    {
        stepLfoParams[unit].auxRealValue = (double) x;
        stepLfoParams[unit].auxIntValue = v;
    }
}

//==============================================================================
const juce::String ZentavoAudioProcessor::getProgramName (int)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        cacheProgramName();

    const juce::SpinLock::ScopedLockType sl (programNameLock);
    return programName;
}

void ZentavoAudioProcessor::changeProgramName (int, const juce::String& newName)
{
    // Told back to the host as it will be stored.
    const auto name = Utf8Text::withReplacements (newName).trim();
    if (name.isEmpty())
        return;

    {
        const juce::SpinLock::ScopedLockType sl (programNameLock);
        programName = name;
        requestedProgramName = name;
    }

    programNameRequested.store (true);

    if (juce::MessageManager::existsAndIsCurrentThread())
        applyRequestedProgramName();
}

void ZentavoAudioProcessor::applyRequestedProgramName()
{
    if (! programNameRequested.exchange (false))
        return;

    juce::String name;
    {
        const juce::SpinLock::ScopedLockType sl (programNameLock);
        name = requestedProgramName;
    }

    setPresetName (name);
}

void ZentavoAudioProcessor::cacheProgramName()
{
    auto name = presetNameValue.toString().trim();
    if (name.isEmpty())
        name = "Default";

    const juce::SpinLock::ScopedLockType sl (programNameLock);
    if (! programNameRequested.load())
        programName = name;
}

//==============================================================================
juce::AudioProcessorEditor* ZentavoAudioProcessor::createEditor()
{
    return new ZentavoAudioProcessorEditor (*this, meters[0], meters[1], juce::Value (levelValue),
                                            processOrder, loadingValue, refreshValue);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZentavoAudioProcessor();
}
