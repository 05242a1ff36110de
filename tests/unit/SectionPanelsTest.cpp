/*
 * Tests for the amp/pan, ducker and three-band EQ editor panels: exact child bounds at fixed
 * sizes, no negative rectangle at degenerate sizes, texts and colours, and two-way binding between
 * knobs or buttons and the processor's parameters. PanelFixture builds a real
 * ZentavoAudioProcessor and uses its AudioProcessorValueTreeState, so the panels bind to the same
 * parameters the processor holds. hostSet changes a parameter the way a host would, get reads back
 * its plain value, and binding tests call attachParameters before moving values in either
 * direction.
 */
#include <gtest/gtest.h>

#include "unit/LookTestSupport.h"

#include "core/GuiPalette.h"
#include "core/ZentavoAudioProcessor.h"
#include "editor/Ks3BandEQ_Panel.h"
#include "editor/KsDucker_Panel.h"
#include "editor/Zentavo_AmpPanPanel.h"
#include "lookandfeel/KsDefaultLookHolder.h"

#include <vector>

using Rect = juce::Rectangle<int>;

namespace
{
    struct PanelFixture : ::testing::Test
    {
        KsDefaultLookHolder defaultLook;
        ZentavoAudioProcessor processor;
        // Initialised from processor, so processor must stay declared above this member; members
        // are built in declaration order.
        juce::AudioProcessorValueTreeState& state = processor.getValueTreeState();

        // Reads the parameter's plain value through its atomic, for example 0 or 1 for an on/off
        // switch.
        float get (const juce::String& id) { return state.getRawParameterValue (id)->load(); }

        // Converts a plain value into the parameter's 0..1 range and sets it with host
        // notification, so attached controls see the change like an automation move.
        void hostSet (const juce::String& id, float plain)
        {
            auto* p = state.getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (plain));
        }

        static juce::Colour entry (int i)
        {
            juce::SharedResourcePointer<GuiPalette> palette;
            return palette->getColour (i);
        }
    };

    // Reports the index of each rectangle that has a negative width or height, with where naming
    // the size being tried.
    void expectNoNegative (const std::vector<Rect>& rects, const juce::String& where)
    {
        for (size_t i = 0; i < rects.size(); ++i)
        {
            EXPECT_GE (rects[i].getWidth(), 0) << where << " rect " << i;
            EXPECT_GE (rects[i].getHeight(), 0) << where << " rect " << i;
        }
    }

    // Walks the whole child tree, so nested parts such as modulation knobs are checked too.
    void expectNoNegativeChildren (juce::Component& c, const juce::String& where)
    {
        for (auto* child : c.getChildren())
        {
            EXPECT_GE (child->getWidth(), 0) << where;
            EXPECT_GE (child->getHeight(), 0) << where;
            expectNoNegativeChildren (*child, where);
        }
    }

    // Returns an empty rectangle when the list holds fewer than i + 1 entries, so the check still
    // runs when a degenerate size leaves some areas unstored.
    Rect entryOf (const juce::RectangleList<int>& list, int i)
    {
        return i < list.getNumRectangles() ? list.getRectangle (i) : Rect();
    }

    // Zero, tiny, odd, very thin in either direction, and very large, to push the layout maths
    // past its normal range.
    const std::vector<std::pair<int, int>> extremeSizes {
        { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 1 }, { 1, 3 }, { 7, 5 }, { 4000, 3 }, { 3, 4000 }, { 5000, 5000 }
    };
}

//==============================================================================
using AmpPanPanelTest = PanelFixture;

TEST_F (AmpPanPanelTest, LayoutAtItsMainPanelSize)
{
    Zentavo_AmpPanPanel panel;
    panel.setSize (87, 275);

    // 10 + 67 + 10 = 87, so the title keeps a 10-pixel margin on each side.
    EXPECT_EQ (panel.title.getBounds(), Rect (10, 7, 67, 28));
    // The first knob ends at 151 and the second starts at 160, a 9-pixel gap; the second ends at
    // 257, leaving 18 pixels below.
    EXPECT_EQ (panel.knobs[0].getBounds(), Rect (10, 54, 67, 97));
    EXPECT_EQ (panel.knobs[1].getBounds(), Rect (10, 160, 67, 97));
    EXPECT_EQ (panel.knobs[0].fxKnob.getTooltip(), "Vol: Sets the amp level");
    EXPECT_EQ (panel.knobs[1].fxKnob.getTooltip(), "Pan: Controls the pan position");
    EXPECT_EQ (panel.knobs[0].fxKnob.getName(), "AmpVol");
    EXPECT_EQ (panel.knobs[1].fxKnob.getName(), "Pan");
    EXPECT_EQ (panel.title.getText(), "AMP");
    EXPECT_EQ (panel.title.findColour (juce::Label::textColourId), juce::Colour (0xff686862));
}

TEST_F (AmpPanPanelTest, TooFlatGivesBothKnobsNoBoundsAndNothingNegative)
{
    Zentavo_AmpPanPanel panel;

    // Heights 0 and 1 leave no room for either knob, so both get empty bounds instead of a
    // shrunken or negative size.
    for (int h : { 0, 1 })
    {
        panel.setSize (87, h);
        EXPECT_TRUE (panel.knobs[0].getBounds().isEmpty());
        EXPECT_TRUE (panel.knobs[1].getBounds().isEmpty());
    }

    for (auto [w, h] : extremeSizes)
    {
        panel.setSize (w, h);
        expectNoNegative ({ panel.titleArea, entryOf (panel.knobAreas, 0), entryOf (panel.knobAreas, 1) },
                          juce::String (w) + "x" + juce::String (h));
        expectNoNegativeChildren (panel, "amp");
    }
}

TEST_F (AmpPanPanelTest, PaintsItsBackgroundAndDarkerEdges)
{
    Zentavo_AmpPanPanel panel;
    panel.setSize (87, 275);
    const auto image = LookTest::paint (panel);

    // A pixel inside the panel matches the fill, while both side edges at the same height are
    // darker, compared with a wider tolerance of 40.
    EXPECT_TRUE (LookTest::near (image.getPixelAt (5, 270), juce::Colour (0xffc7c7bb)));
    EXPECT_TRUE (LookTest::near (image.getPixelAt (0, 270), juce::Colour (0xff93938a), 40));
    EXPECT_TRUE (LookTest::near (image.getPixelAt (86, 270), juce::Colour (0xff93938a), 40));
}

//==============================================================================
// Every knob of the three sections, both directions, with its slots.
TEST_F (PanelFixture, KnobsFollowTheirParametersBothWays)
{
    Zentavo_AmpPanPanel amp;
    KsDucker_Panel ducker;
    Ks3BandEQ_Panel eq;
    // All three panels attach to one state, so a wrong parameter ID would show up as the wrong
    // knob moving.
    amp.attachParameters (state);
    ducker.attachParameters (state);
    eq.attachParameters (state);

    const std::vector<std::pair<KsModulatableKnob*, juce::String>> knobs {
        { &amp.knobs[0], "amp_vol" }, { &amp.knobs[1], "amp_pan" },
        { &ducker.knobs[0], "ducker_sens" }, { &ducker.knobs[1], "ducker_atk" }, { &ducker.knobs[2], "ducker_rel" },
        { &eq.gainKnobs[0], "eq_low_gain" }, { &eq.gainKnobs[1], "eq_mid_gain" }, { &eq.gainKnobs[2], "eq_high_gain" },
        { &eq.freqKnobs[0], "eq_low_freq" }, { &eq.freqKnobs[1], "eq_mid_freq" }, { &eq.freqKnobs[2], "eq_high_freq" },
    };

    for (auto& [knob, id] : knobs)
    {
        SCOPED_TRACE (id.toStdString());
        auto* p = state.getParameter (id);
        ASSERT_NE (p, nullptr);

        // Host to knob: the parameter goes to 25 % of its range and the knob must show that same
        // plain value.
        hostSet (id, p->convertFrom0to1 (0.25f));
        EXPECT_NEAR (knob->fxKnob.getValue(), p->convertFrom0to1 (0.25f), 1.0e-4);

        // Knob to host: a synchronous notification updates the parameter before the next line
        // reads it.
        knob->fxKnob.setValue (p->convertFrom0to1 (0.75f), juce::sendNotificationSync);
        EXPECT_NEAR (p->getValue(), 0.75f, 1.0e-3);

        // A knob's modulation slot n is bound to the parameter ending in _moddep followed by n +
        // 1, so _moddep2 drives modKnobs[1], here to -0.5.
        hostSet (id + "_moddep2", -0.5f);
        EXPECT_NEAR (knob->modKnobs[1].depthSlider.getValue(), -0.5, 1.0e-4);
    }
}

//==============================================================================
using DuckerPanelTest = PanelFixture;

TEST_F (DuckerPanelTest, LayoutAtItsMainPanelSize)
{
    KsDucker_Panel panel;
    panel.setSize (113, 275);

    // The power button sits left of the title at 8..29, and the side-chain button beside the
    // middle row.
    EXPECT_EQ (panel.title.getBounds(), Rect (31, 5, 74, 25));
    EXPECT_EQ (panel.powerButton.getBounds(), Rect (8, 7, 21, 21));
    EXPECT_EQ (panel.scButton.getBounds(), Rect (83, 36, 25, 25));
    // Knobs step down by 78 pixels (73 high plus a 5 gap) and alternate between x 8 and x 40; the
    // last ends at 265, 10 pixels above the bottom.
    EXPECT_EQ (panel.knobs[0].getBounds(), Rect (8, 36, 65, 73));
    EXPECT_EQ (panel.knobs[1].getBounds(), Rect (40, 114, 65, 73));
    EXPECT_EQ (panel.knobs[2].getBounds(), Rect (8, 192, 65, 73));
}

TEST_F (DuckerPanelTest, ExtremeSizesGiveNothingNegative)
{
    KsDucker_Panel panel;

    for (auto [w, h] : extremeSizes)
    {
        panel.setSize (w, h);
        const auto where = juce::String (w) + "x" + juce::String (h);
        expectNoNegative ({ panel.titleArea, panel.powerArea, panel.scArea, entryOf (panel.knobAreas, 0),
                            entryOf (panel.knobAreas, 1), entryOf (panel.knobAreas, 2) }, where);
        expectNoNegativeChildren (panel, where);
    }
}

TEST_F (DuckerPanelTest, PowerEnablesTheKnobsOnClickAndOnHostChange)
{
    // Set before the panel exists, so the knobs must pick up the off state when attachParameters
    // runs.
    hostSet ("ducker_onoff", 0.0f);
    KsDucker_Panel panel;
    panel.attachParameters (state);

    for (auto& knob : panel.knobs)
    {
        EXPECT_FALSE (knob.isEnabled());
        // The first modulation slot is disabled along with its knob.
        EXPECT_FALSE (knob.modKnobs[0].isEnabled());
    }

    hostSet ("ducker_onoff", 1.0f);
    // A host change moves the power button and re-enables every knob.
    EXPECT_TRUE (panel.powerButton.getToggleState());
    for (auto& knob : panel.knobs)
        EXPECT_TRUE (knob.isEnabled());

    // What a click does to a toggling button: flip the state, then notify.
    panel.powerButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (get ("ducker_onoff"), 0.0f);
    for (auto& knob : panel.knobs)
        EXPECT_FALSE (knob.isEnabled());
    // Side-chain stays enabled while the ducker is off, and the next lines show it still writes
    // its parameter.
    EXPECT_TRUE (panel.scButton.isEnabled());

    panel.scButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (get ("ducker_sc"), 1.0f);
}

TEST_F (DuckerPanelTest, OpensEnabledWhenTheDuckerIsOn)
{
    // On before construction, so attachParameters must enable the knobs without any later change.
    hostSet ("ducker_onoff", 1.0f);
    KsDucker_Panel panel;
    panel.attachParameters (state);

    for (auto& knob : panel.knobs)
        EXPECT_TRUE (knob.isEnabled());
}

TEST_F (DuckerPanelTest, NamesTooltipsAndColours)
{
    KsDucker_Panel panel;

    const char* names[] = { "Sens", "Atk", "Rel" };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (panel.knobs[i].fxKnob.getName(), names[i]);

    EXPECT_EQ (panel.knobs[1].fxKnob.getTooltip(),
               "Atk: Sets the time it takes the ducking signal level to reach target level");
    EXPECT_EQ (panel.scButton.getTooltip(), "Side-Chain: The durcker reacts to the side-chain signal");
    EXPECT_EQ (panel.powerButton.getTooltip(), "Power Button: Ducker on/off");
    // Power button and title colours are fixed values, checked by exact match.
    EXPECT_EQ (panel.powerButton.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xff808079));
    EXPECT_EQ (panel.powerButton.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff73736c));
    EXPECT_EQ (panel.title.findColour (juce::Label::textColourId), juce::Colour (0xff686862));
}

//==============================================================================
using EqPanelTest = PanelFixture;

TEST_F (EqPanelTest, LayoutAtItsMainPanelSize)
{
    Ks3BandEQ_Panel panel;
    panel.setSize (199, 275);

    // The power button at 29..57 sits just left of the title, which starts at 64.
    EXPECT_EQ (panel.title.getBounds(), Rect (64, 8, 71, 32));
    EXPECT_EQ (panel.powerButton.getBounds(), Rect (29, 10, 28, 28));
    EXPECT_EQ (panel.labelRow, Rect (1, 46, 197, 29));

    // Columns step 62 pixels across the 199-pixel panel, each 57 wide with a 5-pixel gap.
    const int xs[] = { 9, 71, 133 };
    // Label bounds are the float label areas rounded: 9 + 8.5 = 17.5 gives 18, 79.5 gives 80 and
    // 141.5 gives 142.
    const int labelXs[] = { 18, 80, 142 };
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (panel.gainKnobs[i].getBounds(), Rect (xs[i], 95, 57, 62));
        EXPECT_EQ (panel.freqKnobs[i].getBounds(), Rect (xs[i], 176, 57, 62));
        EXPECT_EQ (panel.bandLabelAreas[i], juce::Rectangle<float> ((float) xs[i] + 8.5f, 46.0f, 39.0f, 29.0f));
        EXPECT_EQ (panel.bandLabels[i].getBounds(), Rect (labelXs[i], 46, 39, 29));
        // Each column background runs from 85 to 253, behind both the gain knob (95..157) and the
        // frequency knob (176..238).
        EXPECT_EQ (panel.columnBackgrounds.getRectangle (i), Rect (xs[i], 85, 57, 168));
    }
}

TEST_F (EqPanelTest, KnobsWiderThanTheirAreaStartLeftOfIt)
{
    Ks3BandEQ_Panel panel;
    panel.setSize (330, 420);

    // At this size the gain knob is wider than its area, so it starts 2 pixels left of the area
    // instead of being clipped to it.
    EXPECT_EQ (panel.knobArea.getX(), 16);
    EXPECT_EQ (panel.gainKnobs[0].getX(), 14);
}

TEST_F (EqPanelTest, ExtremeSizesGiveNothingNegative)
{
    Ks3BandEQ_Panel panel;

    for (auto [w, h] : extremeSizes)
    {
        panel.setSize (w, h);
        const auto where = juce::String (w) + "x" + juce::String (h);
        // Every stored layout area, plus all three per-band areas and column backgrounds, is
        // checked at each size.
        std::vector<Rect> rects { panel.titleArea, panel.labelRow, panel.knobArea, panel.powerArea };
        for (int i = 0; i < 3; ++i)
        {
            rects.push_back (panel.gainAreas[i]);
            rects.push_back (panel.freqAreas[i]);
            rects.push_back (entryOf (panel.columnBackgrounds, i));
        }
        expectNoNegative (rects, where);
        expectNoNegativeChildren (panel, where);
    }
}

TEST_F (EqPanelTest, PowerEnablesTheSixKnobsOnClickAndOnHostChange)
{
    hostSet ("eq_onoff", 0.0f);
    Ks3BandEQ_Panel panel;
    panel.attachParameters (state);

    // Checks all six knobs, gain and frequency for each band, against one enabled state.
    const auto expectAll = [&panel] (bool enabled)
    {
        for (int b = 0; b < 3; ++b)
        {
            EXPECT_EQ (panel.gainKnobs[b].isEnabled(), enabled);
            EXPECT_EQ (panel.freqKnobs[b].isEnabled(), enabled);
        }
    };

    expectAll (false);
    hostSet ("eq_onoff", 1.0f);
    expectAll (true);

    // Switching power off from the button must both disable the knobs and write 0 to the
    // parameter.
    panel.powerButton.setToggleState (false, juce::sendNotificationSync);
    expectAll (false);
    EXPECT_EQ (get ("eq_onoff"), 0.0f);
}

TEST_F (EqPanelTest, LabelsTooltipsAndPaint)
{
    Ks3BandEQ_Panel panel;
    panel.setSize (199, 275);

    EXPECT_EQ (panel.bandLabels[0].getText(), "low");
    EXPECT_EQ (panel.bandLabels[2].getText(), "high");
    EXPECT_EQ (panel.gainKnobs[1].fxKnob.getTooltip(), "Mid Gain : Sets the gain for mid band");
    EXPECT_EQ (panel.freqKnobs[2].fxKnob.getTooltip(), "High Freq : Adjusts the cutoff frequency for high band");
    EXPECT_EQ (panel.powerButton.getTooltip(), "3Band EQ on/off");
    // Colours are fixed values, compared exactly rather than with a tolerance.
    EXPECT_EQ (panel.freqKnobs[0].fxKnob.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xff373736));
    EXPECT_EQ (panel.bandLabels[0].findColour (juce::Label::textColourId), juce::Colour (0xff797972));

    const auto image = LookTest::paint (panel);
    // Column background between the two knobs of the first band, and the
    // panel's own fill between columns.
    EXPECT_TRUE (LookTest::near (image.getPixelAt (12, 250), juce::Colour (0xffc7c7bb)));
    EXPECT_TRUE (LookTest::near (image.getPixelAt (68, 250), juce::Colour (0xffdbdbce)));
}
