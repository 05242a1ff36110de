/*
 * Tests the editor-side modulatable controls against a small processor. ParamHost's tree holds
 * "knob" and "other", and each has two source parameters (0 to 8 in whole steps) and two depth
 * parameters (-1 to 1), named stem_modsrcN and stem_moddepN. BoundKnob binds a KsModulatableKnob
 * named "Pan" to "knob". Its slot i works on the parameters numbered i + 1. A source choice from
 * the menu or a drop writes the source parameter, and the slot's label and colours follow it. Slot
 * 1's colour is passed on to the main knob's outline and slot 2's to its track. The tests also
 * cover detents, rebinding, unknown IDs, layout, default looks, the lifetimes of the shared looks,
 * and finally a real ZentavoAudioProcessor's edit timer.
 */
#include <gtest/gtest.h>

#include "engine/KsAudioProcBase.h"

#include "core/GuiPalette.h"
#include "core/ZentavoAudioProcessor.h"
#include "lookandfeel/FxKnob.h"
#include "lookandfeel/FxModKnob.h"
#include "lookandfeel/KsBipolarKnobNames.h"
#include "lookandfeel/KsCLAF_FxKnob4.h"
#include "lookandfeel/KsModulatableKnob.h"
#include "lookandfeel/KsModulatableNumbBox.h"
#include "lookandfeel/KsParameterBinding.h"

namespace
{
    // A processor with one modulatable parameter "knob" (0..1, centred) and
    // its four companions, and a second one "other" for rebinding.
    class ParamHost : public KsAudioProcBase
    {
    public:
        // The tree is built with this processor and no undo manager.
        ParamHost() : state (*this, nullptr, "HOST", makeLayout()) {}

        static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
        {
            juce::AudioProcessorValueTreeState::ParameterLayout layout;
            // Each stem gets five parameters: its value, and a source and a depth for each of two
            // slots.
            for (const juce::String stem : { "knob", "other" })
            {
                layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { stem, 1 }, stem,
                                                                         juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
                for (int slot = 1; slot <= 2; ++slot)
                {
                    const auto s = juce::String (slot);
                    layout.add (std::make_unique<juce::AudioParameterFloat> (
                        juce::ParameterID { stem + "_modsrc" + s, 1 }, stem + " src" + s,
                        juce::NormalisableRange<float> (0.0f, 8.0f, 1.0f), 0.0f));
                    layout.add (std::make_unique<juce::AudioParameterFloat> (
                        juce::ParameterID { stem + "_moddep" + s, 1 }, stem + " dep" + s,
                        juce::NormalisableRange<float> (-1.0f, 1.0f), 0.0f));
                }
            }
            return layout;
        }

        // This returns the plain value, not the normalised one.
        float get (const juce::String& id) const { return state.getRawParameterValue (id)->load(); }

        // As a host sets a parameter: through its normalised value.
        void hostSet (const juce::String& id, float plain)
        {
            auto* p = state.getParameter (id);
            // For example, a depth of -0.4 on -1 to 1 is sent as (-0.4 + 1) / 2 = 0.3.
            p->setValueNotifyingHost (p->convertTo0to1 (plain));
        }

        juce::AudioProcessorValueTreeState state;
    };

    juce::Colour paletteColour (int index)
    {
        juce::SharedResourcePointer<GuiPalette> palette;
        return palette->getColour (index);
    }

    struct BoundKnob : ::testing::Test
    {
        ParamHost host;
        KsModulatableKnob knob;

        BoundKnob()
        {
            // The name is set before binding. "Pan" is one of the names that gets the centre
            // detent, and a later test relies on it.
            knob.fxKnob.setName ("Pan");
            knob.attachToParameter (host.state, "knob");
        }

        FxModKnob& slot (int i) { return knob.modKnobs[i]; }
    };
}

//==============================================================================
TEST (FxKnobDetent, BipolarNamesSnapStrictlyInsideTheBand)
{
    FxKnob knob;

    struct Case { const char* name; double in; double out; };
    // Only values strictly inside 0.49 to 0.51 snap to 0.5, and only for names that match exactly.
    // So "Attack " with its trailing space snaps, while "Attack" and "pan" do not.
    for (const auto& c : { Case { "Pan", 0.495, 0.5 }, Case { "Pan", 0.4901, 0.5 }, Case { "Pan", 0.5099, 0.5 },
                           Case { "Pan", 0.49, 0.49 }, Case { "Pan", 0.51, 0.51 }, Case { "Pan", 0.3, 0.3 },
                           Case { "Attack ", 0.495, 0.5 }, Case { "Attack", 0.495, 0.495 },
                           Case { "pan", 0.495, 0.495 }, Case { "Atk", 0.5, 0.5 }, Case { "Atk", 0.495, 0.495 },
                           Case { "----", 0.495, 0.495 } })
    {
        knob.setName (c.name);
        EXPECT_DOUBLE_EQ (knob.snapValue (c.in, juce::Slider::absoluteDrag), c.out) << c.name << " " << c.in;
    }

    // Every entry of the list has the detent.
    juce::SharedResourcePointer<KsBipolarKnobNames> names;
    for (const auto& name : names->getNames())
    {
        knob.setName (name);
        // The detent also applies when not dragging, here at 0.505.
        EXPECT_DOUBLE_EQ (knob.snapValue (0.505, juce::Slider::notDragging), 0.5) << name;
    }
}

TEST (FxModKnobDetent, DepthSnapsToHalfPositiveDepth)
{
    FxModKnob::PopupSlider depth;

    struct Case { double in; double out; };
    // Depth snaps only near +0.5, inside the open band from 0.495 to 0.505. It has no detent at 0
    // or at -0.5.
    for (const auto& c : { Case { 0.497, 0.5 }, Case { 0.5049, 0.5 }, Case { 0.495, 0.495 }, Case { 0.505, 0.505 },
                           Case { 0.0, 0.0 }, Case { -0.003, -0.003 }, Case { -0.497, -0.497 } })
        EXPECT_DOUBLE_EQ (depth.snapValue (c.in, juce::Slider::absoluteDrag), c.out) << c.in;
}

//==============================================================================
TEST (ModSourceMenu, NineEnabledItemsInOrder)
{
    const auto menu = buildModSourceMenu();
    const juce::StringArray texts { "Clear", "Mod Unit 1", "Mod Unit 2", "Mod Unit 3", "Mod Unit 4",
                                    "Macro 1", "Macro 2", "Macro 3", "Macro 4" };

    int n = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        ASSERT_LT (n, texts.size());
        // IDs are the position plus one, so 0 stays free for a dismissed menu.
        EXPECT_EQ (item.itemID, n + 1);
        EXPECT_EQ (item.text, texts[n]);
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isTicked);
        EXPECT_FALSE (item.isSeparator);
        EXPECT_EQ (item.subMenu, nullptr);
        ++n;
    }
    EXPECT_EQ (n, 9);
}

TEST_F (BoundKnob, MenuChoicesSetSourceAndKeepOrClearDepth)
{
    host.hostSet ("knob_moddep1", 0.6f);
    // A host write reaches the slot's depth slider through the binding.
    ASSERT_FLOAT_EQ (slot (0).depthSlider.getValue(), 0.6f);

    // "Macro 3": source 7, label "3", the macro colour on track and label.
    slot (0).handleSourceMenuResult (8);
    // The source stored is the item ID minus one.
    EXPECT_FLOAT_EQ (host.get ("knob_modsrc1"), 7.0f);
    EXPECT_FLOAT_EQ (host.get ("knob_moddep1"), 0.6f);
    EXPECT_EQ (slot (0).depthSlider.getTextValueSuffix(), "3");
    EXPECT_EQ (slot (0).depthSlider.findColour (juce::Slider::trackColourId), juce::Colour (0xffe74236));
    EXPECT_EQ (slot (0).depthSlider.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xffe74236));

    // Dismissing the menu changes nothing.
    slot (0).handleSourceMenuResult (0);
    EXPECT_FLOAT_EQ (host.get ("knob_modsrc1"), 7.0f);

    // "Clear": no source, no label, the "none" colour, and the depth goes to 0
    // in the parameter too.
    slot (0).handleSourceMenuResult (1);
    EXPECT_FLOAT_EQ (host.get ("knob_modsrc1"), 0.0f);
    // The parameter itself is set to 0, not only the slider.
    EXPECT_FLOAT_EQ (host.get ("knob_moddep1"), 0.0f);
    EXPECT_EQ (slot (0).depthSlider.getTextValueSuffix(), "");
    EXPECT_EQ (slot (0).depthSlider.findColour (juce::Slider::trackColourId), paletteColour (42));
    EXPECT_EQ (slot (0).depthSlider.findColour (juce::Slider::textBoxBackgroundColourId), juce::Colour (0xff000000));

    // "Mod Unit 2" with depth 0 leaves the depth at 0.
    slot (0).handleSourceMenuResult (3);
    EXPECT_FLOAT_EQ (host.get ("knob_modsrc1"), 2.0f);
    EXPECT_FLOAT_EQ (host.get ("knob_moddep1"), 0.0f);
    EXPECT_EQ (slot (0).depthSlider.getTextValueSuffix(), "2");
}

TEST_F (BoundKnob, UnitColoursAndTheirAlternatives)
{
    struct Case { int source; juce::uint32 track, label; };
    // Sources 1 to 4 each have a track colour and a label colour, and all four share one label
    // background.
    for (const auto& c : { Case { 1, 0xff00a1e9, 0xff42b9ee }, Case { 2, 0xff00a968, 0xff42bf8f },
                           Case { 3, 0xffb20c87, 0xffc54ba6 }, Case { 4, 0xff7e7222, 0xff9f965b } })
    {
        // The menu ID for a source is the source plus one.
        slot (1).handleSourceMenuResult (c.source + 1);
        EXPECT_EQ (slot (1).depthSlider.findColour (juce::Slider::trackColourId), juce::Colour (c.track)) << c.source;
        EXPECT_EQ (slot (1).depthSlider.findColour (juce::Slider::textBoxTextColourId), juce::Colour (c.label)) << c.source;
        EXPECT_EQ (slot (1).depthSlider.findColour (juce::Slider::textBoxBackgroundColourId), juce::Colour (0xff303030));
    }

    slot (1).setAltModColours();
    // After switching to the alternative colours, item 4 (source 3) takes a different track
    // colour.
    slot (1).handleSourceMenuResult (4);
    EXPECT_EQ (slot (1).depthSlider.findColour (juce::Slider::trackColourId), juce::Colour (0xffe4007f));
}

TEST_F (BoundKnob, HostSourceChangesRefreshTheSlotAsTheMenuDoes)
{
    host.hostSet ("knob_modsrc2", 4.0f);
    host.hostSet ("knob_moddep2", -0.4f);
    EXPECT_EQ (slot (1).depthSlider.getTextValueSuffix(), "4");
    // The main knob's track follows slot 2, here with the same colour source 4 gives a slot's
    // track.
    EXPECT_EQ (knob.fxKnob.findColour (juce::Slider::trackColourId), juce::Colour (0xff7e7222));

    // Going back to no source zeroes the depth parameter as well.
    host.hostSet ("knob_modsrc2", 0.0f);
    EXPECT_FLOAT_EQ (host.get ("knob_moddep2"), 0.0f);
    EXPECT_EQ (slot (1).depthSlider.getTextValueSuffix(), "");
    EXPECT_EQ (knob.fxKnob.findColour (juce::Slider::trackColourId), paletteColour (42));
}

TEST_F (BoundKnob, SlotsPassTheirSourceColourToTheMainKnob)
{
    // Until a source is set both colours are fully transparent.
    KsModulatableKnob fresh;
    // An unbound knob starts with alpha 0 in both colours.
    EXPECT_EQ (fresh.fxKnob.findColour (juce::Slider::textBoxOutlineColourId).getAlpha(), 0);
    EXPECT_EQ (fresh.fxKnob.findColour (juce::Slider::trackColourId).getAlpha(), 0);

    slot (0).handleSourceMenuResult (2);   // unit 1 into slot 1
    EXPECT_EQ (knob.fxKnob.findColour (juce::Slider::textBoxOutlineColourId), juce::Colour (0xff00a1e9));

    slot (1).handleSourceMenuResult (7);   // macro 2 into slot 2
    // Slot 2 colours the main knob's track, while slot 1's outline colour stays.
    EXPECT_EQ (knob.fxKnob.findColour (juce::Slider::trackColourId), paletteColour (44));
    EXPECT_EQ (knob.fxKnob.findColour (juce::Slider::textBoxOutlineColourId), juce::Colour (0xff00a1e9));

    slot (0).handleSourceMenuResult (1);
    // Clearing slot 1 makes the outline fully transparent (alpha 0).
    EXPECT_EQ (knob.fxKnob.findColour (juce::Slider::textBoxOutlineColourId), juce::Colour (0x00909090));
}

TEST_F (BoundKnob, MainKnobMirrorsBothDepths)
{
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE (knob.fxKnob.modDepths[i].refersToSameSourceAs (slot (i).depthSlider.getValueObject()));

    host.hostSet ("knob_moddep2", 0.25f);
    EXPECT_DOUBLE_EQ ((double) knob.fxKnob.modDepths[1].getValue(), (double) slot (1).depthSlider.getValue());
    EXPECT_NEAR ((double) knob.fxKnob.modDepths[1].getValue(), 0.25, 1e-6);
}

TEST_F (BoundKnob, DropsPickSourcesByExactName)
{
    auto& s = slot (0);
    juce::Component dragSource;
    const auto details = [&] (const char* description)
    {
        // The drag description is the string being matched. The source component is a plain empty
        // one.
        return juce::DragAndDropTarget::SourceDetails (juce::var (description), &dragSource, {});
    };

    // The match is exact and case-sensitive: "Mod" is capitalised, "macro" is lower case, and
    // other names are refused.
    EXPECT_TRUE (s.isInterestedInDragSource (details ("Mod3")));
    EXPECT_TRUE (s.isInterestedInDragSource (details ("macro4")));
    EXPECT_FALSE (s.isInterestedInDragSource (details ("mod3")));
    EXPECT_FALSE (s.isInterestedInDragSource (details ("Macro1")));
    EXPECT_FALSE (s.isInterestedInDragSource (details ("ORDR")));

    // A drag over the slot tints it from the unit's palette colour, even with
    // the alternative unit colours.
    s.setAltModColours();
    s.itemDragEnter (details ("Mod3"));
    EXPECT_EQ (s.depthSlider.findColour (juce::Slider::backgroundColourId), juce::Colour (0xffc344a2));
    s.itemDragExit (details ("Mod3"));
    // Leaving the drag restores the black background.
    EXPECT_EQ (s.depthSlider.findColour (juce::Slider::backgroundColourId), juce::Colour (0xff000000));
    s.itemDragEnter (details ("macro1"));
    EXPECT_EQ (s.depthSlider.findColour (juce::Slider::backgroundColourId), juce::Colour (0xffec6d64));

    // Dropping Mod3 sets source 3, applies the alternative track colour and clears the drag tint.
    s.itemDropped (details ("Mod3"));
    EXPECT_FLOAT_EQ (host.get ("knob_modsrc1"), 3.0f);
    EXPECT_EQ (s.depthSlider.getTextValueSuffix(), "3");
    EXPECT_EQ (s.depthSlider.findColour (juce::Slider::trackColourId), juce::Colour (0xffe4007f));
    EXPECT_EQ (s.depthSlider.findColour (juce::Slider::backgroundColourId), juce::Colour (0xff000000));

    s.itemDropped (details ("macro2"));
    // Macro 2 is source 6, because the macros occupy 5 to 8.
    EXPECT_FLOAT_EQ (host.get ("knob_modsrc1"), 6.0f);

    // A disabled slot takes no drops.
    knob.setEnabled (false);
    EXPECT_FALSE (s.isInterestedInDragSource (details ("Mod1")));
}

//==============================================================================
TEST_F (BoundKnob, MainKnobFollowsAutomationAndWritesWhenMoved)
{
    EXPECT_EQ (knob.fxKnob.getName(), "Pan");
    // The knob takes the layout's default value of 0.5.
    EXPECT_DOUBLE_EQ (knob.fxKnob.getValue(), 0.5);

    host.hostSet ("knob", 0.8f);
    EXPECT_NEAR (knob.fxKnob.getValue(), 0.8, 1e-6);

    // A synchronous change from the knob writes the parameter at once.
    knob.fxKnob.setValue (0.25, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (host.get ("knob"), 0.25f);

    // A drag near the centre lands on it.
    knob.fxKnob.setValue (knob.fxKnob.snapValue (0.497, juce::Slider::absoluteDrag), juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (host.get ("knob"), 0.5f);

    // The slots take their parameters' ranges.
    EXPECT_DOUBLE_EQ (slot (0).depthSlider.getMinimum(), -1.0);
    EXPECT_DOUBLE_EQ (slot (0).depthSlider.getMaximum(), 1.0);
    EXPECT_DOUBLE_EQ (slot (1).sourceSlider.getMaximum(), 8.0);
}

TEST (UnboundKnob, MissingIdsBindNothingAndAssertNothing)
{
    ParamHost host;
    KsModulatableKnob knob;
    knob.fxKnob.setName ("Grain");
    knob.fxKnob.setRange (0.0, 10.0);
    knob.fxKnob.setValue (3.0);
    // No parameter is named "grain_len", so nothing binds.
    knob.attachToParameter (host.state, "grain_len");

    // The range set earlier is replaced by 0 to 1 with no step.
    EXPECT_DOUBLE_EQ (knob.fxKnob.getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ (knob.fxKnob.getMaximum(), 1.0);
    EXPECT_DOUBLE_EQ (knob.fxKnob.getInterval(), 0.0);

    knob.fxKnob.setValue (0.7, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (knob.fxKnob.getValue(), 0.7);
    // Moving the unbound knob writes no parameter.
    EXPECT_FLOAT_EQ (host.get ("knob"), 0.5f);
    EXPECT_FLOAT_EQ (host.get ("other"), 0.5f);

    // An unbound source holds 0 or 1 only: a larger choice is clamped.
    auto& s = knob.modKnobs[0];
    // An unbound source only reaches 1, so item 8, which asks for source 7, is clamped to 1.
    EXPECT_DOUBLE_EQ (s.sourceSlider.getMaximum(), 1.0);
    s.handleSourceMenuResult (8);
    EXPECT_DOUBLE_EQ (s.sourceSlider.getValue(), 1.0);
    EXPECT_EQ (s.depthSlider.getTextValueSuffix(), "1");
    s.handleSourceMenuResult (1);
    EXPECT_DOUBLE_EQ (s.sourceSlider.getValue(), 0.0);
}

TEST (ParameterBinding, ButtonWithMissingIdKeepsItsState)
{
    ParamHost host;
    juce::ToggleButton button;
    button.setToggleState (true, juce::dontSendNotification);

    // An unknown ID returns null and leaves the button's state alone.
    EXPECT_EQ (KsParameterBinding::attachButton (host.state, "no_such_id", button), nullptr);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_NE (KsParameterBinding::attachButton (host.state, "knob", button), nullptr);
}

TEST_F (BoundKnob, RebindingMovesEverythingAndLeavesTheOldParameters)
{
    // Both parameter sets get distinct values, so any leak between them after rebinding would
    // show.
    host.hostSet ("other", 0.9f);
    host.hostSet ("other_modsrc1", 2.0f);
    host.hostSet ("other_moddep1", 0.3f);
    host.hostSet ("knob_modsrc1", 5.0f);
    host.hostSet ("knob_moddep1", -0.7f);

    knob.attachToParameter (host.state, "other");

    // The new values arrive without being written into the old parameters.
    EXPECT_NEAR (knob.fxKnob.getValue(), 0.9, 1e-6);
    EXPECT_FLOAT_EQ (host.get ("knob"), 0.5f);
    EXPECT_FLOAT_EQ (host.get ("knob_modsrc1"), 5.0f);
    EXPECT_FLOAT_EQ (host.get ("knob_moddep1"), -0.7f);
    // Slot 1 now shows other's source 2, not knob's 5.
    EXPECT_EQ (slot (0).depthSlider.getTextValueSuffix(), "2");

    knob.fxKnob.setValue (0.1, juce::sendNotificationSync);
    // After the rebind, writes reach only the new parameter.
    EXPECT_FLOAT_EQ (host.get ("other"), 0.1f);
    EXPECT_FLOAT_EQ (host.get ("knob"), 0.5f);
}

//==============================================================================
TEST (ModulatableKnobLayout, KnobAreaByLayoutMode)
{
    KsModulatableKnob knob;

    knob.setBounds (0, 0, 100, 80);
    // The knob area may be larger than the component: 100 by 80 gives 100 by 113 in the default
    // mode, and 50 by 100 gives 90 by 100 in horizontal mode.
    EXPECT_EQ (knob.fxKnob.getBounds(), juce::Rectangle<int> (0, 0, 100, 113));

    knob.layoutMode = KsModulatableKnob::horizontalLayout;
    knob.setBounds (0, 0, 50, 100);
    EXPECT_EQ (knob.fxKnob.getBounds(), juce::Rectangle<int> (0, 0, 90, 100));

    // The slots are never given a size.
    EXPECT_TRUE (knob.modKnobs[0].getBounds().isEmpty());
    EXPECT_TRUE (knob.modKnobs[1].getBounds().isEmpty());
    EXPECT_TRUE (knob.isOpaque());
}

TEST (ModulatableKnobSetup, StartsUnboundWithItsColours)
{
    KsModulatableKnob knob;
    auto& k = knob.fxKnob;

    // The unbound name "----" has no centre detent.
    EXPECT_EQ (k.getName(), "----");
    EXPECT_EQ (k.getTooltip(), "FX Knob  :  ");
    EXPECT_EQ (k.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (k.findColour (juce::Slider::thumbColourId), juce::Colour (0xffd5d5c3));
    EXPECT_EQ (k.findColour (juce::Slider::backgroundColourId), juce::Colour (0xff979790));
    EXPECT_EQ (k.findColour (juce::Slider::rotarySliderOutlineColourId), juce::Colour (0xffa5a59f));
    EXPECT_EQ (k.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xff050604));
    EXPECT_EQ (knob.modKnobs[0].slotIndex, 0);
    EXPECT_EQ (knob.modKnobs[1].slotIndex, 1);

    auto& depth = knob.modKnobs[0].depthSlider;
    EXPECT_EQ (depth.getName(), "Mod");
    EXPECT_EQ (depth.getTooltip(), "Mod Depth  :  mod depth of this param, right click/drag&drop to assign mod source");
    EXPECT_EQ (depth.findColour (juce::Slider::rotarySliderOutlineColourId), juce::Colour (0xffa2a29b));
    EXPECT_EQ (depth.findColour (juce::Slider::backgroundColourId), juce::Colour (0xff1b1918));
    // The start angle is 1.05π (3.29867) and the end angle is 2.95π (9.26770), a sweep of 1.9π.
    EXPECT_FLOAT_EQ (depth.getRotaryParameters().startAngleRadians, 3.2986722f);
    EXPECT_FLOAT_EQ (depth.getRotaryParameters().endAngleRadians, 9.267698f);

    knob.setKnobColour (juce::Colour (0xff112233));
    // One call recolours the main knob and the slots' depth sliders.
    EXPECT_EQ (k.findColour (juce::Slider::backgroundColourId), juce::Colour (0xff112233));
    EXPECT_EQ (depth.findColour (juce::Slider::backgroundColourId), juce::Colour (0xff112233));
}

TEST (ModulatableKnobSetup, EnablementReachesBothSlots)
{
    KsModulatableKnob knob;

    knob.setEnabled (false);
    EXPECT_FALSE (knob.modKnobs[0].isEnabled());
    EXPECT_FALSE (knob.modKnobs[1].isEnabled());

    knob.setEnabled (true);
    EXPECT_TRUE (knob.modKnobs[0].isEnabled());
    EXPECT_TRUE (knob.modKnobs[1].isEnabled());
}

TEST (ModulatableKnobSetup, SharedLooksLiveWithTheirLastHolder)
{
    juce::SharedResourcePointer<KsBipolarKnobNames> names;
    // The count is measured relative to this start, so holders left by other tests do not matter.
    const int before = names.getReferenceCount();
    {
        KsModulatableKnob a, b;
        juce::SharedResourcePointer<KsCLAF_FxKnob4> fxLook;
        juce::SharedResourcePointer<KsCLAF_ModKnob3> modLook;

        // Each main knob holds the shared main-knob look.
        EXPECT_EQ (fxLook.getReferenceCount(), 3);    // two knobs and this holder
        EXPECT_EQ (modLook.getReferenceCount(), 5);   // four slots and this holder
        // Each main knob and the shared main-knob look hold the name list.
        EXPECT_EQ (names.getReferenceCount(), before + 3);
    }
    // The name list is released once the knobs and the looks are gone.
    EXPECT_EQ (names.getReferenceCount(), before);
}

//==============================================================================
TEST (ModulatableNumbBox, LayoutPlacesSliderAndTwoSlotSquares)
{
    KsModulatableNumbBox box ("Grain Len");

    struct Case
    {
        int w, h;
        juce::Rectangle<int> slider, slot1, slot2;
    };
    // In the 100 by 40 case the first square starts at y = -8, above the box. At width 0 both
    // squares are empty.
    for (const auto& c : { Case { 60, 90, { 0, 6, 15, 78 }, { 17, 3, 41, 41 }, { 17, 45, 41, 41 } },
                           Case { 80, 60, { 2, 4, 46, 52 }, { 51, 2, 28, 28 }, { 51, 30, 28, 28 } },
                           Case { 100, 40, { 3, 2, 64, 36 }, { 71, -8, 28, 28 }, { 71, 20, 28, 28 } },
                           Case { 50, 100, { 0, 7, 0, 86 }, { 2, 3, 46, 46 }, { 2, 50, 46, 46 } },
                           Case { 0, 50, { 0, 3, 0, 44 }, {}, {} } })
    {
        box.setBounds (0, 0, c.w, c.h);
        EXPECT_EQ (box.numbSlider.getBounds(), c.slider) << c.w << "x" << c.h;
        EXPECT_EQ (box.modKnobs[0].getBounds(), c.slot1) << c.w << "x" << c.h;
        EXPECT_EQ (box.modKnobs[1].getBounds(), c.slot2) << c.w << "x" << c.h;
    }
}

TEST (ModulatableNumbBox, SetUpBindsAndRecoloursOnlyItself)
{
    ParamHost host;
    KsModulatableNumbBox box ("Pitch Rnd");

    EXPECT_EQ (box.numbSlider.getName(), "Pitch Rnd");
    EXPECT_EQ (box.numbSlider.findColour (juce::Slider::backgroundColourId), juce::Colour (0xff1b1918));
    EXPECT_EQ (box.numbSlider.findColour (juce::Slider::textBoxOutlineColourId), juce::Colour (0xff282625));
    EXPECT_EQ (box.numbSlider.findColour (juce::TooltipWindow::backgroundColourId), juce::Colour (0x50ffffff));
    EXPECT_EQ (box.modKnobs[1].depthSlider.findColour (juce::Slider::backgroundColourId), juce::Colour (0xff78736f));
    EXPECT_EQ (box.modKnobs[1].slotIndex, 0);

    // Binding here works as it does for the knob: host changes reach the box's slider.
    box.attachToParameter (host.state, "knob");
    host.hostSet ("knob", 0.3f);
    EXPECT_NEAR (box.numbSlider.getValue(), 0.3, 1e-6);

    const auto outline = box.numbSlider.findColour (juce::Slider::textBoxOutlineColourId);
    // This writes knob_modsrc2, yet the box keeps its outline and default track colour. The box,
    // unlike the knob, takes on no source colour.
    box.modKnobs[1].handleSourceMenuResult (3);
    EXPECT_FLOAT_EQ (host.get ("knob_modsrc2"), 2.0f);
    EXPECT_EQ (box.numbSlider.findColour (juce::Slider::textBoxOutlineColourId), outline);
    EXPECT_EQ (box.numbSlider.findColour (juce::Slider::trackColourId),
               juce::Slider().findColour (juce::Slider::trackColourId));

    // The GRAIN page's IDs are not parameters.
    box.attachToParameter (host.state, "grain_pitchrnd");
    EXPECT_DOUBLE_EQ (box.numbSlider.getMaximum(), 1.0);
}

//==============================================================================
// The preset-modified marker: a cleared source zeroes its depth parameter, but
// that follow-up write must not count as an edit of the loaded preset.
TEST (ModulatableKnobInProcessor, ClearingADepthOnAttachDoesNotMarkThePreset)
{
    ZentavoAudioProcessor processor;
    auto& state = processor.getValueTreeState();
    // This is the pan depth of the processor's real first slot.
    auto* depth = state.getParameter ("amp_pan_moddep1");
    ASSERT_NE (depth, nullptr);

    // As a loaded preset may hold it: no source but a depth.
    depth->setValueNotifyingHost (depth->convertTo0to1 (0.6f));
    // Timer 2 is stopped here, so what follows shows only what binding and the source choice do.
    processor.stopTimer (2);

    {
        KsModulatableKnob knob;
        knob.fxKnob.setName ("Pan");
        knob.attachToParameter (state, "amp_pan");

        // With no source set, binding clears the depth.
        EXPECT_FLOAT_EQ (state.getRawParameterValue ("amp_pan_moddep1")->load(), 0.0f);
        // The write that clears the depth does not start the timer.
        EXPECT_FALSE (processor.isTimerRunning (2));
        // The flag is not left set after the write.
        EXPECT_FALSE (processor.applyingState.load());

        // A source the user picks is an edit.
        knob.modKnobs[0].handleSourceMenuResult (2);
        EXPECT_FLOAT_EQ (state.getRawParameterValue ("amp_pan_modsrc1")->load(), 1.0f);
        // A source the user chooses starts the timer.
        EXPECT_TRUE (processor.isTimerRunning (2));
    }
    // The timer is stopped once the knob is gone.
    processor.stopTimer (2);
}
