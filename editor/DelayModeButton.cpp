/*
 * Keeps six joined radio buttons in step with a parameter through hiddenSlider, which an
 * attachment binds to that parameter. A click runs buttonClicked, which sets the slider and so the
 * parameter, and then onClick, which turns the parent panel to that page. A change to the
 * parameter comes back through sliderValueChanged and a deferred handleAsyncUpdate, which only
 * relights a button. Both paths compare against currentIndex, so a change already taken is
 * ignored.
 */
#include "editor/DelayModeButton.h"

#include "editor/Zentavo_DelayModeMainPanel.h"
#include "lookandfeel/KsColourMath.h"
#include "lookandfeel/KsParameterBinding.h"

DelayModeButton::DelayModeButton()
{
    using B = juce::Button;

    for (int i = 0; i < numModes; ++i)
    {
        auto& b = buttons[i];
        addAndMakeVisible (b);
        b.setRadioGroupId (1000);
        b.setLookAndFeel (&modeButtonLook.get());
        b.setClickingTogglesState (true);
        b.setTooltip ("Delay Mode: Selects the type of delay");
        b.setOpaque (true);
        b.setColour (juce::TextButton::buttonColourId, palette->getColour (12));
        b.setColour (juce::TextButton::buttonOnColourId, KsColourMath::towardsWhite (palette->getColour (0), 0.952381f));
        b.setColour (juce::TextButton::textColourOffId, KsColourMath::scaledBy (palette->getColour (3), 0.625f));
        b.setColour (juce::TextButton::textColourOnId, KsColourMath::scaledBy (palette->getColour (12), 0.6666667f));
        b.setButtonText (captions[i]);
        b.addListener (this);
        // Edges are joined only towards neighbours: the first button on its right, the last on its
        // left, and the four between on both sides.
        b.setConnectedEdges (i == 0 ? B::ConnectedOnRight
                                    : i == numModes - 1 ? B::ConnectedOnLeft
                                                        : B::ConnectedOnLeft | B::ConnectedOnRight);

        // Runs after buttonClicked has taken the new index.
        b.onClick = [this]
        {
            if (auto* area = findParentComponentOfClass<Zentavo_DelayModeMainPanel>())
                area->setCurrentPage (currentIndex);
        };
    }

    hiddenSlider.addListener (this);
    hiddenSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    hiddenSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);

    setOpaque (true);
}

DelayModeButton::~DelayModeButton()
{
    attachments.clear();
    cancelPendingUpdate();

    for (auto& b : buttons)
    {
        b.onClick = nullptr;
        b.removeListener (this);
        b.setLookAndFeel (nullptr);
    }
}

void DelayModeButton::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
{
    attachments.push_back (KsParameterBinding::attachSlider (state, parameterID, hiddenSlider));

    // Clamps the value the attachment has just put on the slider, so 7 gives 5 and -1 gives 0. The
    // toggle is set without notification, so neither buttonClicked nor the page switch runs.
    currentIndex = juce::jlimit (0, numModes - 1, (int) hiddenSlider.getValue());
    buttons[currentIndex].setToggleState (true, juce::dontSendNotification);
}

void DelayModeButton::sliderValueChanged (juce::Slider*)
{
    // Defers the work to the message thread, and several changes made before it runs collapse into
    // one handleAsyncUpdate that reads the latest value.
    triggerAsyncUpdate();
}

void DelayModeButton::handleAsyncUpdate()
{
    const int v = (int) hiddenSlider.getValue();

    // The parameter's range keeps the value below numModes; the check only
    // guards the array.
    if (v != currentIndex && v >= 0 && v < numModes)
    {
        currentIndex = v;
        // Without notification the radio group still clears the other buttons, but no click
        // callback runs, so a host change relights a button without turning the page.
        buttons[v].setToggleState (true, juce::dontSendNotification);
    }
}

void DelayModeButton::buttonClicked (juce::Button* button)
{
    if (button == nullptr || ! button->getToggleState())
        return;

    // Maps the caption back to its mode, so "GRAIN" gives 2; this relies on the six captions being
    // distinct.
    const int index = captions.indexOf (button->getButtonText());

    if (index != currentIndex && index >= 0)
    {
        currentIndex = index;
        // Sent synchronously so the attachment writes the parameter now; the sliderValueChanged it
        // causes queues an update that finds v equal to currentIndex and does nothing.
        hiddenSlider.setValue ((double) index, juce::sendNotificationSync);
    }
}

void DelayModeButton::updateLayout()
{
    const juce::Rectangle<int> bounds { 0, 0, getWidth(), getHeight() };

    if (localArea == bounds)
        return;

    recordLocalArea();
    selectorArea = localArea;

    const int W = localArea.getWidth();
    const int H = localArea.getHeight();

    // Each cell is a truncated sixth of W. With W 605 and H 30, the first cell spans x 0 to 100,
    // and after the top cut and trims it has y 2 and height 27.
    auto first = juce::Rectangle<int> (0, 0, (int) ((float) W * 0.16666667f), H);
    first.removeFromTop (1);
    cells[0] = first.withTrimmedTop (1).withTrimmedBottom (1);

    for (int i = 1; i < numModes; ++i)
        cells[i] = cells[i - 1].withX (cells[i - 1].getRight());

    // The last cell takes the truncation slack: with W 605 it spans 500 to 605.
    cells[numModes - 1].setRight (W);

    // Trimming 1 from each side leaves a 2-pixel gap between neighbours, where paint's fill shows
    // through.
    for (auto& cell : cells)
        cell = cell.withTrimmedLeft (1).withTrimmedRight (1);

    cells[numModes - 1] = cells[numModes - 1].withTrimmedRight (1);
}

void DelayModeButton::resized()
{
    updateLayout();

    for (int i = 0; i < numModes; ++i)
        buttons[i].setBounds (cells[i]);
}

void DelayModeButton::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (12));
}
