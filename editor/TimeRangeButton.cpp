/*
 * A Short/Med/Long selector that stores its choice in a hidden slider bound to a host parameter. A
 * click on an unlit button writes its index synchronously. Slider changes go through an async
 * update that lights the matching button without notification, and currentIndex keeps either path
 * from echoing the other. The layout splits the panel into three equal, centred cells along the
 * current orientation, and the connected edges make the buttons draw as one joined bar.
 */
#include "editor/TimeRangeButton.h"

#include "lookandfeel/KsColourMath.h"
#include "lookandfeel/KsParameterBinding.h"

TimeRangeButton::TimeRangeButton()
{
    labels.addArray ({ "Short", "Med", "Long" });

    for (int i = 0; i < numButtons; ++i)
    {
        auto& b = buttons[i];
        addAndMakeVisible (b);
        // All three buttons share one radio group, so lighting one turns the others off.
        b.setRadioGroupId (1000);
        b.setLookAndFeel (&timeRngLook.get());
        b.setClickingTogglesState (true);
        b.setTooltip ("Delay Time Range: Sets the delya time range, short(30 ~ 300), med(100 ~ 1000), long(800 ~ 3200)");
        b.setOpaque (true);
        b.setColour (juce::TextButton::buttonOnColourId, KsColourMath::towardsWhite (palette->getColour (0), 0.952381f));
        b.setColour (juce::TextButton::buttonColourId, palette->getColour (3));
        b.setColour (juce::TextButton::textColourOffId, KsColourMath::scaledBy (palette->getColour (3), 0.9090909f));
        b.setColour (juce::TextButton::textColourOnId, KsColourMath::scaledBy (palette->getColour (0), 0.45454544f));
        b.setButtonText (labels[i]);
        b.addListener (this);
    }

    // The buttons start joined left to right.
    setConnectedEdgesFor (horizontal);

    hiddenSlider.setName ("Time Range");
    hiddenSlider.addListener (this);
    hiddenSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    hiddenSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);

    setOpaque (true);
}

TimeRangeButton::~TimeRangeButton()
{
    // The binding goes first so that no parameter change reaches a half-gone selector.
    attachment.reset();
    // The pending update is cancelled so handleAsyncUpdate does not run after destruction.
    cancelPendingUpdate();

    for (auto& b : buttons)
    {
        b.removeListener (this);
        b.setLookAndFeel (nullptr);
    }
}

void TimeRangeButton::setConnectedEdgesFor (int orientationToUse)
{
    using B = juce::Button;

    if (orientationToUse == vertical)
    {
        buttons[0].setConnectedEdges (B::ConnectedOnBottom);
        buttons[1].setConnectedEdges (B::ConnectedOnTop | B::ConnectedOnBottom);
        buttons[2].setConnectedEdges (B::ConnectedOnTop);
    }
    else
    {
        buttons[0].setConnectedEdges (B::ConnectedOnRight);
        buttons[1].setConnectedEdges (B::ConnectedOnLeft | B::ConnectedOnRight);
        buttons[2].setConnectedEdges (B::ConnectedOnLeft);
    }
}

void TimeRangeButton::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
{
    attachment.reset();
    attachment = KsParameterBinding::attachSlider (state, parameterID, hiddenSlider);

    // The value is truncated and held to 0..2 before it indexes the array. Example: 1.9 lights
    // Med.
    currentIndex = juce::jlimit (0, numButtons - 1, (int) hiddenSlider.getValue());
    buttons[currentIndex].setToggleState (true, juce::dontSendNotification);
}

void TimeRangeButton::setCompactLabels()
{
    // The edges follow the current orientation instead of the horizontal set made in the
    // constructor.
    setConnectedEdgesFor (orientation);
    labels = juce::StringArray ({ "S", "M", "L" });
    resized();
}

void TimeRangeButton::sliderValueChanged (juce::Slider*)
{
    triggerAsyncUpdate();
}

void TimeRangeButton::handleAsyncUpdate()
{
    // Truncation maps in-between values down, so 1.9 selects Med.
    const int v = (int) hiddenSlider.getValue();

    // The parameter's own range keeps the value below numButtons; the check
    // only guards the array.
    if (v != currentIndex && v >= 0 && v < numButtons)
    {
        currentIndex = v;
        buttons[v].setToggleState (true, juce::dontSendNotification);
    }
}

void TimeRangeButton::buttonClicked (juce::Button* button)
{
    // Only a button that is now on is handled.
    if (button == nullptr || ! button->getToggleState())
        return;

    // The index is looked up by button text in labels, so each label must be distinct.
    const int index = labels.indexOf (button->getButtonText());

    if (index != currentIndex && index >= 0)
    {
        currentIndex = index;
        // The synchronous notice makes the async update it triggers find currentIndex already
        // equal.
        hiddenSlider.setValue ((double) index, juce::sendNotificationSync);
    }
}

void TimeRangeButton::updateLayout()
{
    recordLocalArea();

    const int W = localArea.getWidth();
    const int H = localArea.getHeight();

    if (orientation == vertical)
    {
        const int s = (int) ((float) H * 0.33333334f);
        const int o = (int) (0.5f * (float) (H - 3 * s));

        for (int i = 0; i < numButtons; ++i)
            buttonAreas[i] = { 0, o + i * s, W, s };
    }
    else
    {
        // Each cell is a truncated third, and half the leftover pixels go before the first cell.
        // Example: width 100 gives s = 33 and o = 0, so the cells start at 0, 33 and 66, with one
        // pixel left at the end.
        const int s = (int) ((float) W * 0.33333334f);
        const int o = (int) (0.5f * (float) (W - 3 * s));

        for (int i = 0; i < numButtons; ++i)
            buttonAreas[i] = { o + i * s, 0, s, H };
    }
}

void TimeRangeButton::resized()
{
    updateLayout();

    for (int i = 0; i < numButtons; ++i)
        buttons[i].setBounds (buttonAreas[i]);
}

void TimeRangeButton::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (3));
}
