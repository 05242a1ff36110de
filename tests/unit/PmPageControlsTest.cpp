/*
 * Tests for the PM page controls: the vol and pan strip panels (layout, parameter binding, caption
 * painting) and the two index button panels (time multiplier and mode). PmParams supplies the PM
 * IDs that ZentavoAudioProcessor lacks, so each test binds either to a real parameter or to a
 * missing one and compares the results. Button tests change state by a click or by setting the
 * hidden slider. They then call handleAsyncUpdate directly, so the lit button can be checked
 * without a running message loop. litButton reads the toggle states and also checks that at most
 * one button is lit.
 */
#include <gtest/gtest.h>

#include "engine/KsAudioProcBase.h"

#include "core/ZentavoAudioProcessor.h"
#include "editor/PmDelayStripPanel.h"
#include "editor/PmIndexButtonPanel.h"
#include "DelayPageTestSupport.h"
#include "LookTestSupport.h"

namespace
{
    // A parameter state that holds the PM IDs, as a later parameter table
    // might: "pm_timemul" 0..7 and "pm_mode" 0..1 in whole steps.
    class PmParams : public KsAudioProcBase
    {
    public:
        // The state is built from makeLayout with no undo manager. It is declared after the base
        // class, so it is constructed once the processor base exists.
        PmParams() : state (*this, nullptr, "PM", makeLayout()) {}

        // Both ranges step by 1.0, so the stored value is the button index itself. pm_timemul
        // defaults to 2 (the third button, "x4") and pm_mode defaults to 1 (the lower button).
        static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
        {
            juce::AudioProcessorValueTreeState::ParameterLayout layout;
            layout.add (std::make_unique<juce::AudioParameterFloat> (
                juce::ParameterID { "pm_timemul", 1 }, "Mul", juce::NormalisableRange<float> (0.0f, 7.0f, 1.0f), 2.0f));
            layout.add (std::make_unique<juce::AudioParameterFloat> (
                juce::ParameterID { "pm_mode", 1 }, "Mode", juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f), 1.0f));
            return layout;
        }

        juce::AudioProcessorValueTreeState state;
    };

    // Scans every button and returns the index of the toggled one, or -1 if none is lit. A second
    // lit button fails the test, but the scan still runs to the end and returns the last lit
    // index.
    int litButton (PmIndexButtonPanel& panel)
    {
        int lit = -1;
        for (int i = 0; i < panel.getNumButtons(); ++i)
            if (panel.getButton (i).getToggleState())
            {
                EXPECT_EQ (lit, -1) << "more than one button lit";
                lit = i;
            }
        return lit;
    }
}

// At the 40x200 reference size, the vol caption is 20 high and its slider starts directly below
// it. The pan caption is 26 high but its slider starts at 36, leaving a 10 px gap. Mod knobs are
// 38 px squares inset 1 px on each side. The gap between the two knobs is 3 px on vol (the first
// ends at 161, the second starts at 164) and 1 px on pan (161 to 162).
TEST (PmPageControls, StripLayoutsAtTheirReferenceSize)
{
    PmDelayVolPanel vol;
    vol.setSize (40, 200);
    EXPECT_EQ (vol.getCaptionArea(), juce::Rectangle<int> (0, 0, 40, 20));
    EXPECT_EQ (vol.slider.getBounds(), juce::Rectangle<int> (0, 20, 40, 100));
    EXPECT_EQ (vol.modKnobs[0].getBounds(), juce::Rectangle<int> (1, 123, 38, 38));
    EXPECT_EQ (vol.modKnobs[1].getBounds(), juce::Rectangle<int> (1, 164, 38, 38));

    PmDelayPanPanel pan;
    pan.setSize (40, 200);
    EXPECT_EQ (pan.getCaptionArea(), juce::Rectangle<int> (0, 0, 40, 26));
    EXPECT_EQ (pan.slider.getBounds(), juce::Rectangle<int> (0, 36, 40, 86));
    EXPECT_EQ (pan.modKnobs[0].getBounds(), juce::Rectangle<int> (1, 123, 38, 38));
    EXPECT_EQ (pan.modKnobs[1].getBounds(), juce::Rectangle<int> (1, 162, 38, 38));

    // Too narrow for slots: none is placed, nothing asserts.
    vol.setSize (2, 200);
    EXPECT_EQ (vol.getSlotAreas().getNumRectangles(), 0);
    EXPECT_TRUE (vol.modKnobs[0].getBounds().isEmpty());
    // A zero size is laid out too, so an empty panel is also covered.
    vol.setSize (0, 0);
}

TEST (PmPageControls, StripsBindTheirIdsAndPaintTheirCaption)
{
    ZentavoAudioProcessor processor;
    PmDelayVolPanel vol;
    vol.setCaption ("Vol B");
    // The processor has no "pm_volb" parameter, so the attach binds nothing and the slider keeps
    // its own range.
    vol.attachParameters (processor.parameterState, "pm_volb");

    // No host parameter: the slider keeps working on its own over 0..1.
    EXPECT_EQ (vol.slider.getRange(), juce::Range<double> (0.0, 1.0));
    // An interval of 0 makes the slider continuous, so 0.4 is stored without being rounded.
    EXPECT_EQ (vol.slider.getInterval(), 0.0);
    vol.slider.setValue (0.4);
    EXPECT_DOUBLE_EQ (vol.slider.getValue(), 0.4);

    vol.setSize (40, 200);
    const auto image = LookTest::paint (vol);
    const juce::Colour captionColour (0xff686862);
    // Only checks that some caption-coloured pixels fall inside the caption area, not where the
    // text sits.
    EXPECT_GT (LookTest::count (image, captionColour, vol.getCaptionArea(), 12), 0);
    // The bottom-left pixel checks that the background fill reaches the last row.
    EXPECT_TRUE (LookTest::near (image.getPixelAt (0, 199), juce::Colour (0xffdbdbce)));
}

TEST (PmPageControls, MultiplierButtonsAtTheirReferenceSize)
{
    TimeMulButtonPanel panel;
    panel.setSize (284, 55);

    // Four columns, each 69 wide, starting at x=4: 4+69=73, 73+69=142, 142+69=211, and 211+69=280
    // leaves 4 px free at the right of 284.
    const int xs[] = { 4, 73, 142, 211 };
    const char* const captions[] = { "x1", "x2", "x4", "x8", "x1.5", "x3", "x6", "x12" };

    for (int i = 0; i < 8; ++i)
    {
        // Column is i%4 and row is i<4, so "x1.5" (index 4) sits directly under "x1". The rows
        // start at y=1 and y=27 (1+26) and end at 53 of the 55 px height.
        EXPECT_EQ (panel.getButton (i).getBounds(), juce::Rectangle<int> (xs[i % 4], i < 4 ? 1 : 27, 69, 26)) << i;
        EXPECT_EQ (panel.getButton (i).getButtonText(), captions[i]);
        EXPECT_EQ (panel.getButton (i).getTooltip(), "Delay Time Multiplier  :  multiplies the both delay time");
    }

    EXPECT_EQ (panel.getButton (0).getConnectedEdgeFlags(), 11);
    EXPECT_EQ (panel.getButton (1).getConnectedEdgeFlags(), 3);
    EXPECT_EQ (panel.getButton (4).getConnectedEdgeFlags(), 7);
    EXPECT_EQ (panel.getButton (7).getConnectedEdgeFlags(), 7);

    PmModeButton mode;
    mode.setSize (75, 55);
    // The two mode buttons are stacked 27 px high each, so the second ends at 54 of the 55 px
    // height.
    EXPECT_EQ (mode.getButton (0).getBounds(), juce::Rectangle<int> (0, 0, 75, 27));
    EXPECT_EQ (mode.getButton (1).getBounds(), juce::Rectangle<int> (0, 27, 75, 27));
    EXPECT_EQ (mode.getButton (0).getConnectedEdgeFlags(), 10);
    EXPECT_EQ (mode.getButton (1).getConnectedEdgeFlags(), 6);

    // Shrinking below the buttons' size after the checks runs the layout with too little room.
    panel.setSize (2, 2);
    mode.setSize (0, 0);
}

TEST (PmPageControls, AttachLightsTheParameterIndexAndClicksSetIt)
{
    PmParams params;
    TimeMulButtonPanel panel;
    PmModeButton mode;

    // Attaching reads the current parameter values, which are the layout defaults 2 and 1. So "x4"
    // and the lower mode button light without any click.
    panel.attachToParameter (params.state, "pm_timemul");
    mode.attachToParameter (params.state, "pm_mode");
    EXPECT_EQ (panel.getCurrentIndex(), 2);
    EXPECT_EQ (litButton (panel), 2);
    EXPECT_EQ (mode.getCurrentIndex(), 1);
    EXPECT_EQ (litButton (mode), 1);

    // "x1.5" stores index 4 and passes it to the parameter; the update that
    // follows finds it stored already.
    DelayPageTest::userClick (panel.getButton (4), &panel);
    EXPECT_EQ (panel.getCurrentIndex(), 4);
    EXPECT_DOUBLE_EQ (panel.hiddenSlider.getValue(), 4.0);
    EXPECT_FLOAT_EQ (DelayPageTest::valueOf (params.state, "pm_timemul"), 4.0f);
    // No message loop runs here, so the refresh that sets toggle states is called directly.
    panel.handleAsyncUpdate();
    EXPECT_EQ (litButton (panel), 4);

    // The lit button again changes nothing.
    DelayPageTest::userClick (panel.getButton (4), &panel);
    // Still 4, so the repeated click did not step or toggle the value.
    EXPECT_FLOAT_EQ (DelayPageTest::valueOf (params.state, "pm_timemul"), 4.0f);

    // The slider moves the lit button without a click.
    int clicks = 0;
    // The click counter shows that a slider-driven refresh sets toggle states without firing
    // onClick.
    mode.getButton (0).onClick = [&clicks] { ++clicks; };
    // dontSendNotification means only the explicit handleAsyncUpdate call moves the lit button.
    mode.hiddenSlider.setValue (0.0, juce::dontSendNotification);
    mode.handleAsyncUpdate();
    EXPECT_EQ (litButton (mode), 0);
    EXPECT_FALSE (mode.getButton (1).getToggleState());
    EXPECT_EQ (clicks, 0);
}

TEST (PmPageControls, IndexesFromTheSliderAreHeldToTheButtons)
{
    PmParams params;
    TimeMulButtonPanel panel;

    // A slider beyond the last button lights the last one, never past it.
    panel.hiddenSlider.setRange (0.0, 100.0, 1.0);
    panel.hiddenSlider.setValue (42.0, juce::dontSendNotification);
    panel.handleAsyncUpdate();
    EXPECT_EQ (panel.getCurrentIndex(), 7);
    EXPECT_EQ (litButton (panel), 7);

    // A negative value is ignored.
    panel.hiddenSlider.setRange (-10.0, 10.0, 1.0);
    panel.hiddenSlider.setValue (-3.0, juce::dontSendNotification);
    panel.handleAsyncUpdate();
    EXPECT_EQ (panel.getCurrentIndex(), 7);
}

// The processor has no "pm_timemul", so the hidden slider keeps its default 0..1 range.
TEST (PmPageControls, WithoutAParameterTheSliderHoldsOnlyZeroAndOne)
{
    ZentavoAudioProcessor processor;
    TimeMulButtonPanel panel;
    panel.attachToParameter (processor.parameterState, "pm_timemul");
    // The slider sits at 0, so the first button lights.
    EXPECT_EQ (litButton (panel), 0);

    DelayPageTest::userClick (panel.getButton (4), &panel);
    EXPECT_EQ (panel.getCurrentIndex(), 4);
    // The click stores index 4, but the slider can only hold values up to 1.0, so it ends at 1.0.
    EXPECT_DOUBLE_EQ (panel.hiddenSlider.getValue(), 1.0);
    panel.handleAsyncUpdate();
    // The refresh reads 1 back from the slider, so "x2" lights instead of "x1.5": the slider's
    // value wins over the stored index.
    EXPECT_EQ (litButton (panel), 1);
}
