#include "editor/ZentavoAudioProcessorEditor.h"
#include "core/ZentavoAudioProcessor.h"

ZentavoAudioProcessorEditor::ZentavoAudioProcessorEditor (ZentavoAudioProcessor& p, KsMeter&, KsMeter&,
                                                          const juce::Value& level, ProcessOrder&,
                                                          juce::Value&, juce::Value& refresh)
    : juce::AudioProcessorEditor (p), processor (p)
{
    levelValue.referTo (level);
    refreshValue.referTo (refresh);
    refreshValue.addListener (this);

    const double scale = juce::jlimit (0.25, 4.0, processor.getScaleFactor());
    setSize (juce::roundToInt (baseWidth * scale), juce::roundToInt (baseHeight * scale));
}

ZentavoAudioProcessorEditor::~ZentavoAudioProcessorEditor()
{
    refreshValue.removeListener (this);
}

void ZentavoAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1e1e1e));
    g.setColour (juce::Colours::white);
    g.drawText ("Zentavo_free", getLocalBounds(), juce::Justification::centred);
}
