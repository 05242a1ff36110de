/*
 * Gives inner engines the framework's audio processor interface with every host callback inert: no
 * name, no tail, no MIDI, no editor, no programs, and state that is neither saved nor restored.
 * Subclasses keep a process spec and a tempo here, read back through getSpec and getBpm; setBpm
 * and parameterChanged are the virtual hooks they can override.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

// The framework's audio processor used as an inner engine: driven through its
// own prepare/process rather than the host callbacks, which are inert here.
class KsAudioProcBase : public juce::AudioProcessor
{
public:
    KsAudioProcBase() = default;
    ~KsAudioProcBase() override = default;

    const juce::String getName() const override                 { return {}; }
    void prepareToPlay (double, int) override                   {}
    void releaseResources() override                            {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override                { return 0.0; }
    bool acceptsMidi() const override                           { return false; }
    bool producesMidi() const override                          { return false; }
    juce::AudioProcessorEditor* createEditor() override         { return nullptr; }
    bool hasEditor() const override                             { return false; }
    int getNumPrograms() override                               { return 0; }
    int getCurrentProgram() override                            { return 0; }
    void setCurrentProgram (int) override                       {}
    const juce::String getProgramName (int) override            { return {}; }
    void changeProgramName (int, const juce::String&) override  {}
    void getStateInformation (juce::MemoryBlock&) override      {}
    void setStateInformation (const void*, int) override        {}

    virtual void parameterChanged (const juce::String&, float) {}
    virtual void setBpm (float newBpm)                         { bpm = newBpm; }

    const juce::dsp::ProcessSpec& getSpec() const noexcept     { return spec; }
    double getBpm() const noexcept                              { return bpm; }

protected:
    // Protected so that subclasses write the spec themselves; until one does, getSpec returns
    // these starting values.
    juce::dsp::ProcessSpec spec { 10000.0, 10, 2 };
    double bpm = 10.0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsAudioProcBase)
};
