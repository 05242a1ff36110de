/*
 * Radio-button selectors whose state lives in a hidden slider bound to a host parameter. Slider
 * changes come in through sliderValueChanged, are deferred to an async update, and light the
 * matching button without notification. A click on an unlit button writes its index to the slider
 * synchronously and then calls the indexClicked hook. Both paths share currentIndex, so neither
 * echoes the other. PmModeButton stacks two buttons; TimeMulButtonPanel places eight in a centred
 * two-by-four grid.
 */
#include "editor/PmIndexButtonPanel.h"

#include "editor/DelayPageStyle.h"
#include "editor/Zentavo_PmDelayPanel.h"
#include "lookandfeel/KsParameterBinding.h"

#include <cmath>

namespace
{
    // All buttons of one panel share this group, so lighting one turns the others off. Radio
    // groups act only among siblings, so separate panels do not interfere.
    constexpr int radioGroup = 1000;
}

PmIndexButtonPanel::PmIndexButtonPanel (const juce::StringArray& captions, const juce::Array<int>& connectedEdges,
                                        const juce::StringArray& tooltips)
    : captionList (captions)
{
    using juce::TextButton;

    for (int i = 0; i < captions.size(); ++i)
    {
        // Captions, edges and tooltips are read by the same index; a missing edge entry reads as 0
        // and a missing tooltip as empty text.
        auto& b = *buttons.emplace_back (std::make_unique<TextButton>());
        addAndMakeVisible (b);
        b.setRadioGroupId (radioGroup);
        b.setLookAndFeel (&timeRngLook.get());
        b.setClickingTogglesState (true);
        b.setOpaque (true);
        b.setColour (TextButton::buttonOnColourId, GuiPalette::brightened (palette->getColour (0), 0.05f));
        b.setColour (TextButton::buttonColourId, palette->getColour (3));
        b.setColour (TextButton::textColourOffId, DelayPageStyle::times (palette->getColour (3), 0.9090909f));
        b.setColour (TextButton::textColourOnId, DelayPageStyle::times (palette->getColour (0), 0.45454544f));
        b.setButtonText (captionList[i]);
        b.setConnectedEdges (connectedEdges[i]);
        b.setTooltip (tooltips[i]);
        b.addListener (this);
    }

    hiddenSlider.setName ("Time Range");
    hiddenSlider.addListener (this);
    hiddenSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    hiddenSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);

    setOpaque (true);
}

PmIndexButtonPanel::~PmIndexButtonPanel()
{
    // The bindings go first so no parameter change reaches a panel being taken apart, and the
    // pending update is cancelled so handleAsyncUpdate does not run afterwards.
    attachments.clear();
    cancelPendingUpdate();
    hiddenSlider.removeListener (this);

    for (auto& b : buttons)
    {
        b->removeListener (this);
        b->setLookAndFeel (nullptr);
    }
}

int PmIndexButtonPanel::indexFromSliderValue() const noexcept
{
    // Non-finite or negative values give -1, and larger values are held to the last button and
    // truncated. Example: with 8 buttons, 3.7 gives 3 and 12 gives 7.
    const double v = hiddenSlider.getValue();

    if (! std::isfinite (v) || v < 0.0)
        return -1;

    return (int) juce::jmin (v, (double) (getNumButtons() - 1));
}

void PmIndexButtonPanel::lightButton (int index)
{
    // An out-of-range index is ignored, and the toggle is set without notification so
    // buttonClicked is not re-entered.
    if (juce::isPositiveAndBelow (index, getNumButtons()))
        buttons[(size_t) index]->setToggleState (true, juce::dontSendNotification);
}

void PmIndexButtonPanel::attachToParameter (juce::AudioProcessorValueTreeState& state,
                                            const juce::String& parameterID)
{
    attachments.clear();

    // An empty result, as for an ID that is no host parameter, leaves the slider unbound with its
    // own value.
    if (auto attachment = KsParameterBinding::attachSlider (state, parameterID, hiddenSlider))
        attachments.push_back (std::move (attachment));

    // A -1 from an unusable slider value becomes 0, so the first button is lit.
    currentIndex = juce::jmax (0, indexFromSliderValue());
    lightButton (currentIndex);
}

void PmIndexButtonPanel::handleAsyncUpdate()
{
    const int index = indexFromSliderValue();

    // An unusable value, or one already shown, leaves the lit button as it was.
    if (index >= 0 && index != currentIndex)
    {
        currentIndex = index;
        lightButton (index);
    }
}

void PmIndexButtonPanel::sliderValueChanged (juce::Slider*)
{
    triggerAsyncUpdate();
}

void PmIndexButtonPanel::buttonClicked (juce::Button* button)
{
    // Only a button that is now on is handled; a notice from a button turned off is ignored.
    if (button == nullptr || ! button->getToggleState())
        return;

    // The index comes from the button text, so the captions must be distinct.
    const int index = captionList.indexOf (button->getButtonText());

    if (index >= 0 && index != currentIndex)
    {
        currentIndex = index;
        // The synchronous notice stores the value in the parameter before indexClicked runs. The
        // async update this triggers then finds currentIndex already equal and does nothing.
        hiddenSlider.setValue ((double) index, juce::sendNotificationSync);
        indexClicked();
    }
}

void PmIndexButtonPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (3));
}

//==============================================================================
PmModeButton::PmModeButton()
    : PmIndexButtonPanel ({ "Vintage", "Modern" }, { 10, 6 },
                          { "Vintage Mode  :  in this mode, when delay is expanded by mutiply button, high frequency "
                            "content of delayed signal will be lost, thus sound becomes darker",
                            "Modern Mode  :  in this mode, high frequency content will not be lost when delay time "
                            "is multiplied" })
{
}

void PmModeButton::updateLayout()
{
    recordLocalArea();
    area = localArea;

    const int w = getWidth();
    // Each half is half the height, truncated. Example: height 41 gives two 20-pixel buttons at y
    // 0 and 20.
    const int half = (int) (0.5f * (float) getHeight());
    buttonAreas[0] = { 0, 0, w, half };
    buttonAreas[1] = { 0, half, w, half };
}

void PmModeButton::resized()
{
    updateLayout();

    for (int i = 0; i < 2; ++i)
        buttons[(size_t) i]->setBounds (buttonAreas[i]);
}

//==============================================================================
TimeMulButtonPanel::TimeMulButtonPanel()
    : PmIndexButtonPanel ({ "x1", "x2", "x4", "x8", "x1.5", "x3", "x6", "x12" }, { 11, 3, 3, 11, 7, 3, 3, 7 },
                          juce::StringArray ("Delay Time Multiplier  :  multiplies the both delay time",
                                             "Delay Time Multiplier  :  multiplies the both delay time",
                                             "Delay Time Multiplier  :  multiplies the both delay time",
                                             "Delay Time Multiplier  :  multiplies the both delay time",
                                             "Delay Time Multiplier  :  multiplies the both delay time",
                                             "Delay Time Multiplier  :  multiplies the both delay time",
                                             "Delay Time Multiplier  :  multiplies the both delay time",
                                             "Delay Time Multiplier  :  multiplies the both delay time"))
{
}

void TimeMulButtonPanel::updateLayout()
{
    recordLocalArea();
    buttonAreas.clear();

    const int w = getWidth(), h = getHeight();
    // A one-pixel margin is kept each side, each cell is 24.5% of the inner width, and x0 centres
    // the four columns. Example: w = 102 and h = 42 give a = 100, c = 24, r = 20, x0 = 3.
    const int a = w < 3 ? 0 : w - 2;
    const int b = h <= 2 ? 0 : h - 2;
    const int c = (int) (0.245f * (float) a);
    const int r = (int) (0.5f * (float) b);
    const int x0 = 1 + (a - 4 * c) / 2;

    // Cells are added row by row, so "x1" to "x8" fill the top row and "x1.5" to "x12" the bottom.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col)
            buttonAreas.addWithoutMerging ({ x0 + col * c, 1 + row * r, c, r });
}

void TimeMulButtonPanel::resized()
{
    updateLayout();

    for (int i = 0; i < getNumButtons(); ++i)
        buttons[(size_t) i]->setBounds (i < buttonAreas.getNumRectangles() ? buttonAreas.getRectangle (i)
                                                                           : juce::Rectangle<int>());
}

void TimeMulButtonPanel::indexClicked()
{
    // Outside a PM delay page, a click changes only the parameter.
    if (auto* page = findParentComponentOfClass<Zentavo_PmDelayPanel>())
        page->refreshReadout();
}
