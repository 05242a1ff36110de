/*
 * Tests for the delay time read-out and the time-range selector. SimpleDelayTimeDispPanel::texts
 * turns a Reading into left and right texts through DelayTimeText, which maps a normalised time
 * into a range's bounds, cuts milliseconds to a tenth and names sync notes. A Reading holds the
 * left and right times, the range index, the offset and the sync, unlink and ping-pong switches.
 * Layout and paint tests pin the panel's rectangles and colours. The RangeSelector fixture binds a
 * TimeRangeButton to a real processor's parameter state and, through the DelayPageTest helpers,
 * checks that it follows the host, writes a click back once and copes with an ID the state lacks.
 */
#include <gtest/gtest.h>

#include "unit/DelayPageTestSupport.h"
#include "unit/LookTestSupport.h"

#include "editor/DelayTimeText.h"
#include "editor/SimpleDelayTimeDispPanel.h"
#include "editor/TimeRangeButton.h"
#include "engine/Zentavo_SimpleDelayEngine.h"
#include "lookandfeel/KsDefaultLookHolder.h"

using namespace DelayPageTest;

namespace
{
    using Reading = SimpleDelayTimeDispPanel::Reading;

    // Sets only the left time and the range; the other fields keep Reading's own defaults, and
    // each test sets sync, unlink, offset or ping-pong on top.
    Reading freeLeft (float timeL, int range)
    {
        Reading r;
        r.timeL = timeL;
        r.rangeIndex = range;
        return r;
    }
}

//==============================================================================
// The read-out's numbers come from the engine's conversion: these pin its
// single-precision results, as this compiler produces them, to the texts a
// user sees.
TEST (DelayTimeText, FreeTimesReadWholeNumbersAtTheRangeEnds)
{
    // Range 0 spans 30 to 300 ms, range 1 spans 100 to 1000 ms and range 2 spans 800 to 3200 ms.
    // In range 1, 0.5 reads 316.2, the geometric middle of 100 and 1000, not the 550 a straight
    // line would give.
    const struct { float value; int range; const char* text; } cases[] = {
        { 0.0f, 0, "30" },   { 1.0f, 0, "300" },
        { 0.0f, 1, "100" },  { 0.5f, 1, "316.2" }, { 1.0f, 1, "1000" },
        { 0.0f, 2, "800" },  { 1.0f, 2, "3200" },
    };

    for (const auto& c : cases)
    {
        // first is the left text and second is the right.
        const auto t = SimpleDelayTimeDispPanel::texts (freeLeft (c.value, c.range));
        EXPECT_EQ (t.first, juce::String (c.text)) << "value " << c.value << " range " << c.range;
    }
}

TEST (DelayTimeText, EngineBoundsWouldMissTheWholeNumbers)
{
    // Why the read-out keeps its own bounds: the engine's read one tenth off.
    const auto ms = [] (float v, float lo, float hi)
    {
        // The same chain a reading takes, but with the engine's own seconds bounds passed in:
        // normalised value to seconds, then to milliseconds, then to text.
        return DelayTimeText::millisecondsText (DelayTimeText::millisecondsFromSeconds (
            Zentavo_SimpleDelayEngine::delayTimeFromNormalised (v, lo, hi)));
    };

    EXPECT_EQ (ms (0.0f, 0.03f, 0.3f), "30.1");
    EXPECT_EQ (ms (1.0f, 0.8f, 3.2f), "3199.9");
}

// A linked right time is the left time times a ratio set by the offset, where 0.5 gives a ratio of
// 1. Here both sides read 316.2 until ping-pong halves the right to 158.1.
TEST (DelayTimeText, LinkedRightTimeFollowsOffsetAndHalvesWithPingPong)
{
    Reading r = freeLeft (0.5f, 1);
    r.offset = 0.5f;

    EXPECT_EQ (SimpleDelayTimeDispPanel::texts (r).second, "316.2");

    r.pingPong = true;
    EXPECT_EQ (SimpleDelayTimeDispPanel::texts (r).second, "158.1");
    EXPECT_EQ (SimpleDelayTimeDispPanel::texts (r).first, "316.2");   // ping-pong leaves the left alone

    r.pingPong = false;
    r.offset = 0.0f;   // ratio 0.7, cut (not rounded) to a tenth
    EXPECT_EQ (SimpleDelayTimeDispPanel::texts (r).second, "221.3");
    r.offset = 1.0f;   // ratio 1.3
    // 316.23 × 1.3 = 411.09, which is cut to 411.0 and written without the trailing zero.
    EXPECT_EQ (SimpleDelayTimeDispPanel::texts (r).second, "411");
}

// While the left is synced and linked, the right copies the left's note name for every offset and
// ping-pong setting; left 1.0 is "4/1".
TEST (DelayTimeText, SyncedLeftShowsTheSameNoteOnBothSidesWhileLinked)
{
    for (float offset : { 0.0f, 0.5f, 1.0f })
        for (bool pingPong : { false, true })
        {
            Reading r = freeLeft (1.0f, 1);
            r.syncL = true;
            r.offset = offset;
            r.pingPong = pingPong;

            const auto t = SimpleDelayTimeDispPanel::texts (r);
            EXPECT_EQ (t.first, "4/1");
            EXPECT_EQ (t.second, "4/1") << offset << " " << pingPong;
        }
}

// Unlinked, the right reads timeR in the same range, so 1.0 in range 1 gives 1000 whatever the
// offset and ping-pong.
TEST (DelayTimeText, UnlinkedRightFollowsOnlyTheRightTimeAndSync)
{
    Reading r = freeLeft (0.5f, 1);
    r.unlink = true;
    r.timeR = 1.0f;

    for (float offset : { 0.0f, 1.0f })
        for (bool pingPong : { false, true })
        {
            r.offset = offset;
            r.pingPong = pingPong;
            EXPECT_EQ (SimpleDelayTimeDispPanel::texts (r).second, "1000");
        }

    // The right sync switch works on its own: timeR 0 gives the shortest note while the left still
    // shows milliseconds.
    r.syncR = true;
    r.timeR = 0.0f;
    EXPECT_EQ (SimpleDelayTimeDispPanel::texts (r).second, "1/128");
    EXPECT_EQ (SimpleDelayTimeDispPanel::texts (r).first, "316.2");   // the left stays free
}

TEST (DelayTimeText, SyncNamesRunFromLongestAtOneToShortestAtZero)
{
    // The index into the note list is 27 - floor(value × 27.9999), with "4/1" at 0 and "1/128" at
    // 27. 26.5/27.9999 gives 27 - 26 = 1, "2/1D", and 0.999 gives floor(27.97) = 27, so index 0.
    const struct { float value; const char* name; } cases[] = {
        { 1.0f, "4/1" }, { 0.0f, "1/128" },
        { 26.5f / 27.9999f, "2/1D" },   // the step below the top
        { 0.5f, "1/4T" },               // 27 - floor(13.99995) = 14
        { 0.999f, "4/1" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (DelayTimeText::syncNoteName (c.value), juce::String (c.name)) << c.value;

    // Values no parameter can hold select no length and show nothing.
    for (float v : { -0.1f, 1.1f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
        EXPECT_TRUE (DelayTimeText::syncNoteName (v).isEmpty()) << v;
}

TEST (DelayTimeText, MillisecondsAreCutToOneDecimalAndWrittenPlainly)
{
    // 0.02999 s is 29.99 ms and reads 29.9, and 1.23459 s reads 1234.5, so the text is cut, not
    // rounded. A whole value such as 300 has no ".0".
    EXPECT_EQ (DelayTimeText::millisecondsText (DelayTimeText::millisecondsFromSeconds (0.02999f)), "29.9");
    EXPECT_EQ (DelayTimeText::millisecondsText (DelayTimeText::millisecondsFromSeconds (1.23459f)), "1234.5");
    EXPECT_EQ (DelayTimeText::millisecondsText (DelayTimeText::millisecondsFromSeconds (0.3f)), "300");

    // An index outside the table is held to the nearest range.
    EXPECT_EQ (DelayTimeText::readoutRange (-3).minimum, DelayTimeText::readoutRange (0).minimum);
    EXPECT_EQ (DelayTimeText::readoutRange (7).maximum, DelayTimeText::readoutRange (2).maximum);
}

//==============================================================================
TEST (DelayTimeDisplay, LaysOutTwoFieldsInHalvesAndThreeInThirds)
{
    // At 300 by 100, each field owns half the width, so the right field's rectangles are the
    // left's moved by 150.
    SimpleDelayTimeDispPanel twoFields;
    twoFields.setSize (300, 100);
    EXPECT_EQ (twoFields.getCaptionAreas().getRectangle (0), juce::Rectangle<int> (41, 14, 69, 22));
    EXPECT_EQ (twoFields.getCaptionAreas().getRectangle (1), juce::Rectangle<int> (191, 14, 69, 22));
    EXPECT_EQ (twoFields.getValueAreas().getRectangle (0), juce::Rectangle<int> (14, 47, 123, 43));
    EXPECT_EQ (twoFields.getValueAreas().getRectangle (1), juce::Rectangle<int> (164, 47, 123, 43));

    // The form another page's three-field read-out takes from the same base.
    DelayTimeDispBase threeFields ({ "TIME", "PITCH", "GRAIN LEN" });
    threeFields.setSize (240, 47);
    const juce::Rectangle<int> captions[] = { { 16, 6, 47, 10 }, { 95, 6, 47, 10 }, { 176, 6, 47, 10 } };
    const juce::Rectangle<int> values[] = { { 3, 21, 72, 21 }, { 82, 21, 72, 21 }, { 163, 21, 72, 21 } };

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (threeFields.getCaptionAreas().getRectangle (i), captions[i]) << i;
        EXPECT_EQ (threeFields.getValueAreas().getRectangle (i), values[i]) << i;
    }

    // A display too small for its fields gives empty labels, never negative sizes.
    twoFields.setSize (4, 2);
    for (auto* c : twoFields.getChildren())
    {
        EXPECT_GE (c->getWidth(), 0);
        EXPECT_GE (c->getHeight(), 0);
    }
}

TEST (DelayTimeDisplay, ShowsDashesUntilRefreshedAndIgnoresARefreshOutsideAPage)
{
    SimpleDelayTimeDispPanel readout;
    readout.setSize (300, 100);

    // handleUpdateNowIfNeeded runs the pending async refresh at once. The panel sits on no page,
    // so the refresh changes nothing and the dashes stay.
    readout.triggerAsyncUpdate();
    readout.handleUpdateNowIfNeeded();

    EXPECT_EQ (readout.getValueText (0), "-----");
    EXPECT_EQ (readout.getValueText (1), "-----");
}

TEST (DelayTimeDisplay, PaintsTheGradientDisplayWithDarkCornersAndCaptions)
{
    // Holds the default look for the test so the paint uses its colours.
    KsDefaultLookHolder defaultLook;
    SimpleDelayTimeDispPanel readout;
    readout.setSize (300, 100);

    const auto image = LookTest::paint (readout);

    // Outside the rounded display the dark frame shows; inside, the green.
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (0xff202020));
    EXPECT_EQ (image.getPixelAt (1, 50), juce::Colour (0xff202020));
    // The centre sample sits just above the bottom edge and is compared with a tolerance of 6,
    // since the display is a gradient.
    const auto centre = image.getPixelAt (150, 98 - 3);
    EXPECT_TRUE (LookTest::near (centre, juce::Colour (0xff438f55), 6)) << centre.toDisplayString (true);

    // The captions are drawn in the dark green inside their rectangles only.
    const auto ink = juce::Colour (0xff1f5e40);
    // At least some caption ink falls inside each caption rectangle, and none in the gap between
    // them at x 110 to 190.
    EXPECT_GT (LookTest::count (image, ink, { 41, 14, 69, 22 }, 12), 10);
    EXPECT_GT (LookTest::count (image, ink, { 191, 14, 69, 22 }, 12), 10);
    EXPECT_EQ (LookTest::count (image, ink, { 110, 14, 80, 22 }, 12), 0);
}

//==============================================================================
namespace
{
    // A real processor supplies a state that holds simpl_timerng; the selector starts unbound.
    struct RangeSelector : ::testing::Test
    {
        ZentavoAudioProcessor processor;
        juce::AudioProcessorValueTreeState& state = processor.getValueTreeState();
        TimeRangeButton selector;

        // Returns the lit button's index, -1 when none is lit and -2 when more than one is.
        int litButton() const
        {
            int lit = -1;
            for (int i = 0; i < TimeRangeButton::numButtons; ++i)
                if (selector.buttons[i].getToggleState())
                {
                    if (lit >= 0)
                        return -2;   // more than one
                    lit = i;
                }
            return lit;
        }
    };
}

// Before binding, nothing is lit even though the parameter holds 1; binding alone must light the
// matching button.
TEST_F (RangeSelector, LightsTheParametersRangeOnAttach)
{
    EXPECT_EQ (litButton(), -1);   // nothing lit before it is bound
    EXPECT_EQ (valueOf (state, "simpl_timerng"), 1.0f);

    selector.attachToParameter (state, "simpl_timerng");

    EXPECT_EQ (litButton(), 1);
    EXPECT_EQ (selector.buttons[1].getButtonText(), "Med");
    EXPECT_EQ (selector.getCurrentIndex(), 1);
}

// HostEars counts the changes and gestures the processor reports. Each host change must count
// exactly once, so updating the lit button sends nothing back, and no gesture is ever started.
TEST_F (RangeSelector, FollowsHostAutomationAndSendsNothingBack)
{
    selector.attachToParameter (state, "simpl_timerng");
    HostEars ears (processor);

    for (float range : { 0.0f, 2.0f, 1.0f, 2.0f })
    {
        const int before = ears.changes;
        hostSet (state, "simpl_timerng", range);
        // The selector applies host changes through an async update, which is flushed here before
        // the check.
        selector.handleUpdateNowIfNeeded();

        EXPECT_EQ (litButton(), (int) range);
        EXPECT_EQ (selector.getCurrentIndex(), (int) range);
        EXPECT_EQ (ears.changes, before + 1) << "only the host's own change";
    }

    EXPECT_EQ (ears.gestures, 0);
}

// A click on an unlit button writes the parameter once; clicking the already lit button again
// sends no further change.
TEST_F (RangeSelector, AClickSetsTheParameterOnceAndTheLitButtonAgainNothing)
{
    selector.attachToParameter (state, "simpl_timerng");
    HostEars ears (processor);

    userClick (selector.buttons[2], &selector);
    selector.handleUpdateNowIfNeeded();

    EXPECT_EQ (valueOf (state, "simpl_timerng"), 2.0f);
    EXPECT_EQ (litButton(), 2);
    EXPECT_EQ (ears.changes, 1);

    userClick (selector.buttons[2], &selector);
    selector.handleUpdateNowIfNeeded();

    EXPECT_EQ (litButton(), 2);
    EXPECT_EQ (ears.changes, 1);
}

// Disabling blocks clicks from reaching the parameter but not host changes from reaching the
// buttons.
TEST_F (RangeSelector, WhileDisabledClicksDoNothingButTheLitButtonStillFollows)
{
    selector.attachToParameter (state, "simpl_timerng");
    selector.setEnabled (false);

    userClick (selector.buttons[0], &selector);
    EXPECT_EQ (valueOf (state, "simpl_timerng"), 1.0f);

    hostSet (state, "simpl_timerng", 2.0f);
    selector.handleUpdateNowIfNeeded();
    EXPECT_EQ (litButton(), 2);
}

// Here dual_timerng is not in the state. Binding falls back to a hidden 0 to 1 slider and lights
// button 0, clicks light buttons locally without any host change, and a later bind to a real ID
// takes over.
TEST_F (RangeSelector, BindsAMissingIdWithoutAssertingAndWorksOnItsOwn)
{
    HostEars ears (processor);
    selector.attachToParameter (state, "dual_timerng");

    EXPECT_EQ (litButton(), 0);
    EXPECT_EQ (selector.hiddenSlider.getMinimum(), 0.0);
    EXPECT_EQ (selector.hiddenSlider.getMaximum(), 1.0);

    userClick (selector.buttons[1], &selector);
    selector.handleUpdateNowIfNeeded();
    EXPECT_EQ (litButton(), 1);
    EXPECT_EQ (ears.changes, 0);

    // Rebinding to a real parameter replaces the binding.
    selector.attachToParameter (state, "simpl_timerng");
    hostSet (state, "simpl_timerng", 0.0f);
    selector.handleUpdateNowIfNeeded();
    EXPECT_EQ (litButton(), 0);
}

// Each button gets floor(width / 3) and the spare pixels go around the row. At 178 wide the
// buttons are 59 each, starting at 0, with the single spare pixel at the end; at 41 wide they are
// 13 each, with one spare pixel on either side.
TEST (RangeSelectorLayout, SplitsTheSpareEvenlyInBothOrientations)
{
    TimeRangeButton selector;
    selector.setSize (178, 27);
    EXPECT_EQ (selector.buttons[0].getBounds(), juce::Rectangle<int> (0, 0, 59, 27));
    EXPECT_EQ (selector.buttons[1].getBounds(), juce::Rectangle<int> (59, 0, 59, 27));
    EXPECT_EQ (selector.buttons[2].getBounds(), juce::Rectangle<int> (118, 0, 59, 27));

    selector.setSize (41, 27);
    EXPECT_EQ (selector.buttons[0].getX(), 1);
    EXPECT_EQ (selector.buttons[1].getX(), 14);
    EXPECT_EQ (selector.buttons[2].getX(), 27);
    EXPECT_EQ (selector.buttons[2].getWidth(), 13);

    // The compact column of the narrow pages.
    selector.orientation = TimeRangeButton::vertical;
    for (int i = 0; i < 3; ++i)
        selector.buttons[i].setButtonText (juce::StringArray { "S", "M", "L" }[i]);
    selector.setCompactLabels();
    selector.setSize (33, 70);
    EXPECT_EQ (selector.buttons[0].getBounds(), juce::Rectangle<int> (0, 0, 33, 23));
    EXPECT_EQ (selector.buttons[2].getBounds(), juce::Rectangle<int> (0, 46, 33, 23));
    EXPECT_EQ (selector.buttons[1].getConnectedEdgeFlags(),
               juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
}

// With the short compact texts, a click on the third button must still select index 2.
TEST (RangeSelectorLayout, CompactLabelsMatchClicksOnTheShortTexts)
{
    TimeRangeButton selector;
    selector.orientation = TimeRangeButton::vertical;
    for (int i = 0; i < 3; ++i)
        selector.buttons[i].setButtonText (juce::StringArray { "S", "M", "L" }[i]);
    selector.setCompactLabels();

    userClick (selector.buttons[2], &selector);
    EXPECT_EQ (selector.getCurrentIndex(), 2);
}
