#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "core/GuiPalette.h"

// Base of every panel, page, dialog and modulatable control of the editor.
//
// It bundles the framework interfaces panels need, all with empty callbacks so
// that a derived class overrides only what it uses, and hands every derived
// class the shared palette.
//
// Layout rule: every derived resized() first runs updateLayout(), which starts
// with recordLocalArea() and then cuts localArea into child rectangles by fixed
// fractions; only then does resized() place the children.
//
// Lifetime rule for derived classes: hold the shared looks in members declared
// before the components they style, so that the components (and their
// references to a look) are gone before the look can be deleted.
class Zentavo_GuiBase : public juce::Component,
                        public juce::AsyncUpdater,
                        public juce::MultiTimer,
                        public juce::Slider::Listener,
                        public juce::Button::Listener,
                        public juce::ComboBox::Listener,
                        public juce::Value::Listener
{
public:
    Zentavo_GuiBase();
    ~Zentavo_GuiBase() override;

    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void valueChanged (juce::Value&) override {}
    void handleAsyncUpdate() override {}
    void timerCallback (int timerID) override {}

    //==========================================================================
    virtual void setPanelIndex (const int& index);
    virtual void unusedHook() {}
    virtual void panelIndexChanged (const int& index) {}
    virtual void updateLayout() {}
    virtual void initKnob (juce::Slider& slider, juce::LookAndFeel* look, juce::String name, juce::String tooltip);

    // Turns a framework slider into the system's standard rotary knob and adds
    // it to this component.
    void setUpKnob (juce::Slider& slider, juce::LookAndFeel* look, const juce::String& name,
                    const juce::String& tooltip);

    int getPanelIndex() const noexcept { return panelIndex; }
    juce::Rectangle<int> getLocalArea() const noexcept { return localArea; }
    juce::Rectangle<float> getLocalAreaF() const noexcept { return localAreaF; }

    // The knob arc, clockwise from twelve o'clock: about seven to five o'clock.
    static constexpr float knobArcStart = 3.7699115f;   // 1.2 pi
    static constexpr float knobArcEnd = 8.796459f;      // 2.8 pi

    static constexpr int numSyncNames = 27;

protected:
    // Sets localArea to (0, 0, width, height) and localAreaF to the same.
    void recordLocalArea() noexcept;

    juce::Rectangle<int> localArea;
    juce::Rectangle<float> localAreaF;
    juce::SharedResourcePointer<GuiPalette> palette;

private:
    int panelIndex = -1;   // changed only through setPanelIndex

protected:
    // Display names of the sync rates, longest first.
    const juce::StringArray syncNames {
        "16/1", "8/1", "4/1", "2/1D", "4/1T", "2/1", "1/1D", "2/1T", "1/1", "1/2D", "1/1T", "1/2", "1/4D", "1/2T",
        "1/4", "1/8D", "1/4T", "1/8", "1/16D", "1/8T", "1/16", "1/32D", "1/16T", "1/32", "1/64D", "1/32T", "1/64"
    };
    // ID prefixes of the three EQ bands and of units 1 to 8.
    const juce::StringArray bandPrefixes { "low_", "mid_", "high_" };
    const juce::StringArray unitPrefixes { "unit1_", "unit2_", "unit3_", "unit4_",
                                           "unit5_", "unit6_", "unit7_", "unit8_" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zentavo_GuiBase)
};
