#pragma once

#include "lookandfeel/KsCLAF_ModKnob.h"
#include "lookandfeel/Zentavo_GuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

// The source menu of a modulation slot: "Clear", "Mod Unit 1" to "Mod Unit 4",
// "Macro 1" to "Macro 4" with the item IDs 1 to 9; an item ID minus 1 is the
// modulation source index it picks.
juce::PopupMenu buildModSourceMenu();

// One modulation slot of a modulatable control: a small depth knob bound to a
// depth parameter (-1 to 1) and a hidden slider holding the slot's modulation
// source index (0 none, 1-4 modulation units, 5-8 macros) for its parameter.
// The source is picked from a menu on the depth knob's right button or by
// dropping a source onto the slot; the slot then shows the source's label and
// colour and passes the colour on to the modulatable knob it sits in.
class FxModKnob : public Zentavo_GuiBase,
                  public juce::DragAndDropTarget
{
public:
    // The depth knob: its right button opens the source menu.
    class PopupSlider : public juce::Slider
    {
    public:
        PopupSlider();
        ~PopupSlider() override;

        void mouseDown (const juce::MouseEvent&) override;

        // Values strictly between 0.495 and 0.505 become 0.5 (half positive depth).
        double snapValue (double attemptedValue, DragMode) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupSlider)
    };

    FxModKnob();
    ~FxModKnob() override;

    // Binds the depth knob and the source slider; an ID the state does not
    // hold leaves that slider unbound with the range 0 to 1.
    void attachToParameters (juce::AudioProcessorValueTreeState& state, const juce::String& sourceId,
                             const juce::String& depthId);

    void setKnobColour (juce::Colour colour);
    void setOutlineColour (juce::Colour colour);

    // The in/out strip's unit colours; call updateModDisplay afterwards.
    void setAltModColours();

    // Shows the current source: label, cursor and colours of the depth knob, the
    // source colour on the enclosing modulatable knob. No source forces the
    // depth to 0.
    void updateModDisplay();

    // Opens the source menu; the choice arrives later in handleSourceMenuResult.
    void showSourceMenu();

    // A menu item ID picks source ID - 1; 0 (menu dismissed) changes nothing.
    void handleSourceMenuResult (int itemId);

    static constexpr int numSources = 9;   // none, four units, four macros

    //==========================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override;

private:
    juce::SharedResourcePointer<KsCLAF_ModKnob3> modKnob3Look;
    juce::SharedResourcePointer<KsCLAF_ModKnob2> modKnob2Look;

public:
    int slotIndex = 0;   // 0 for slot 1, 1 for slot 2 of a modulatable knob
    PopupSlider depthSlider;
    juce::Slider sourceSlider;   // never shown

private:
    void setupDepthSlider (PopupSlider& slider, const juce::String& name, const juce::String& tooltip,
                           juce::Colour trackColour);
    juce::Colour dragTint (int dragIndex) const;

    juce::Colour knobColour { 0xff000000 };
    std::array<juce::Colour, 5> modColours;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> depthAttachment, sourceAttachment;
    juce::AudioProcessor* boundProcessor = nullptr;
    juce::StringArray sourceLabels;
    juce::StringArray dragNames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxModKnob)
};
