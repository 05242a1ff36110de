#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include "core/KsParamBase.h"
#include "core/PluginSettingState.h"
#include "core/DelayParams.h"
#include "core/WsParams.h"
#include "core/ModUnitParams.h"
#include "core/KsMeter.h"
#include "core/ProcessOrder.h"
#include "core/StateSnapshot.h"
#include "core/StateSnapshotWatcher.h"
#include "core/BypassDelay.h"
#include "engine/ChainParameterRoute.h"

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class Zentavo_MainEngine;

// The plug-in instance: buses, host callbacks and a thin audio frame around the
// main engine (bypass, engine, output fade, clip, meter feed).
class ZentavoAudioProcessor : public juce::AudioProcessor,
                              public KsParamBase,
                              public PluginSettingState
{
public:
    ZentavoAudioProcessor();
    ~ZentavoAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "Zentavo_free"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    /** The host's own bypass: as the bypass switch, the input passes, held
        back by the reported latency so it stays in time with the mix. */
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlockBypassed;
    void reset() override {}

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}

    /** The one program is named after the current preset ("Default" when
        there is none); any thread. */
    const juce::String getProgramName (int) override;

    /** Renames the current preset and nothing else; an empty name is
        ignored. Any thread: the preset name itself changes on the message
        thread. */
    void changeProgramName (int, const juce::String& newName) override;

    /** The state chunk. While a queued state waits for its apply (or is being
        applied), the chunk already holds what that apply will leave, so a
        host that saves right after loading gets the new state. */
    void getStateInformation (juce::MemoryBlock& destData) override;

    /** Any thread: decodes the chunk and queues its XML; closes the restore
        window 200 ms later in every case. Safe while another thread gets the
        state: the state is never read from where an apply is changing it. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    /** Adds the state attributes and children to `xml` (its tag is left alone).
        On the message thread it reads the current state; on any other thread
        it reads the latest snapshot the message thread published, which every
        change of the state refreshes. */
    void writeStateToXml (juce::XmlElement& xml) const;

    /** Applies a state XML (deferred job 6 only). A wrong or missing tag
        changes nothing; the restore window closes in every case. */
    void applyStateFromXml (const juce::XmlElement* xml);

    /** A new element tagged with the state tag and filled by writeStateToXml. */
    juce::XmlElement createPresetXml() const;

    /** Hands a state XML over for a deferred apply; safe from any thread.
        A state queued before its apply ran is dropped for the new one. */
    void queuePendingState (std::unique_ptr<juce::XmlElement> xml);

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processorLayoutsChanged() override;

    //==============================================================================
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback (int timerID) override;

    void requestParameterRefresh() override;
    void setProcessorValue (int v) override;
    void setDrawnCurveValue (int unit, int v) override;
    void setStepLfoValues (int unit, int v, float x) override;

    // The output gain ramp's target is set on the message thread and picked up
    // by the audio thread at the start of the next block.
    void setOutputFadeTarget (float target) { outputFadeTarget.store (target); }

    Zentavo_MainEngine& getMainEngine() { return *mainEngine; }
    const juce::dsp::ProcessSpec& getProcessSpec() const { return processSpec; }
    int getOutputFadeLength() const { return outputFadeLength; }

    //==============================================================================
    juce::dsp::ProcessSpec processSpec { 44100.0, 0, 0 };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputFade { 1.0f };
    std::atomic<float> outputFadeTarget { 1.0f };
    int outputFadeLength = 0;
    std::unique_ptr<Zentavo_MainEngine> mainEngine;
    DelayParams delayParams;
    WsParams wsParams;
    KsMeter meters[2];
    juce::Value levelValue;
    std::atomic<float> levelSample { 0.0f };
    LfoParams lfoParams[4];
    EnvParams envParams[4];
    StepLfoParams stepLfoParams[4];
    MpeParams mpeParams[4];
    SahParams sahParams[4];
    MacroParams macroParams;
    std::atomic<bool> bypassOn { false };
    juce::AudioBuffer<float> bypassBuffer;
    BypassDelay bypassDelay;
    juce::AudioBuffer<float> sidechainBuffer;

    // The bus layout as the audio thread needs it, taken whenever the layout
    // changes rather than looked up through the bus arrays on every block.
    struct BusChannels
    {
        int mainIn = 0, mainOut = 0, side = 0;
    };
    BusChannels busChannels;
    void cacheBusChannels() noexcept;

    // The supported layouts have a stereo main output; the pointer array of
    // one chunk lives on the stack.
    static constexpr int maxMainChannels = 8;

    ProcessOrder processOrder;
    std::atomic<int> unitTypes[4] {};
    std::atomic<bool> statePending { false };
    juce::Value loadingValue;
    juce::Value refreshValue;
    bool playHeadHanded = false;

private:
    /** The block that owns a parameter ID. The host may move every parameter
        every block on the audio thread; searching all the blocks' ID lists
        for each change costs microseconds, so the owner is found once. */
    enum class ParameterOwner : std::uint8_t { unknown, delay, lfo, env, stepLfo, mpe, sah, macro, bypass, engine };

    struct ParameterRoute
    {
        ParameterOwner owner = ParameterOwner::unknown;
        int index = 0;   // position in the delay's ID list, unit or macro number
        ChainParameterRoute engineRoute;   // where the engine takes it (owner `engine`)
    };

    ParameterRoute findParameterRoute (const juce::String& id) const;

    // Filled in the constructor, read-only afterwards. The standard map looks
    // a key up by reference; the framework's map copies the key for every
    // compare, which costs two atomic count changes per lookup.
    std::unordered_map<juce::String, ParameterRoute> parameterRoutes;

    // The parameter tree hands its listeners each parameter's own ID string,
    // whose text lives as long as the parameter: the text's address finds the
    // route without hashing or comparing the text. Any other string with the
    // same text goes through the map above.
    //
    // Open addressing over a power-of-two table at most half full: a lookup is
    // a multiply, a shift and mostly one compare, where the standard map
    // divides by its bucket count and follows a node.
    struct RouteByIdText
    {
        const void* text = nullptr;
        ParameterRoute route;
    };

    std::vector<RouteByIdText> routesByIdText;
    size_t routeSlotMask = 0;
    int routeSlotShift = 64;

    size_t routeSlotFor (const void* text) const noexcept;
    void addRouteByIdText (const void* text, const ParameterRoute& route);
    const ParameterRoute* findRouteByIdText (const void* text) const noexcept;

    ParameterRoute routeFor (const juce::String& id) const;

    // Any owner's change, with the route found already or nullptr. The
    // listener keeps the common ones to itself; this is not inlined there, as
    // its many owners and the text lookup would make every change save and
    // restore the registers they need.
    [[gnu::noinline]] void applyParameterChange (const ParameterRoute* knownRoute, const juce::String& parameterID, float newValue);

    /** What an apply of one state XML would do, worked out against the
        current restore window and master lock. Every value is already
        sanitised: rows hold finite values inside their range. */
    struct StateApplyPlan
    {
        juce::String presetName;
        juce::String orderText;
        bool restoreOptions = false;
        int masterLock = 0, rndFxType = 0, rndMod = 0;
        std::array<std::optional<float>, ParameterTable::numRows> rows;
        const juce::XmlElement* wsShape = nullptr;
        std::array<const juce::XmlElement*, 4> unitTrees {};
        std::array<juce::String, 4> tableTexts;
    };

    StateApplyPlan planStateApply (const juce::XmlElement& xml, int currentMasterLock) const;

    /** A row's value from a state XML: missing or not finite gives the row's
        default, others are clamped to the row's range. */
    float sanitisedRowValue (const juce::XmlElement& xml, int row) const;

    /** The plain value a row holds after being set to `plainValue`. */
    float valueAfterSetting (int row, float plainValue) const;

    /** Rewrites a state written from `snapshot` as the apply of `queued` will leave it. */
    void overlayQueuedState (juce::XmlElement& xml, const juce::XmlElement& queued, const StateSnapshot& snapshot) const;

    /** The non-parameter state as it is now (message thread only). */
    std::shared_ptr<const StateSnapshot> makeStateSnapshot() const;

    /** What the state writer reads: the current state on the message thread,
        else the latest published snapshot. */
    std::shared_ptr<const StateSnapshot> stateForWriting() const;

    void writeStateToXml (juce::XmlElement& xml, const StateSnapshot& snapshot) const;

    /** Message thread: replaces the published snapshot with the current state
        (not while an apply runs; the apply publishes once at its end). */
    void publishStateSnapshot();
    void presetInfoChanged() override { publishStateSnapshot(); }

    std::unique_ptr<StateSnapshotWatcher> snapshotWatcher;
    StateSnapshotHolder publishedState;
    bool applyRunning = false;

    void runDeferredApply();
    void queueState (std::unique_ptr<juce::XmlElement> xml, bool fromHost);

    // The queued state crosses from the host's thread to the message thread
    // under this lock; the XML itself is immutable once queued and shared,
    // so a reader never sees it freed. A state writer on another thread holds
    // it while it gathers the state, so no apply begins meanwhile.
    juce::CriticalSection pendingLock;
    std::shared_ptr<const juce::XmlElement> pendingState;
    bool pendingFromHost = false;   // pendingState came through setStateInformation
    std::shared_ptr<const juce::XmlElement> stateBeingApplied;
    std::shared_ptr<const juce::XmlElement> lastAppliedState;

    static BusesProperties makeBuses();

    /** Message thread (or the thread that prepares): tells the host the
        latency of the limiter's current setting when it differs from what
        the host was last told. */
    void reportLatency();
    void reportLatencyIfChanged();

    void applyRequestedProgramName();
    void cacheProgramName();

    void process (juce::AudioBuffer<float>& buffer, bool hostBypassed);
    void processChunk (juce::AudioBuffer<float>& buffer, int start, int numSamples, bool hostBypassed);
    void publishLevel();

    // The engine publishes its input level from the audio thread into an
    // atomic; this timer carries it to levelValue on the message thread, and
    // arms the preset-modified job for changes made off the message thread.
    struct LevelPublisher : juce::Timer
    {
        explicit LevelPublisher (ZentavoAudioProcessor& p) : owner (p) {}
        void timerCallback() override { owner.publishLevel(); }
        ZentavoAudioProcessor& owner;
    };
    LevelPublisher levelPublisher { *this };
    float lastPublishedLevel = std::numeric_limits<float>::quiet_NaN();

    // What the host was last told; the bypassed signal is held back by it.
    std::atomic<int> reportedLatency { 0 };
    std::atomic<bool> presetChangeRequested { false };

    // The program name is read by hosts on threads of their own, so the
    // preset name is mirrored here under a lock whenever it changes.
    struct PresetNameMirror : juce::Value::Listener
    {
        explicit PresetNameMirror (ZentavoAudioProcessor& p) : owner (p) {}
        void valueChanged (juce::Value&) override { owner.cacheProgramName(); }
        ZentavoAudioProcessor& owner;
    };
    PresetNameMirror presetNameMirror { *this };
    juce::SpinLock programNameLock;
    juce::String programName, requestedProgramName;
    std::atomic<bool> programNameRequested { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZentavoAudioProcessor)
};
