#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include "core/ParameterTable.h"

// Loads a built plug-in module from disk through the framework's hosting
// classes and drives it as a DAW would: buses, parameters, transport, state.
namespace zentavo::host
{
struct LoadedPlugin
{
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::PluginDescription description;
};

// Loads the first plug-in found in a .vst3 bundle or a VST2 .so.
LoadedPlugin loadPlugin (const juce::File& module, double sampleRate, int blockSize, juce::String& error);

// Index of a hosted parameter by our parameter ID, or -1. Hosted parameters do
// not carry our text IDs in every format, so the row of the plug-in's own table
// gives the index.
int parameterIndexForId (const juce::String& id);

// Sets a hosted parameter by ID to a plain value; false when unknown.
bool setPlainValue (juce::AudioPluginInstance& plugin, const juce::String& id, float plainValue);
float getPlainValue (juce::AudioPluginInstance& plugin, const juce::String& id);

// A transport that plays from sample 0 at a fixed tempo.
class PlayingTransport : public juce::AudioPlayHead
{
public:
    explicit PlayingTransport (double bpmToUse, bool playingToUse = true) : bpm (bpmToUse), playing (playingToUse) {}
    juce::Optional<PositionInfo> getPosition() const override;
    void advance (int numSamples, double sampleRate);

    double bpm;
    bool playing;
    juce::int64 timeInSamples = 0;
    double timeInSeconds = 0.0;
};

struct RenderOptions
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    double bpm = 120.0;
    bool playing = true;
    juce::StringPairArray parameters;   // ID -> plain value text
    int sidechainChannelsFromInput = 0; // channels of the input file routed to the sidechain
};

struct SignalStats
{
    float peak = 0.0f;
    float rms = 0.0f;
};

SignalStats measure (const juce::AudioBuffer<float>& buffer);

// Runs the whole buffer through the plug-in in host-sized blocks. The input
// holds 1 or 2 main channels and, optionally, sidechain channels after them.
juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& mainInput,
                                 const juce::AudioBuffer<float>* sidechain, const RenderOptions& options);

// Prepares the plug-in with a stereo main bus and its sidechain (enabled or not).
bool prepare (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize, bool sidechainEnabled);

// Processes silent blocks so a change made by the plug-in (latency, deferred
// state) gets a chance to happen, pumping the message loop in between.
void settle (juce::AudioPluginInstance& plugin, int numBlocks, int blockSize);

// Runs the message loop, and no audio, until the condition holds or `limitMs`
// have passed: the milliseconds it took, or -1 when it never held.
int pumpMessagesUntil (std::function<bool()> condition, int limitMs);

// The program list as a host shows it: "index: name" per line.
juce::String describePrograms (juce::AudioPluginInstance& plugin);

juce::String describe (juce::AudioPluginInstance& plugin, const juce::PluginDescription& description);

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate);
bool readAudioFile (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate);
} // namespace zentavo::host
