#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "core/KsMeter.h"
#include "core/ProcessOrder.h"

class ZentavoAudioProcessor;

// The plug-in's editor window.
class ZentavoAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    private juce::Value::Listener
{
public:
    ZentavoAudioProcessorEditor (ZentavoAudioProcessor& processor, KsMeter& meter1, KsMeter& meter2,
                                 const juce::Value& levelValue, ProcessOrder& processOrder,
                                 juce::Value& loadingValue, juce::Value& refreshValue);
    ~ZentavoAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;

    static constexpr int baseWidth = 1000;
    static constexpr int baseHeight = 600;

private:
    void valueChanged (juce::Value&) override {}

    ZentavoAudioProcessor& processor;
    juce::Value levelValue;
    juce::Value refreshValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZentavoAudioProcessorEditor)
};
