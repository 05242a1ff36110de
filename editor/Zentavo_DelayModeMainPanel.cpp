/*
 * Builds the delay area. A hidden modeSlider is bound to "delaymode", and its onValueChange
 * switches the page holder's tab, so the shown page follows the parameter from any source. The
 * holder has one tab, SIMPLE at index 0; any other mode shows paint's fill. The destructor drops
 * the attachment and the callbacks before the members go.
 */
#include "editor/Zentavo_DelayModeMainPanel.h"

#include "lookandfeel/KsColourMath.h"
#include "lookandfeel/KsParameterBinding.h"

Zentavo_DelayModeMainPanel::Zentavo_DelayModeMainPanel()
{
    using juce::Slider;

    addAndMakeVisible (modeSelector);

    // The holder must not delete simplePage, since the panel owns it as a member; -1 appends the
    // tab.
    pageHolder.addTab ("SIMPLE", palette->getColour (3), &simplePage, false, -1);
    pageHolder.setOutline (0);
    addAndMakeVisible (pageHolder);
    pageHolder.setOutline (0);
    pageHolder.setLookAndFeel (&tabbedCompLook.get());

    // The tab row takes no space, so nobody clicks it; should it ever show,
    // a tab acts as its mode's button.
    auto& bar = pageHolder.getTabbedButtonBar();
    for (int i = 0; i < bar.getNumTabs(); ++i)
        if (auto* tab = bar.getTabButton (i))
            tab->onClick = [this, i]
            {
                // jlimit keeps the tab index within the mode buttons; the single tab maps to the
                // first.
                modeSelector.buttons[juce::jlimit (0, DelayModeButton::numModes - 1, i)]
                    .setToggleState (true, juce::sendNotification);
            };

    addAndMakeVisible (mixLabel);
    mixLabel.setText ("Mix", juce::dontSendNotification);
    mixLabel.setEditable (false, false, false);
    mixLabel.setJustificationType (juce::Justification::centred);
    mixLabel.setOpaque (true);
    mixLabel.setColour (juce::Label::backgroundColourId, palette->getColour (3));
    mixLabel.setColour (juce::Label::textColourId, palette->getColour (13));

    addAndMakeVisible (mixKnob);
    mixKnob.setLookAndFeel (&delayMixLook.get());
    mixKnob.setSliderStyle (Slider::RotaryHorizontalVerticalDrag);
    mixKnob.setRotaryParameters (3.2986722f, 9.2676983f, false);
    mixKnob.setTextBoxStyle (Slider::NoTextBox, false, 0, 0);
    mixKnob.setColour (Slider::backgroundColourId, palette->getColour (3));
    mixKnob.setColour (Slider::rotarySliderOutlineColourId, KsColourMath::towardsWhite (palette->getColour (9), 0.86956525f));
    mixKnob.setColour (Slider::rotarySliderFillColourId, palette->getColour (0));
    mixKnob.setColour (Slider::thumbColourId, palette->getColour (0));
    mixKnob.setColour (Slider::textBoxTextColourId, juce::Colour (0xff999999));

    setOpaque (true);
}

Zentavo_DelayModeMainPanel::~Zentavo_DelayModeMainPanel()
{
    // The binding and its callback go first, so a late "delaymode" change cannot reach
    // setCurrentPage during destruction.
    modeAttachment.reset();
    modeSlider.onValueChange = nullptr;

    auto& bar = pageHolder.getTabbedButtonBar();
    for (int i = 0; i < bar.getNumTabs(); ++i)
        if (auto* tab = bar.getTabButton (i))
            tab->onClick = nullptr;

    pageHolder.setLookAndFeel (nullptr);
    mixKnob.setLookAndFeel (nullptr);
}

void Zentavo_DelayModeMainPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    modeSelector.attachToParameter (state, "delaymode");

    simplePage.attachParameters (state);
    groovePage.attachParameters (state);
    dualPage.attachParameters (state);
    grainPage.attachParameters (state);
    pmPage.attachParameters (state);

    // Resetting first makes a second call replace the earlier binding.
    modeAttachment.reset();
    modeAttachment = KsParameterBinding::attachSlider (state, "delaymode", modeSlider);
    // Set after the binding; the first page is set explicitly on the next line.
    modeSlider.onValueChange = [this] { setCurrentPage ((int) modeSlider.getValue()); };

    // The first page comes from the selector's index, read after its own binding.
    setCurrentPage (modeSelector.getCurrentIndex());
}

void Zentavo_DelayModeMainPanel::setCurrentPage (int mode)
{
    // An index the holder has no tab for shows no page.
    pageHolder.setCurrentTabIndex (mode, true);
}

void Zentavo_DelayModeMainPanel::updateLayout()
{
    recordLocalArea();
    tabArea = localArea;
    // A zero-depth tab bar lets the current page fill all of tabArea.
    pageHolder.setTabBarDepth (0);
}

void Zentavo_DelayModeMainPanel::resized()
{
    updateLayout();
    pageHolder.setBounds (tabArea);
}

void Zentavo_DelayModeMainPanel::paint (juce::Graphics& g)
{
    // What shows while the current mode has no page.
    g.fillAll (KsColourMath::scaledBy (palette->getColour (3), 0.35714287f));
}
