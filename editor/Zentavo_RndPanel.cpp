/*
 * Builds the randomiser strip. Each RndUnitPanel shows a group's name, a dice button and a range
 * box. The outer panel creates one row per rowNames entry, binds row i's range box to rangeIds[i]
 * and lays out row columns beside the RND title. A dice press goes to the button's onDice callback
 * if one is set, or else to the editor above as randomiseGroup, with a right press asking for a
 * reset. The two option buttons send their toggle state to the processor reached through that
 * editor.
 */
#include "editor/Zentavo_RndPanel.h"

#include "core/ZentavoAudioProcessor.h"
#include "editor/ZentavoAudioProcessorEditor.h"
#include "lookandfeel/KsParameterBinding.h"

namespace
{
    // Returns null outside an editor or when the editor's processor is not a
    // ZentavoAudioProcessor, so callers must check the result.
    ZentavoAudioProcessor* processorOfEditorAbove (juce::Component& c)
    {
        if (auto* editor = c.findParentComponentOfClass<ZentavoAudioProcessorEditor>())
            return dynamic_cast<ZentavoAudioProcessor*> (editor->getAudioProcessor());
        return nullptr;
    }

    // Truncates toward zero: a size of 99 at a fraction of 0.26 is 25.74, giving 25.
    int truncated (int size, float fraction) noexcept
    {
        return (int) ((float) size * fraction);
    }
}

// rowNames and rangeIds are parallel arrays: row i is created from rowNames[i] and bound to
// rangeIds[i].
const char* const Zentavo_RndPanel::rowNames[numRows] = {
    "ALL", "DL", "AMP", "EQ", "WS", "M1", "M2", "M3", "M4", "MCR", "FX1", "FX2", "ORDR"
};

const char* const Zentavo_RndPanel::rangeIds[numRows] = {
    "rnd_range_all", "rnd_range_dl", "rnd_range_amp", "rnd_range_eq", "rnd_range_ws", "rnd_range_m1",
    "rnd_range_m2", "rnd_range_m3", "rnd_range_m4", "rnd_range_mcr", "rnd_range_fx1", "rnd_range_fx2",
    "rnd_range_dck"
};

//==============================================================================
void RndUnitPanel::KsRndRstButton::mouseDown (const juce::MouseEvent& e)
{
    // Deliberately not the button's own press handling: the press acts at
    // once, and the button never latches.
    const bool reset = e.mods.isRightButtonDown();
    // The button's name is the row name set in RndUnitPanel's constructor, so it identifies the
    // group.
    const auto group = getName();

    // An onDice callback takes precedence, and the editor is reached only when none is set.
    if (onDice)
    {
        onDice (group, reset);
        return;
    }

    if (auto* editor = findParentComponentOfClass<ZentavoAudioProcessorEditor>())
        editor->randomiseGroup (group, reset);
}

RndUnitPanel::RndUnitPanel (const juce::String& name) : rowName (name)
{
    const auto c3 = palette->getColour (3);
    const auto c6 = palette->getColour (6);
    const auto c13 = palette->getColour (13);

    addAndMakeVisible (label);
    label.setText (name, juce::dontSendNotification);
    label.setLookAndFeel (&labelLook.get());
    label.setEditable (false, false, false);
    // The label lets mouse clicks pass through to the panel underneath.
    label.setInterceptsMouseClicks (false, false);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, c3.darker (0.2f));
    label.setColour (juce::Label::backgroundColourId, c13);
    label.setOpaque (true);

    // Naming the button after the row gives mouseDown the group to pass on.
    diceButton.setName (name);
    diceButton.setButtonText ({});
    addAndMakeVisible (diceButton);
    diceButton.setLookAndFeel (&diceLook.get());
    diceButton.setTooltip ("Dice: Left click = Randomize, Right click = Clear");
    // The value 15 combines all four ConnectedOn flags, marking every edge as connected.
    diceButton.setConnectedEdges (15);
    diceButton.setColour (juce::TextButton::buttonOnColourId, c3.brighter (0.2f));
    diceButton.setColour (juce::TextButton::textColourOnId, c6.darker (0.25f));
    diceButton.setColour (juce::TextButton::buttonColourId, c13);
    diceButton.setColour (juce::TextButton::textColourOffId, c3.darker (0.1f));
    diceButton.setOpaque (true);

    addAndMakeVisible (rangeBox);
    rangeBox.setLookAndFeel (&rangeLook.get());
    rangeBox.setOpaque (true);
    rangeBox.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    rangeBox.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // The knob sweeps 1.4π, from 1.3π to 2.7π.
    rangeBox.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, false);
    rangeBox.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    rangeBox.setName ("Range");
    rangeBox.setTooltip ("Rand Range: Sets the randomization range, 0 ~ 100%");
    rangeBox.setColour (juce::Slider::backgroundColourId, c13);
    rangeBox.setColour (juce::Slider::textBoxTextColourId, c3.darker (0.3f));
    rangeBox.setColour (juce::Slider::rotarySliderOutlineColourId, c3);

    setOpaque (true);
}

RndUnitPanel::~RndUnitPanel()
{
    // The attachment is destroyed first, then the shared looks are detached before they are
    // released.
    attachment.reset();
    rangeBox.setLookAndFeel (nullptr);
    diceButton.setLookAndFeel (nullptr);
    label.setLookAndFeel (nullptr);
}

void RndUnitPanel::attachRange (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
{
    // Destroys any earlier binding before the new one is made, so only one attachment drives the
    // range box.
    attachment.reset();
    attachment = KsParameterBinding::attachSlider (state, parameterID, rangeBox);
}

void RndUnitPanel::updateLayout()
{
    recordLocalArea();

    const int W = getWidth();
    const int H = getHeight();
    // Leaves a one-pixel border on every side.
    const juce::Rectangle<int> inner (1, 1, juce::jmax (0, W - 2), juce::jmax (0, H - 2));

    // Example: for a 50 x 100 row, inner is 48 x 98, labelHeight is 25, and the label is trimmed
    // by 2 to 23.
    const int labelHeight = truncated (inner.getHeight(), 0.26f);
    labelArea = inner.withHeight (labelHeight);
    labelArea.setHeight (labelHeight - juce::jmin (labelHeight, truncated (labelHeight, 0.1f)));

    const int rest = inner.getHeight() - labelHeight;
    // Continuing the example, rest is 73 and the dice band is 43 high.
    const int diceHeight = truncated (rest, 0.6f);
    const juce::Rectangle<int> diceBand (inner.getX(), inner.getY() + labelHeight, inner.getWidth(), diceHeight);

    const int dx = truncated (diceBand.getWidth(), 0.13f);
    const int dy = truncated (diceBand.getHeight(), 0.1f);
    // In the example, dx 6 and dy 4 give a 36 x 35 dice area at (7, 30).
    diceArea = { diceBand.getX() + dx, diceBand.getY() + dy, juce::jmax (0, diceBand.getWidth() - 2 * dx),
                 juce::jmax (0, diceBand.getHeight() - 2 * dy) };
    // drop is at least 1 pixel and at most the dice area's height; in the example it is 3, leaving
    // 36 x 32 at (7, 33).
    const int drop = juce::jmin (diceArea.getHeight(), juce::jmax (1, truncated (diceArea.getHeight(), 0.1f)));
    diceArea.removeFromTop (drop);

    // The range box fills the remaining height: in the example it is at y 69 with height 30,
    // ending at the inner bottom of 99.
    rangeArea = { 1, 1 + labelHeight + diceHeight, inner.getWidth(), rest - diceHeight };
}

void RndUnitPanel::resized()
{
    updateLayout();
    label.setBounds (labelArea);
    diceButton.setBounds (diceArea);
    rangeBox.setBounds (rangeArea);
}

void RndUnitPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (13));
}

//==============================================================================
Zentavo_RndPanel::Zentavo_RndPanel (bool randomiseFxType, bool randomiseModulation)
{
    const auto c3 = palette->getColour (3);
    const auto c6 = palette->getColour (6);
    const auto c13 = palette->getColour (13);

    addAndMakeVisible (title);
    title.setText ("RND", juce::dontSendNotification);
    title.setLookAndFeel (&titleLook.get());
    title.setEditable (false, false, false);
    title.setWantsKeyboardFocus (false);
    title.setInterceptsMouseClicks (false, false);
    title.setJustificationType (juce::Justification::centred);
    title.setColour (juce::Label::textColourId, c3.darker (0.05f));
    title.setColour (juce::Label::backgroundColourId, c13);
    title.setOpaque (true);

    // Rows are added in rowNames order, which attachRangeParameters relies on when it pairs row i
    // with rangeIds[i].
    for (auto* name : rowNames)
        addAndMakeVisible (rows.add (new RndUnitPanel (name)));

    const char* const captions[] = { "FX Typ", "Mod" };
    const char* const tooltips[] = {
        "FX Type Option: When active, the fx type will be randomized",
        "Mod Option: When this is active, the Mod Source and Mod Depth values of a target parameter will also be randomized"
    };

    for (int i = 0; i < 2; ++i)
    {
        auto& b = optionButtons[i];
        addAndMakeVisible (b);
        b.setButtonText (captions[i]);
        b.setLookAndFeel (&optionLook.get());
        b.setClickingTogglesState (true);
        b.setTooltip (tooltips[i]);
        b.setConnectedEdges (15);
        b.setColour (juce::TextButton::buttonOnColourId, c3);
        b.setColour (juce::TextButton::textColourOnId, c6.darker (0.5f));
        b.setColour (juce::TextButton::buttonColourId, c6.darker (0.7f));
        b.setColour (juce::TextButton::textColourOffId, c6.brighter (0.5f));
        b.setOpaque (true);
    }

    // The states are set with dontSendNotification, and onClick is assigned only afterwards, so no
    // callback fires for these initial states.
    optionButtons[0].setToggleState (randomiseFxType, juce::dontSendNotification);
    optionButtons[1].setToggleState (randomiseModulation, juce::dontSendNotification);

    for (int i = 0; i < 2; ++i)
    {
        // Button 0 passes false and button 1 passes true as the first argument, together with the
        // new toggle state; nothing happens outside an editor.
        optionButtons[i].onClick = [this, i]
        {
            if (auto* processor = processorOfEditorAbove (*this))
                processor->setRandomiseOption (i != 0, optionButtons[i].getToggleState());
        };
    }

    setOpaque (true);
}

Zentavo_RndPanel::~Zentavo_RndPanel()
{
    // Deletes the rows, which are children of this panel, before the title and option looks are
    // detached.
    rows.clear();

    for (auto& b : optionButtons)
        b.setLookAndFeel (nullptr);

    title.setLookAndFeel (nullptr);
}

void Zentavo_RndPanel::attachRangeParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int i = 0; i < rows.size(); ++i)
        rows[i]->attachRange (state, rangeIds[i]);
}

void Zentavo_RndPanel::updateLayout()
{
    recordLocalArea();

    const int W = getWidth();
    const int H = getHeight();

    const int top = truncated (H, 0.08f);
    // The title starts 1% of the width from the left, is 18% wide and spans from 8% to 41% of the
    // height.
    titleArea = { truncated (W, 0.01f), top, truncated (W, 0.18f), juce::jmax (0, truncated (H, 0.41f) - top) };

    optionAreas[0] = { titleArea.getX() + 1, titleArea.getBottom() + truncated (titleArea.getHeight(), 0.32f),
                       juce::jmax (0, titleArea.getWidth() - 2), truncated (titleArea.getHeight(), 0.9f) };
    // The second option area sits 2 pixels below the first.
    optionAreas[1] = optionAreas[0].withY (optionAreas[0].getBottom() + 2);

    edgeLines.clear();
    // Only the top and right edges are stroked.
    edgeLines.addLineSegment ({ 0.0f, 0.0f, (float) W, 0.0f }, 1.0f);
    edgeLines.addLineSegment ({ (float) W, 0.0f, (float) W, (float) H }, 1.0f);

    const int left = titleArea.getRight() + 1;
    const int rowsWidth = juce::jmax (0, W - 1 - left);
    const int rowsHeight = juce::jmax (0, H - 1 - top);
    const int rw = truncated (rowsWidth, 0.24f);
    // Example: a width of 200 gives a title from x 2 to 38, so left is 39, rowsWidth 160 and rw
    // 38. x0 is then 39 + 4 = 43, and the four columns end at 195.
    const int x0 = left + (rowsWidth - 4 * rw) / 2;

    for (int i = 0; i < numVisibleRows; ++i)
        rowAreas[i] = { x0 + i * rw, top, rw, rowsHeight };
}

void Zentavo_RndPanel::resized()
{
    updateLayout();
    title.setBounds (titleArea);

    // Only the first numVisibleRows rows receive bounds.
    for (int i = 0; i < numVisibleRows; ++i)
        rows[i]->setBounds (rowAreas[i]);
}

void Zentavo_RndPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (13));
    g.setColour (palette->getColour (6).darker (0.6f));
    // edgeLines is rebuilt in updateLayout, so it matches the current size when painted.
    g.strokePath (edgeLines, juce::PathStrokeType (1.0f));
}
