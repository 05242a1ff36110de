// zentavo_host: loads a built Zentavo_free module (VST3 bundle or VST2 .so) the
// way a DAW does and reports on it or renders audio through it.
#include "tools/host/PluginHost.h"
#include "tools/host/TestSignal.h"
#include "tools/host/EditorMode.h"
#include <iostream>

using namespace zentavo::host;

namespace
{
// Returns 2, so a usage error is told apart from exit code 1, which is used for load, read and
// write failures.
int usage()
{
    std::cerr << "usage:\n"
                 "  zentavo_host info <module>\n"
                 "  zentavo_host render <module> [--in in.wav] [--out out.wav] [--seconds 8] [--rate 48000]\n"
                 "               [--block 512] [--bpm 120] [--stopped] [--set id=value ...]\n"
                 "               [--sidechain key.wav] [--state-in file] [--state-out file]\n"
                 "  zentavo_host editor <module> [--cycles 20]   (needs a display, e.g. xvfb-run)\n";
    return 2;
}

// Returns the argument right after the first occurrence of flag, or the fallback when the flag is
// absent or comes last. For "render m --bpm 90", --bpm gives "90"; a trailing "--bpm" gives the
// fallback.
juce::String argAfter (const juce::StringArray& args, const juce::String& flag, const juce::String& fallback = {})
{
    const int i = args.indexOf (flag);
    return (i >= 0 && i + 1 < args.size()) ? args[i + 1] : fallback;
}

// After the master_lim parameter is switched, 300 silent blocks let the plug-in update the latency
// it reports before that latency is read.
int latencyWithLimiter (juce::AudioPluginInstance& plugin, bool on, int blockSize)
{
    setPlainValue (plugin, "master_lim", on ? 1.0f : 0.0f);
    settle (plugin, 300, blockSize);
    return plugin.getLatencySamples();
}

int runInfo (const juce::File& module)
{
    juce::String error;
    const double rate = 48000.0;
    const int block = 512;
    auto loaded = loadPlugin (module, rate, block, error);
    if (loaded.instance == nullptr)
    {
        std::cerr << "error: " << error << "\n";
        return 1;
    }
    auto& plugin = *loaded.instance;
    // Every command here prepares the plug-in with the sidechain enabled.
    prepare (plugin, rate, block, true);
    std::cout << describe (plugin, loaded.description);
    std::cout << "latency_limiter_off: " << latencyWithLimiter (plugin, false, block) << "\n";
    std::cout << "latency_limiter_on: " << latencyWithLimiter (plugin, true, block) << "\n";
    // Switches the limiter back off, so the instance ends in the off state.
    latencyWithLimiter (plugin, false, block);
    plugin.releaseResources();
    return 0;
}

int runRender (const juce::File& module, const juce::StringArray& args)
{
    RenderOptions options;
    options.sampleRate = argAfter (args, "--rate", "48000").getDoubleValue();
    options.blockSize = argAfter (args, "--block", "512").getIntValue();
    options.bpm = argAfter (args, "--bpm", "120").getDoubleValue();
    options.playing = ! args.contains ("--stopped");
    // Non-numeric text parses as 0, so a malformed rate, block size or tempo also ends in the
    // usage message.
    if (options.sampleRate < 8000.0 || options.blockSize < 1 || options.bpm <= 0.0)
        return usage();

    juce::AudioBuffer<float> input;
    const auto inPath = argAfter (args, "--in");
    if (inPath.isNotEmpty())
    {
        double fileRate = 0.0;
        if (! readAudioFile (juce::File::getCurrentWorkingDirectory().getChildFile (inPath), input, fileRate))
        {
            std::cerr << "error: cannot read " << inPath << "\n";
            return 1;
        }
        // The input file's rate replaces --rate, and the plug-in is loaded only after this, so it
        // runs at the file's rate.
        options.sampleRate = fileRate;
    }
    else
    {
        input = makeDemoSignal (options.sampleRate, argAfter (args, "--seconds", "8").getDoubleValue());
    }

    juce::AudioBuffer<float> key;
    const auto keyPath = argAfter (args, "--sidechain");
    if (keyPath.isNotEmpty())
    {
        double keyRate = 0.0;
        if (! readAudioFile (juce::File::getCurrentWorkingDirectory().getChildFile (keyPath), key, keyRate))
        {
            std::cerr << "error: cannot read " << keyPath << "\n";
            return 1;
        }
    }

    juce::String error;
    auto loaded = loadPlugin (module, options.sampleRate, options.blockSize, error);
    if (loaded.instance == nullptr)
    {
        std::cerr << "error: " << error << "\n";
        return 1;
    }
    auto& plugin = *loaded.instance;
    prepare (plugin, options.sampleRate, options.blockSize, true);

    const auto stateIn = argAfter (args, "--state-in");
    if (stateIn.isNotEmpty())
    {
        juce::MemoryBlock chunk;
        if (! juce::File::getCurrentWorkingDirectory().getChildFile (stateIn).loadFileAsData (chunk))
        {
            std::cerr << "error: cannot read " << stateIn << "\n";
            return 1;
        }
        // The state is applied after prepare. Then silent blocks, a pause and more blocks give
        // deferred restore work time to finish before any --set values are applied.
        plugin.setStateInformation (chunk.getData(), (int) chunk.getSize());
        settle (plugin, 64, options.blockSize);
        juce::Thread::sleep (300);
        settle (plugin, 64, options.blockSize);
    }

    // Each --set takes the next argument as id=value, so "mix=0.5" sets mix to 0.5. Text without
    // '=' becomes the ID with value 0, and an unknown ID aborts with exit code 1.
    for (int i = 0; i < args.size(); ++i)
    {
        if (args[i] != "--set" || i + 1 >= args.size())
            continue;
        const auto assignment = args[i + 1];
        const auto id = assignment.upToFirstOccurrenceOf ("=", false, false).trim();
        const auto value = assignment.fromFirstOccurrenceOf ("=", false, false).trim();
        if (! setPlainValue (plugin, id, value.getFloatValue()))
        {
            std::cerr << "error: unknown parameter " << id << "\n";
            return 1;
        }
    }

    settle (plugin, 300, options.blockSize); // latency poll and deferred jobs
    // A null sidechain pointer is passed when no key file gave any channels.
    auto output = render (plugin, input, key.getNumChannels() > 0 ? &key : nullptr, options);

    const auto outPath = argAfter (args, "--out");
    // Without --out, writing is skipped, but the render still runs so the statistics below are
    // printed.
    if (outPath.isNotEmpty()
        && ! writeWav (juce::File::getCurrentWorkingDirectory().getChildFile (outPath), output, options.sampleRate))
    {
        std::cerr << "error: cannot write " << outPath << "\n";
        return 1;
    }

    const auto stateOut = argAfter (args, "--state-out");
    if (stateOut.isNotEmpty())
    {
        juce::MemoryBlock chunk;
        // The state is captured after rendering, so it holds the restored state plus any --set
        // values.
        plugin.getStateInformation (chunk);
        if (! juce::File::getCurrentWorkingDirectory().getChildFile (stateOut).replaceWithData (chunk.getData(), chunk.getSize()))
        {
            std::cerr << "error: cannot write " << stateOut << "\n";
            return 1;
        }
    }

    // Peak and RMS of input and output are printed together with the latency the plug-in reports
    // after rendering.
    const auto in = measure (input);
    const auto out = measure (output);
    std::cout << "rendered " << output.getNumSamples() << " samples at " << options.sampleRate
              << " Hz: peak_in=" << in.peak << " rms_in=" << in.rms << " peak_out=" << out.peak
              << " rms_out=" << out.rms << " latency=" << plugin.getLatencySamples() << "\n";
    plugin.releaseResources();
    return 0;
}
int runEditor (const juce::File& module, const juce::StringArray& args)
{
    EditorCycleOptions options;
    options.cycles = argAfter (args, "--cycles", "20").getIntValue();
    // A non-numeric or non-positive cycle count ends in the usage message.
    if (options.cycles < 1)
        return usage();

    juce::String error;
    auto loaded = loadPlugin (module, 48000.0, 512, error);
    if (loaded.instance == nullptr)
    {
        std::cerr << "error: " << error << "\n";
        return 1;
    }
    auto& plugin = *loaded.instance;
    prepare (plugin, 48000.0, 512, true);
    const int result = runEditorCycles (plugin, options, std::cout);
    plugin.releaseResources();
    return result;
}
} // namespace

int main (int argc, char* argv[])
{
    // Only the editor command makes this call, and it happens before the GUI initialiser is
    // constructed.
    if (argc > 1 && juce::String (argv[1]) == "editor")
        internDesktopAtoms();

    juce::ScopedJuceInitialiser_GUI juceInit;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    // Both a command and a module path are required. The module's existence is checked before the
    // command name is.
    if (args.size() < 2)
        return usage();

    // Relative paths resolve against the working directory, as all file arguments here do.
    const auto module = juce::File::getCurrentWorkingDirectory().getChildFile (args[1]);
    if (! module.exists())
    {
        std::cerr << "error: no such module " << args[1] << "\n";
        return 1;
    }

    if (args[0] == "info")
        return runInfo (module);
    if (args[0] == "render")
        return runRender (module, args);
    if (args[0] == "editor")
        return runEditor (module, args);
    // An unknown command name also ends in the usage message.
    return usage();
}
