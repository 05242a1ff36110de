/*
 * Drives a plug-in the way a host would. loadPlugin finds and instantiates the module. prepare
 * fixes the bus layout and rate, and settle and render push audio through processBlock under a
 * transport that only moves forward. A shared parameter table maps each id to a parameter index
 * and its plain-value range, which lets values be set and read in plain units. The rest reports
 * buses, parameters and programs as text, measures levels, and moves audio to and from files.
 */
#include "tools/host/PluginHost.h"
#include "tools/host/Vst3ProgramList.h"

namespace zentavo::host
{
namespace
{
// Filled by buildParameterTable on first use and kept for the rest of the process. Index i in ids
// pairs with ranges[i] and with the plugin's parameter i.
const ParameterTable& table()
{
    static const ParameterTable t = [] {
        ParameterTable built;
        buildParameterTable (built);
        return built;
    }();
    return t;
}
} // namespace

// The VST3 format is tried first, then VST. The first format that takes the path and finds types
// in the module wins. When none does, error is set and instance stays empty. Any failure inside
// createPluginInstance is reported in the same error.
LoadedPlugin loadPlugin (const juce::File& module, double sampleRate, int blockSize, juce::String& error)
{
    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::VST3PluginFormat());
    formats.addFormat (new juce::VSTPluginFormat());

    LoadedPlugin result;
    juce::OwnedArray<juce::PluginDescription> found;

    for (auto* format : formats.getFormats())
    {
        if (! format->fileMightContainThisPluginType (module.getFullPathName()))
            continue;
        format->findAllTypesForFile (found, module.getFullPathName());
        if (! found.isEmpty())
            break;
    }

    if (found.isEmpty())
    {
        error = "No plug-in found in " + module.getFullPathName();
        return result;
    }

    // A module holding several plug-ins yields only the first.
    result.description = *found[0];
    result.instance = formats.createPluginInstance (result.description, sampleRate, blockSize, error);
    return result;
}

// -1 when the id is not in the table.
int parameterIndexForId (const juce::String& id)
{
    return table().ids.indexOf (id);
}

// Returns false for an unknown id, or for one whose index is beyond the plugin's own parameter
// count. The value is snapped to a legal plain value before it is normalised: on a linear 0 to 10
// range, 5 becomes 0.5.
bool setPlainValue (juce::AudioPluginInstance& plugin, const juce::String& id, float plainValue)
{
    const int index = parameterIndexForId (id);
    auto& params = plugin.getParameters();
    if (index < 0 || index >= params.size())
        return false;
    const auto& range = table().ranges[(size_t) index];
    params[index]->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (plainValue)));
    return true;
}

float getPlainValue (juce::AudioPluginInstance& plugin, const juce::String& id)
{
    const int index = parameterIndexForId (id);
    auto& params = plugin.getParameters();
    // An unknown id gives 0, which reads the same as a real 0.
    if (index < 0 || index >= params.size())
        return 0.0f;
    return table().ranges[(size_t) index].convertFrom0to1 (params[index]->getValue());
}

// The beat position is derived from time: at 120 bpm, 2 seconds give 2 × 120 / 60 = 4 quarter
// notes. The time signature is always the default one.
juce::Optional<juce::AudioPlayHead::PositionInfo> PlayingTransport::getPosition() const
{
    PositionInfo info;
    info.setBpm (bpm);
    info.setIsPlaying (playing);
    info.setTimeInSamples (timeInSamples);
    info.setTimeInSeconds (timeInSeconds);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature {});
    info.setPpqPosition (timeInSeconds * bpm / 60.0);
    return info;
}

// Seconds are recomputed from the sample count rather than summed, so rounding cannot build up
// over many blocks.
void PlayingTransport::advance (int numSamples, double sampleRate)
{
    if (! playing)
        return;
    timeInSamples += numSamples;
    timeInSeconds = (double) timeInSamples / sampleRate;
}

// Peak and RMS are taken over every sample of every channel together. With no samples the RMS is
// 0.
SignalStats measure (const juce::AudioBuffer<float>& buffer)
{
    SignalStats s;
    double sum = 0.0;
    juce::int64 count = 0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const float* d = buffer.getReadPointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            s.peak = juce::jmax (s.peak, std::abs (d[i]));
            // Squares are summed in double, so long buffers keep their precision.
            sum += (double) d[i] * d[i];
            ++count;
        }
    }
    s.rms = count > 0 ? (float) std::sqrt (sum / (double) count) : 0.0f;
    return s;
}

// The main input and output become stereo. A second input bus becomes a mono sidechain or is
// disabled, and any further buses keep their layout.
bool prepare (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize, bool sidechainEnabled)
{
    auto layout = plugin.getBusesLayout();
    if (layout.inputBuses.size() > 0)
        layout.inputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    if (layout.inputBuses.size() > 1)
        layout.inputBuses.getReference (1) = sidechainEnabled ? juce::AudioChannelSet::mono()
                                                              : juce::AudioChannelSet::disabled();
    if (layout.outputBuses.size() > 0)
        layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    // A host stops processing before it changes the layout or the rate.
    plugin.releaseResources();
    plugin.setBusesLayout (layout);
    plugin.prepareToPlay (sampleRate, blockSize);
    return true;
}

// Feeds silent blocks with no MIDI. Every eighth block (b = 0, 8, 16, …) lets the message loop run
// for 1 ms, so message-thread work the plug-in posts during processing is delivered.
void settle (juce::AudioPluginInstance& plugin, int numBlocks, int blockSize)
{
    const int channels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;
    for (int b = 0; b < numBlocks; ++b)
    {
        buffer.clear();
        plugin.processBlock (buffer, midi);
        if ((b & 7) == 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
}

// The output is always two channels of the input's length, filled block by block. A short last
// block is allowed: 1000 samples in blocks of 256 run as 256, 256, 256 and 232.
juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& mainInput,
                                 const juce::AudioBuffer<float>* sidechain, const RenderOptions& options)
{
    PlayingTransport transport (options.bpm, options.playing);
    plugin.setPlayHead (&transport);

    const int totalIn = plugin.getTotalNumInputChannels();
    const int totalOut = plugin.getTotalNumOutputChannels();
    // Every input channel before the bus named "Sidechain" belongs to the main
    // input (the VST2 format reports the main pair as two single-channel buses).
    int mainIn = 0;
    for (int b = 0; b < plugin.getBusCount (true); ++b)
    {
        auto* bus = plugin.getBus (true, b);
        if (bus == nullptr || bus->getName() == "Sidechain")
            break;
        mainIn += bus->isEnabled() ? bus->getNumberOfChannels() : 0;
    }
    // At most two channels are fed from the main input.
    mainIn = juce::jmin (2, mainIn);
    const int channels = juce::jmax (totalIn, totalOut);
    const int n = mainInput.getNumSamples();

    juce::AudioBuffer<float> output (2, n);
    juce::AudioBuffer<float> block (channels, options.blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < n; start += options.blockSize)
    {
        const int len = juce::jmin (options.blockSize, n - start);
        // Shrinking for the last block reuses the allocation instead of reallocating.
        block.setSize (channels, len, false, false, true);
        block.clear();

        // A mono main input is copied to both channels, because the source index is clamped to its
        // last channel.
        for (int ch = 0; ch < mainIn; ++ch)
            block.copyFrom (ch, 0, mainInput, juce::jmin (ch, mainInput.getNumChannels() - 1), start, len);

        // Sidechain channels follow the main input channels in the process buffer.
        if (sidechain != nullptr && sidechain->getNumChannels() > 0)
            for (int ch = mainIn; ch < totalIn; ++ch)
                block.copyFrom (ch, 0, *sidechain, juce::jmin (ch - mainIn, sidechain->getNumChannels() - 1), start, len);

        plugin.processBlock (block, midi);
        // The transport moves only after the block, so each block sees the position of its first
        // sample.
        transport.advance (len, options.sampleRate);

        for (int ch = 0; ch < 2 && ch < totalOut; ++ch)
            output.copyFrom (ch, start, block, ch, 0, len);
    }

    // The transport is local to this call, so the plug-in must not keep a pointer to it.
    plugin.setPlayHead (nullptr);
    return output;
}

// Returns the elapsed milliseconds once condition holds, or -1 once the limit has passed. The
// condition is tested before the time check, so a condition that is true on entry returns at once.
int pumpMessagesUntil (std::function<bool()> condition, int limitMs)
{
    const auto start = juce::Time::getMillisecondCounter();
    for (;;)
    {
        const auto elapsed = (int) (juce::Time::getMillisecondCounter() - start);
        if (condition())
            return elapsed;
        if (elapsed > limitMs)
            return -1;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
}

// The plugin's own program names come first, then any VST3 program lists, with one quoted line per
// program.
juce::String describePrograms (juce::AudioPluginInstance& plugin)
{
    juce::String out;
    for (int i = 0; i < plugin.getNumPrograms(); ++i)
        out << "program " << i << ": " << plugin.getProgramName (i).quoted() << "\n";
    for (const auto& list : vst3ProgramLists (plugin))
        for (int i = 0; i < list.programs.size(); ++i)
            out << "program list " << list.name.quoted() << " " << i << ": " << list.programs[i].quoted() << "\n";
    return out;
}

// The id, plain default and range are only shown for indices within the table. Further parameters
// get the id "-".
juce::String describe (juce::AudioPluginInstance& plugin, const juce::PluginDescription& description)
{
    juce::String out;
    out << "name: " << plugin.getName() << "\n";
    out << "vendor: " << description.manufacturerName << "\n";
    out << "format: " << description.pluginFormatName << "\n";
    out << "version: " << description.version << "\n";
    out << "category: " << description.category << "\n";

    for (bool isInput : { true, false })
        for (int b = 0; b < plugin.getBusCount (isInput); ++b)
            if (auto* bus = plugin.getBus (isInput, b))
                out << (isInput ? "input bus: " : "output bus: ") << bus->getName() << " channels="
                    << bus->getNumberOfChannels() << (bus->isEnabled() ? "" : " (disabled)") << "\n";

    auto& params = plugin.getParameters();
    out << "parameters: " << params.size() << "\n";
    for (int i = 0; i < params.size(); ++i)
    {
        auto* p = params[i];
        const juce::String id = i < table().ids.size() ? table().ids[i] : juce::String ("-");
        const float def = p->getDefaultValue();
        out << "param " << i << " id=" << id << " name=\"" << p->getName (128) << "\" default=" << def;
        if (i < table().ids.size())
        {
            const auto& r = table().ranges[(size_t) i];
            out << " plain_default=" << r.convertFrom0to1 (def) << " range=" << r.start << ".." << r.end;
            if (r.interval > 0.0f)
                out << " step " << r.interval;
        }
        // The text is the plug-in's own display of its default value.
        out << " text=\"" << p->getText (def, 64) << "\"\n";
    }
    return out;
}

// The existing file is deleted first so a shorter write leaves no old tail. The writer is 24-bit
// with one channel per buffer channel. The writer owns the stream once it exists, which is why the
// stream is released only after that check. If the writer cannot be made, the unique_ptr still
// deletes the stream.
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    file.deleteFile();
    std::unique_ptr<juce::FileOutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) buffer.getNumChannels(), 24, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

// Returns false for an unreadable file, an empty one, or one with no channels. The length is cast
// to int, and the buffer is sized to the file's full length and channel count.
bool readAudioFile (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr || reader->lengthInSamples <= 0 || reader->numChannels == 0)
        return false;

    buffer.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, (int) reader->lengthInSamples, 0, true, true);
    sampleRate = reader->sampleRate;
    return true;
}
} // namespace zentavo::host
