#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The program lists a VST3 module declares through its unit information, as a
// validator or a DAW's preset browser reads them. The framework's hosting only
// lists programs behind a program-change parameter, which a single-program
// module does not have, so the lists are read here directly.
namespace zentavo::host
{
struct ProgramList
{
    juce::String name;
    juce::StringArray programs;
};

// Every program list of a hosted VST3 module; empty for other formats.
std::vector<ProgramList> vst3ProgramLists (juce::AudioPluginInstance& plugin);
} // namespace zentavo::host
