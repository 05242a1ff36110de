/*
 * A modulation slot sits under a knob and pairs a depth slider with a source slider. The source
 * value means 0 none, 1..4 mod units and 5..8 macros. A source is chosen by the right-click menu
 * or by drag and drop. Both set sourceSlider, whose onValueChange runs updateModDisplay.
 * updateModDisplay recolours the depth slider and the parent knob, and clears the depth when the
 * source is cleared. attachToParameters binds both sliders to host parameters.
 */
#include "lookandfeel/FxModKnob.h"

#include "lookandfeel/KsColourMath.h"
#include "lookandfeel/KsModulatableKnob.h"
#include "lookandfeel/KsParameterBinding.h"

juce::PopupMenu buildModSourceMenu()
{
    juce::PopupMenu menu;
    // Menu ID 1 clears the source, IDs 2..5 pick units and IDs 6..9 pick macros.
    // handleSourceMenuResult subtracts 1 from the ID to get the source value.
    menu.addItem (1, "Clear");
    for (int unit = 1; unit <= 4; ++unit)
        menu.addItem (1 + unit, "Mod Unit " + juce::String (unit));
    for (int macro = 1; macro <= 4; ++macro)
        menu.addItem (5 + macro, "Macro " + juce::String (macro));
    return menu;
}

//==============================================================================
FxModKnob::PopupSlider::PopupSlider() = default;
FxModKnob::PopupSlider::~PopupSlider() = default;

void FxModKnob::PopupSlider::mouseDown (const juce::MouseEvent& e)
{
    // Only right clicks open the menu; every other button drags the slider as usual.
    if (! e.mods.isRightButtonDown())
    {
        juce::Slider::mouseDown (e);
        return;
    }

    // The menu opens only when the enclosing slot is enabled; otherwise the right click does
    // nothing.
    if (auto* slot = findParentComponentOfClass<FxModKnob>())
        if (slot->isEnabled())
            slot->showSourceMenu();
}

double FxModKnob::PopupSlider::snapValue (double attemptedValue, DragMode)
{
    // This slider snaps to centre in a narrower window than FxKnob does: 0.495..0.505 here,
    // against 0.49..0.51.
    constexpr float lower = 0.495f, upper = 0.505f;
    return attemptedValue > (double) lower && attemptedValue < (double) upper ? 0.5 : attemptedValue;
}

//==============================================================================
FxModKnob::FxModKnob()
{
    // Entries 1..4 hold the unit colours, matching source values 1..4. Entry 0 is the dark
    // background used for assigned sources.
    for (int i = 0; i < 4; ++i)
        modColours[(size_t) i + 1] = palette->getColour (33 + i);
    modColours[0] = juce::Colour (0xff303030);

    // Labels are indexed by source value: units and macros both show their number 1..4.
    sourceLabels = { "", "1", "2", "3", "4", "1", "2", "3", "4", "", "" };
    // The drag name at index k selects source value k + 1: "Mod1" gives 1 and "macro1" gives 5.
    dragNames = { "Mod1", "Mod2", "Mod3", "Mod4", "macro1", "macro2", "macro3", "macro4" };

    setupDepthSlider (depthSlider, "Mod",
                      "Mod Depth  :  mod depth of this param, right click/drag&drop to assign mod source",
                      juce::Colour (0xff87ceeb));

    sourceSlider.onValueChange = [this] { updateModDisplay(); };

    // The slot is declared opaque, so paint() must fill its whole area.
    setOpaque (true);
    // This call sets up the colours for the initial source value before any attachment exists.
    updateModDisplay();
}

FxModKnob::~FxModKnob() = default;

void FxModKnob::setupDepthSlider (PopupSlider& slider, const juce::String& name, const juce::String& tooltip,
                                  juce::Colour trackColour)
{
    using juce::Slider;

    addAndMakeVisible (slider);
    slider.setName (name);
    slider.setTooltip (tooltip);
    slider.setLookAndFeel (&modKnob3Look.get());   // tells the slider only when the look changes
    slider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    slider.setSliderStyle (Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (Slider::NoTextBox, true, 20, 20);
    slider.setRotaryParameters (3.2986722f, 9.267698f, false);

    slider.setColour (Slider::backgroundColourId, palette->getColour (2));
    slider.setColour (Slider::rotarySliderOutlineColourId, KsColourMath::towardsWhite (palette->getColour (19), 0.8932298f));
    slider.setColour (Slider::trackColourId, trackColour);
    slider.setColour (Slider::textBoxTextColourId, juce::Colour (0xff999999));
    slider.setColour (Slider::textBoxBackgroundColourId, juce::Colour (0xff303030));
}

void FxModKnob::attachToParameters (juce::AudioProcessorValueTreeState& state, const juce::String& sourceId,
                                    const juce::String& depthId)
{
    // The stored processor is what ScopedFollowUpWrite receives when a cleared source zeroes the
    // depth.
    boundProcessor = &state.processor;

    // The old attachment goes first: while both were listening, the new
    // parameter's initial value would be written into the old parameter.
    depthAttachment.reset();
    depthAttachment = KsParameterBinding::attachSlider (state, depthId, depthSlider);
    sourceAttachment.reset();
    sourceAttachment = KsParameterBinding::attachSlider (state, sourceId, sourceSlider);

    updateModDisplay();
}

void FxModKnob::setKnobColour (juce::Colour colour)
{
    knobColour = colour;
    depthSlider.setColour (juce::Slider::backgroundColourId, colour);
    depthSlider.repaint();
    repaint();
}

void FxModKnob::setOutlineColour (juce::Colour colour)
{
    depthSlider.setColour (juce::Slider::rotarySliderOutlineColourId, colour);
}

void FxModKnob::setAltModColours()
{
    for (int i = 0; i < 4; ++i)
        modColours[(size_t) i + 1] = palette->getColour (37 + i);
}

void FxModKnob::updateModDisplay()
{
    using juce::Slider;

    // A host value outside the label range is clamped, so indexing sourceLabels stays in bounds.
    const int s = juce::jlimit (0, sourceLabels.size() - 1, (int) sourceSlider.getValue());

    depthSlider.setTextValueSuffix ({});
    depthSlider.setTextValueSuffix (sourceLabels[s]);
    depthSlider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);

    juce::Colour sourceColour;

    if (s == 0)
    {
        sourceColour = palette->getColour (42);
        depthSlider.setColour (Slider::trackColourId, sourceColour);
        depthSlider.setColour (Slider::textBoxTextColourId, sourceColour);
        depthSlider.setColour (Slider::textBoxBackgroundColourId, knobColour);
        depthSlider.setMouseCursor (juce::MouseCursor::NormalCursor);

        // A slot without a source has no depth. This write follows from the
        // source change (a user's, the host's or a preset's), so it must not
        // mark the loaded preset as modified by itself.
        const KsParameterBinding::ScopedFollowUpWrite followUp (boundProcessor);
        depthSlider.setValue (0.0, juce::sendNotificationSync);
    }
    else if (s <= 4)
    {
        sourceColour = modColours[(size_t) s];
        depthSlider.setColour (Slider::trackColourId, sourceColour);
        depthSlider.setColour (Slider::textBoxTextColourId, KsColourMath::towardsWhite (sourceColour, 0.7407407f));
        depthSlider.setColour (Slider::textBoxBackgroundColourId, modColours[0]);
    }
    else
    {
        sourceColour = palette->getColour (44);
        depthSlider.setColour (Slider::trackColourId, sourceColour);
        depthSlider.setColour (Slider::textBoxTextColourId, sourceColour);
        depthSlider.setColour (Slider::textBoxBackgroundColourId, modColours[0]);
    }

    // Slot 0 tints the parent knob's text box outline and slot 1 tints its track, so the knob
    // shows both sources.
    if (auto* knob = findParentComponentOfClass<KsModulatableKnob>())
        knob->fxKnob.setColour (slotIndex == 0 ? Slider::textBoxOutlineColourId : Slider::trackColourId,
                                sourceColour);

    depthSlider.repaint();
}

void FxModKnob::showSourceMenu()
{
    const int width = getWidth();
    // The slot's width serves as the item height, and the menu is at least three slots wide.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&depthSlider)
                             .withParentComponent (getTopLevelComponent())
                             .withMinimumWidth (3 * width)
                             .withMaximumNumColumns (8)
                             .withStandardItemHeight (width);

    // The menu outlives this call; the editor, and this slot with it, may be
    // gone by the time a choice arrives.
    buildModSourceMenu().showMenuAsync (options, [safeThis = juce::Component::SafePointer<FxModKnob> (this)] (int result)
    {
        if (auto* slot = safeThis.getComponent())
            slot->handleSourceMenuResult (result);
    });
}

void FxModKnob::handleSourceMenuResult (int itemId)
{
    // A dismissed menu returns 0 and is ignored, as are IDs above numSources.
    if (itemId >= 1 && itemId <= numSources)
        sourceSlider.setValue ((double) (itemId - 1), juce::sendNotificationSync);
}

//==============================================================================
void FxModKnob::paint (juce::Graphics& g)
{
    g.fillAll (knobColour);
}

void FxModKnob::resized()
{
    updateLayout();
    depthSlider.setBounds (localArea);
}

void FxModKnob::updateLayout()
{
    recordLocalArea();
}

//==============================================================================
juce::Colour FxModKnob::dragTint (int dragIndex) const
{
    // Drag indices 0..3 (the units) take palette colours 33..36, and every macro takes colour 44.
    // The chosen colour is lightened for the hover tint.
    const auto base = palette->getColour (dragIndex < 4 ? 33 + dragIndex : 44);
    return KsColourMath::towardsWhite (base, 0.7692308f);
}

bool FxModKnob::isInterestedInDragSource (const SourceDetails& details)
{
    // A disabled slot refuses every drag.
    return isEnabled() && dragNames.contains (details.description.toString());
}

void FxModKnob::itemDragEnter (const SourceDetails& details)
{
    const int k = dragNames.indexOf (details.description.toString());
    // The hover tint stays until itemDragExit or itemDropped restores knobColour.
    if (k >= 0)
        depthSlider.setColour (juce::Slider::backgroundColourId, dragTint (k));
}

void FxModKnob::itemDragExit (const SourceDetails& details)
{
    if (dragNames.contains (details.description.toString()))
        depthSlider.setColour (juce::Slider::backgroundColourId, knobColour);
}

void FxModKnob::itemDropped (const SourceDetails& details)
{
    const int k = dragNames.indexOf (details.description.toString());
    if (k < 0)
        return;

    // Dropping "Mod3", at index 2, sets source value 3.
    sourceSlider.setValue ((double) (k + 1), juce::sendNotificationSync);
    // setValue does not notify when the value is unchanged, so the display is refreshed explicitly
    // when the same source is dropped again.
    updateModDisplay();
    // This clears the hover tint that itemDragEnter set.
    depthSlider.setColour (juce::Slider::backgroundColourId, knobColour);
}

bool FxModKnob::shouldDrawDragImageWhenOver()
{
    // The drag image stays drawn while it is over this slot.
    return true;
}
