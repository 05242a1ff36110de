#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "lookandfeel/FxModKnob.h"
#include "lookandfeel/KsCLAF_FlatPanKnob.h"
#include "lookandfeel/KsCLAF_VerSlider.h"
#include "lookandfeel/Zentavo_GuiBase.h"

#include <memory>

// A narrow strip of the PM page: a caption on top, a level or pan control and
// its two modulation slots stacked below it.
class PmDelayStripPanel : public Zentavo_GuiBase
{
public:
    ~PmDelayStripPanel() override;

    // Binds the control to parameterID and slot k to parameterID + "_modsrc" +
    // k and + "_moddep" + k; IDs that are no host parameters bind nothing.
    void attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);

    void setCaption (const juce::String& text);
    const juce::String& getCaption() const noexcept { return caption; }

    juce::Rectangle<int> getCaptionArea() const noexcept { return captionArea; }
    juce::Rectangle<int> getSliderArea() const noexcept { return sliderArea; }
    const juce::RectangleList<int>& getSlotAreas() const noexcept { return slotAreas; }

    void updateLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

protected:
    struct Proportions
    {
        float captionHeight;   // of the panel's height
        float captionGap;      // between caption and control, of the caption height
        float slotGap;         // between control and slots, of the slot side
        float fontScale;       // caption font height, of the caption height
    };

    PmDelayStripPanel (const juce::String& caption, Proportions proportions);

    // The control's set-up common to both strips, in the given look.
    void setUpSlider (juce::LookAndFeel& look, juce::Slider::SliderStyle style, const juce::String& tooltip);

    juce::Rectangle<int> captionArea, sliderArea;
    juce::RectangleList<int> slotAreas;
    juce::String caption;

public:
    juce::Slider slider;
    FxModKnob modKnobs[2];

private:
    const Proportions proportions;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PmDelayStripPanel)
};

// The level of one PM delay line: a vertical slider.
class PmDelayVolPanel : public PmDelayStripPanel
{
public:
    PmDelayVolPanel();
    ~PmDelayVolPanel() override;

private:
    juce::SharedResourcePointer<KsCLAF_VerSlider> verSliderLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PmDelayVolPanel)
};

// The pan of one PM delay line: a flat rotary knob.
class PmDelayPanPanel : public PmDelayStripPanel
{
public:
    PmDelayPanPanel();
    ~PmDelayPanPanel() override;

private:
    juce::SharedResourcePointer<KsCLAF_FlatPanKnob> flatPanLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PmDelayPanPanel)
};
