#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "lookandfeel/KsCLAF_LimBypButton.h"
#include "lookandfeel/KsCLAF_NumbBoxSlider2.h"
#include "lookandfeel/KsCLAF_RCButton.h"
#include "lookandfeel/KsCLAF_RndUnitLabel.h"
#include "lookandfeel/KsCLAF_SecLabel2.h"
#include "lookandfeel/Zentavo_GuiBase.h"

#include <functional>
#include <memory>

// One randomiser row: the group's name, a dice button (left press
// randomises the group, right press resets it) and its range box.
class RndUnitPanel : public Zentavo_GuiBase
{
public:
    // A text button that acts on the press itself, once per press.
    class KsRndRstButton : public juce::TextButton
    {
    public:
        KsRndRstButton() = default;
        void mouseDown (const juce::MouseEvent&) override;

        // Receives (group, reset). Empty: the press goes to the editor the
        // button sits in, and does nothing outside an editor.
        std::function<void (const juce::String&, bool)> onDice;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsRndRstButton)
    };

    explicit RndUnitPanel (const juce::String& name);
    ~RndUnitPanel() override;

    // Binds the range box; an ID that is not a host parameter leaves it
    // unbound with the range 0 to 1.
    void attachRange (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);

    void updateLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    const juce::String& getRowName() const noexcept { return rowName; }

private:
    juce::SharedResourcePointer<KsCLAF_RCButton> diceLook;
    juce::SharedResourcePointer<KsCLAF_NumbBoxSlider2> rangeLook;
    juce::SharedResourcePointer<KsCLAF_RndUnitLabel> labelLook;

public:
    juce::Rectangle<int> labelArea, diceArea, rangeArea;
    juce::Label label;
    KsRndRstButton diceButton;
    juce::Slider rangeBox;

private:
    juce::String rowName;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RndUnitPanel)
};

// The randomiser at the left of the master strip: the title "RND" and a row
// per group. Only the first four rows are laid out; the other rows and the
// two option buttons are built and bound but never shown.
class Zentavo_RndPanel : public Zentavo_GuiBase
{
public:
    Zentavo_RndPanel (bool randomiseFxType, bool randomiseModulation);
    ~Zentavo_RndPanel() override;

    void attachRangeParameters (juce::AudioProcessorValueTreeState& state);

    void updateLayout() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    static constexpr int numRows = 13;
    static constexpr int numVisibleRows = 4;
    static const char* const rowNames[numRows];
    static const char* const rangeIds[numRows];

    RndUnitPanel& getRow (int index) { return *rows[index]; }

private:
    juce::SharedResourcePointer<KsCLAF_SecLabel2> titleLook;
    juce::SharedResourcePointer<KsCLAF_LimBypButton> optionLook;

public:
    juce::Rectangle<int> titleArea;
    juce::Rectangle<int> optionAreas[2];
    juce::Rectangle<int> rowAreas[numVisibleRows];
    juce::Path edgeLines;
    juce::Label title;
    juce::TextButton optionButtons[2];

private:
    juce::OwnedArray<RndUnitPanel> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_RndPanel)
};
