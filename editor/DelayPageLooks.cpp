/*
 * Hands each control that the delay pages share to DelayPageStyle along with the matching look.
 * Each SharedResourcePointer yields one shared instance per look class, so every page that uses
 * these helpers draws with the same look objects.
 */
#include "editor/DelayPageLooks.h"

#include "editor/DelayPageStyle.h"

void DelayPageLooks::setUpSectionControls (juce::Component& page, juce::TextButton& invert, juce::Label& iconLabel,
                                           juce::Label (&captions)[2], juce::TextButton& clear,
                                           const GuiPalette& palette)
{
    DelayPageStyle::setUpInvButton (page, invert, *fbInvLook, palette);
    DelayPageStyle::setUpIconLabel (page, iconLabel, *iconLabelLook, palette);
    DelayPageStyle::setUpCaption (page, captions[0], *secLabelLook, "DELAY TIME", palette);
    DelayPageStyle::setUpCaption (page, captions[1], *secLabelLook, "FEEDBACK", palette);
    DelayPageStyle::setUpClearButton (page, clear, *clearButtonLook, palette);
}

void DelayPageLooks::releaseSectionControls (juce::Label& iconLabel, juce::Label (&captions)[2],
                                             juce::TextButton& clear)
{
    // Once the handler is gone, a click on the button no longer requests a buffer clear.
    clear.onClick = nullptr;
    clear.setLookAndFeel (nullptr);

    for (auto& caption : captions)
        caption.setLookAndFeel (nullptr);

    iconLabel.setLookAndFeel (nullptr);
}

void DelayPageLooks::setUpSliderRow (juce::Component& page, juce::Slider& slider, juce::Label& label,
                                     FxModKnob (&slots)[2], const juce::String& name, const juce::String& text,
                                     const GuiPalette& palette)
{
    DelayPageStyle::setUpHorizontalSlider (page, slider, *horiSliderLook, palette);
    slider.setName (name);
    DelayPageStyle::setUpSliderLabel (page, label, *panelLabelLook, text, palette);

    // The two slots get only colours here, the knob from palette entry 3 and the outline from
    // entry 24, and no look of their own.
    for (auto& slot : slots)
    {
        page.addAndMakeVisible (slot);
        slot.setKnobColour (palette[3]);
        slot.setOutlineColour (palette[24]);
    }
}
