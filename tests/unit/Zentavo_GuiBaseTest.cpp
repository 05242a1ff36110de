/*
 * Tests the panel base through a small derived panel that builds its layout the way derived panels
 * are expected to. The panel index starts unset at -1, and each setPanelIndex reaches
 * panelIndexChanged. A resize records the local area before children are placed. setUpKnob applies
 * one fixed rotary knob setup. Every panel holds a reference to one shared GuiPalette, which lasts
 * only as long as some panel or pointer still refers to it. The last test reads the name tables
 * that derived panels use for labels and parameter ids.
 */
#include <gtest/gtest.h>

#include "lookandfeel/KsCLAF_Base.h"
#include "lookandfeel/Zentavo_GuiBase.h"

namespace
{
    // A panel as every derived class builds one: updateLayout first records
    // the local area, resized runs it before placing children.
    struct TestPanel : Zentavo_GuiBase
    {
        // recordLocalArea must come first, because knobArea is derived from localArea. At height
        // 100 the top 25 is trimmed, which leaves (0, 25, 200, 75).
        void updateLayout() override
        {
            recordLocalArea();
            calls.add ("updateLayout");
            knobArea = localArea.withTrimmedTop ((int) ((float) localArea.getHeight() * 0.25f));
        }

        // Layout runs before placement, so children get areas computed for the new size and not
        // the previous one.
        void resized() override
        {
            updateLayout();
            calls.add ("place");
            knob.setBounds (knobArea);
        }

        // Records every index passed in, so the test can check how many notifications arrived.
        void panelIndexChanged (const int& index) override { changes.add (index); }

        juce::Slider knob;
        juce::Rectangle<int> knobArea;
        juce::StringArray calls;
        juce::Array<int> changes;
    };
}

TEST (Zentavo_GuiBase, PanelIndexStartsUnsetAndNotifiesOnChange)
{
    TestPanel panel;
    // -1 means no index has been set yet.
    EXPECT_EQ (panel.getPanelIndex(), -1);

    panel.setPanelIndex (3);
    EXPECT_EQ (panel.getPanelIndex(), 3);
    EXPECT_EQ (panel.changes, juce::Array<int> ({ 3 }));
}

TEST (Zentavo_GuiBase, ResizedRunsTheLayoutFirst)
{
    TestPanel panel;
    // The position within the parent does not matter: the local area starts at 0, 0 in the panel's
    // own coordinates. The one size change gives exactly one layout-then-place pair.
    panel.setBounds (30, 40, 200, 100);
    EXPECT_EQ (panel.calls, juce::StringArray ({ "updateLayout", "place" }));
    EXPECT_EQ (panel.getLocalArea(), juce::Rectangle<int> (0, 0, 200, 100));
    EXPECT_EQ (panel.getLocalAreaF(), juce::Rectangle<float> (0.0f, 0.0f, 200.0f, 100.0f));
    EXPECT_EQ (panel.knob.getBounds(), juce::Rectangle<int> (0, 25, 200, 75));

    panel.calls.clear();
    // A zero size still runs the full layout, which yields an empty local area and an empty knob.
    panel.setSize (0, 0);
    EXPECT_EQ (panel.calls, juce::StringArray ({ "updateLayout", "place" }));
    EXPECT_EQ (panel.getLocalArea(), juce::Rectangle<int>());
    EXPECT_TRUE (panel.knob.getBounds().isEmpty());
}

TEST (Zentavo_GuiBase, SetUpKnobMakesTheStandardRotaryKnob)
{
    KsCLAF_Base look;   // outlives the panel that uses it
    TestPanel panel;
    // The name and tooltip are given separately, and the tooltip is kept exactly as given.
    panel.setUpKnob (panel.knob, &look, "Mix", "Mix  :  dry/wet");

    auto& k = panel.knob;
    EXPECT_EQ (k.getParentComponent(), &panel);
    EXPECT_TRUE (k.isVisible());
    EXPECT_EQ (k.getName(), "Mix");
    EXPECT_EQ (k.getTooltip(), "Mix  :  dry/wet");
    EXPECT_EQ (&k.getLookAndFeel(), &look);
    EXPECT_EQ (k.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (k.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_FALSE (k.isTextBoxEditable());
    EXPECT_EQ (k.getTextBoxWidth(), 20);
    EXPECT_EQ (k.getTextBoxHeight(), 20);

    const auto rotary = k.getRotaryParameters();
    // The knob turns from 1.2π to 2.8π, a span of 1.6π. stopAtEnd is false.
    EXPECT_FLOAT_EQ (rotary.startAngleRadians, 1.2f * juce::MathConstants<float>::pi);
    EXPECT_FLOAT_EQ (rotary.endAngleRadians, 2.8f * juce::MathConstants<float>::pi);
    EXPECT_FALSE (rotary.stopAtEnd);

    // A 0 to 1 range with interval 0 does not snap, so 0.123456 is kept exactly.
    EXPECT_EQ (k.getRange(), juce::Range<double> (0.0, 1.0));
    EXPECT_EQ (k.getInterval(), 0.0);
    k.setValue (0.123456);
    EXPECT_DOUBLE_EQ (k.getValue(), 0.123456);   // continuous

    EXPECT_EQ (k.findColour (juce::Slider::rotarySliderOutlineColourId), juce::Colour (0xff000000));
    EXPECT_EQ (k.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xffdddddd));

    // Through the virtual slot as well, and a second call adds no second child.
    panel.initKnob (k, nullptr, "Pan", {});
    // Still one child after the second set-up, so setting up again neither adds the knob twice nor
    // leaves the old name. Passing nullptr takes the knob off the given look.
    EXPECT_EQ (panel.getNumChildComponents(), 1);
    EXPECT_EQ (k.getName(), "Pan");
    EXPECT_NE (&k.getLookAndFeel(), &look);
}

// Each panel holds one reference to the palette and the probe adds one. The first panel plus the
// probe gives 2, and twenty more panels give 22. Once all panels are gone only the probe is left.
TEST (Zentavo_GuiBase, PanelsShareOnePaletteThatGoesWithTheLast)
{
    auto first = std::make_unique<TestPanel>();
    {
        juce::SharedResourcePointer<GuiPalette> probe;
        EXPECT_EQ (probe.getReferenceCount(), 2);

        std::vector<std::unique_ptr<TestPanel>> more;
        for (int i = 0; i < 20; ++i)
            more.push_back (std::make_unique<TestPanel>());
        EXPECT_EQ (probe.getReferenceCount(), 22);

        more.clear();
        first.reset();
        EXPECT_EQ (probe.getReferenceCount(), 1);
    }

    juce::SharedResourcePointer<GuiPalette> next;
    // The palette was freed with the probe, so a new pointer starts again at a count of 1.
    EXPECT_EQ (next.getReferenceCount(), 1);
}

TEST (Zentavo_GuiBase, NameTablesForDerivedPanels)
{
    struct Reader : Zentavo_GuiBase
    {
        using Zentavo_GuiBase::bandPrefixes;
        using Zentavo_GuiBase::syncNames;
        using Zentavo_GuiBase::unitPrefixes;
    } r;

    // numSyncNames entries, from 16/1 at index 0 down to 1/64 at index 26.
    ASSERT_EQ (r.syncNames.size(), Zentavo_GuiBase::numSyncNames);
    EXPECT_EQ (r.syncNames[0], "16/1");
    EXPECT_EQ (r.syncNames[8], "1/1");
    EXPECT_EQ (r.syncNames[19], "1/8T");
    EXPECT_EQ (r.syncNames[26], "1/64");
    EXPECT_EQ (r.bandPrefixes, juce::StringArray ({ "low_", "mid_", "high_" }));
    ASSERT_EQ (r.unitPrefixes.size(), 8);
    // Units are numbered from 1, so index 7 holds unit8_.
    EXPECT_EQ (r.unitPrefixes[7], "unit8_");
}
