/*
 * Tests for the process-order section. FxOrderToolBar shows six draggable unit tiles, and
 * Zentavo_SecOrderPanel ties that bar to a ZentavoAudioProcessor's processOrder record, its
 * uiStateTree and its undo manager. An order travels as a string such as "TB:4 1 2 3 5 6" holding
 * one-based tile IDs, stored under the "procorder" property, while processOrder.pending holds the
 * same order zero-based. The tests move tiles, commit, undo and redo, load state through the
 * processor's timer jobs and feed in malformed strings. After each step they check that the stored
 * string, the record and the tile labels still agree.
 */
#include <gtest/gtest.h>

#include "core/ZentavoAudioProcessor.h"
#include "editor/FxOrderToolBar.h"
#include "editor/ZentavoAudioProcessorEditor.h"
#include "editor/Zentavo_SecOrderPanel.h"
#include "LookTestSupport.h"

namespace
{
    using Order = std::array<int, 6>;

    // Reads each toolbar item's button text in bar order, so a comparison checks both which tiles
    // are present and their sequence.
    juce::StringArray tileLabels (FxOrderToolBar& bar)
    {
        juce::StringArray labels;
        auto& toolbar = bar.getToolbar();
        for (int i = 0; i < toolbar.getNumItems(); ++i)
            labels.add (toolbar.getItemComponent (i)->getButtonText());
        return labels;
    }

    // Moves the tile at `from` to `to`, as a drag along the bar does.
    void moveTile (FxOrderToolBar& bar, int from, int to)
    {
        // The tile is removed first, so `to` counts positions in the shortened bar; a fresh
        // factory rebuilds the tile from its ID.
        auto& toolbar = bar.getToolbar();
        const int id = toolbar.getItemId (from);
        toolbar.removeToolbarItem (from);
        FxOrderToolBar::DemoToolbarItemFactory factory;
        toolbar.addItem (factory, id, to);
    }

    class OrderSection : public ::testing::Test
    {
    protected:
        // The undo history is cleared after the panel is built, so only the steps a test takes can
        // be undone.
        OrderSection()
            : panel (processor.processOrder, processor.parameterState.state, &processor.undoManager)
        {
            // At 399 x 21 the panel leaves a one-pixel frame around the bar, giving the 397 x 19
            // toolbar area expected below.
            panel.setSize (399, 21);
            processor.undoManager.clearUndoHistory();
        }

        juce::String stored() const { return processor.uiStateTree["procorder"].toString(); }
        const Order& record() const { return processor.processOrder.pending; }

        // The processor is declared before the panel, so it is constructed first; the panel's
        // initialiser reads its processOrder, state and undoManager.
        ZentavoAudioProcessor processor;
        Zentavo_SecOrderPanel panel;
    };
}

TEST_F (OrderSection, StartsFromTheRecordAndShowsTheSixUnitsInOrder)
{
    EXPECT_EQ (tileLabels (panel.getOrderToolBar()),
               juce::StringArray ({ "DELAY", "AMP", "WS", "EQ", "FX1", "FX2" }));
    EXPECT_EQ (panel.getOrderToolBar().getDisplayedOrder(), "TB:1 2 3 4 5 6");
    EXPECT_EQ (panel.getToolbarArea(), juce::Rectangle<int> (1, 1, 397, 19));
}

TEST_F (OrderSection, ADraggedOrderRoundTripsIntoTheRecordAndOneUndoBringsBackThePrevious)
{
    auto& bar = panel.getOrderToolBar();
    // Moving index 3 to index 0 puts EQ first and shifts DELAY, AMP and WS one place right.
    moveTile (bar, 3, 0);   // EQ to the front
    bar.commitDisplayedOrder();

    EXPECT_EQ (stored(), "TB:4 1 2 3 5 6");
    // The record is the stored order minus one per entry: "TB:4 1 2 3 5 6" becomes { 3, 0, 1, 2,
    // 4, 5 }.
    EXPECT_EQ (record(), (Order { 3, 0, 1, 2, 4, 5 }));
    EXPECT_TRUE (processor.processOrder.changed.load());
    EXPECT_EQ (tileLabels (bar), juce::StringArray ({ "EQ", "DELAY", "AMP", "WS", "FX1", "FX2" }));
    EXPECT_EQ (bar.getDisplayedOrder(), "TB:4 1 2 3 5 6");

    ASSERT_TRUE (processor.undoManager.canUndo());
    // A single undo restores the string, the record and the bar, and then nothing is left to undo,
    // so the commit was exactly one step.
    processor.undo();

    EXPECT_EQ (stored(), "TB:1 2 3 4 5 6");
    EXPECT_EQ (record(), (Order { 0, 1, 2, 3, 4, 5 }));
    EXPECT_EQ (bar.getDisplayedOrder(), "TB:1 2 3 4 5 6");
    EXPECT_FALSE (processor.undoManager.canUndo());

    processor.redo();
    EXPECT_EQ (bar.getDisplayedOrder(), "TB:4 1 2 3 5 6");
    EXPECT_EQ (record(), (Order { 3, 0, 1, 2, 4, 5 }));
}

TEST_F (OrderSection, ACommitOfTheStoredOrderRecordsNoUndoStep)
{
    // Committing the order that is already stored, or writing an identical string, adds no undo
    // step.
    panel.getOrderToolBar().commitDisplayedOrder();
    EXPECT_FALSE (processor.undoManager.canUndo());

    panel.writeOrder ("TB:1 2 3 4 5 6");
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (OrderSection, StateAndPresetLoadsReachTheRecordAndTheTiles)
{
    // A host chunk: queued, then applied by the processor's deferred jobs.
    auto xml = std::make_unique<juce::XmlElement> (processor.createPresetXml());
    xml->setAttribute ("procorder", "TB:4 1 2 3 5 6");

    // The record is set back to the default first, so the later expectations can only come from
    // the queued chunk.
    processor.processOrder.parseProcessOrder ("TB:1 2 3 4 5 6");
    processor.queuePendingState (std::move (xml));
    // The test runs the processor's timer jobs 6, 7 and 8 in turn; after them the chunk's order
    // has reached both the record and the tiles.
    processor.timerCallback (6);
    processor.timerCallback (7);
    processor.timerCallback (8);

    EXPECT_EQ (record(), (Order { 3, 0, 1, 2, 4, 5 }));
    EXPECT_EQ (tileLabels (panel.getOrderToolBar()),
               juce::StringArray ({ "EQ", "DELAY", "AMP", "WS", "FX1", "FX2" }));

    // The panel keeps following after a load: a second one and an undo.
    auto second = std::make_unique<juce::XmlElement> (processor.createPresetXml());
    second->setAttribute ("procorder", "TB:6 5 4 3 2 1");
    processor.queuePendingState (std::move (second));
    // For the second load, running job 6 alone is enough for the bar and the record to follow.
    processor.timerCallback (6);
    EXPECT_EQ (panel.getOrderToolBar().getDisplayedOrder(), "TB:6 5 4 3 2 1");
    EXPECT_EQ (record(), (Order { 5, 4, 3, 2, 1, 0 }));

    // Undo after the second load returns to the first load's order, so each load is recorded as
    // its own undo step.
    processor.undo();
    EXPECT_EQ (panel.getOrderToolBar().getDisplayedOrder(), "TB:4 1 2 3 5 6");
    EXPECT_EQ (record(), (Order { 3, 0, 1, 2, 4, 5 }));
}

TEST_F (OrderSection, OutOfRangeUnitsAreClampedByTheParserAndStringsWithoutPrefixAreIgnored)
{
    // The record clamps entries into range. 9 becomes unit 6 (5), 0 and -4 become unit 1 (0), and
    // 2 becomes 1. The two unlisted positions keep their earlier values 4 and 5.
    processor.uiStateTree.setProperty ("procorder", "TB:9 0 -4 2", nullptr);
    EXPECT_EQ (record(), (Order { 5, 0, 0, 1, 4, 5 }));

    // Unknown IDs are skipped, so the bar shows only the tiles it knows;
    // none of them becomes a spacer or a separator.
    EXPECT_EQ (tileLabels (panel.getOrderToolBar()), juce::StringArray ({ "AMP" }));

    // The bar drops negatives, zero, text and out-of-range numbers, leaving only IDs 3 and 1; the
    // -1 in the factory's ID list is not shown either.
    processor.uiStateTree.setProperty ("procorder", "TB:-1 -2 -3 0 3 x 99999999999 1", nullptr);
    EXPECT_EQ (panel.getOrderToolBar().getDisplayedOrder(), "TB:3 1");
    EXPECT_EQ (tileLabels (panel.getOrderToolBar()), juce::StringArray ({ "WS", "DELAY" }));

    const auto before = panel.getOrderToolBar().getDisplayedOrder();
    const auto recordBefore = record();
    // A string without the "TB:" prefix changes neither the bar nor the record.
    processor.uiStateTree.setProperty ("procorder", "3 2 1", nullptr);
    EXPECT_EQ (panel.getOrderToolBar().getDisplayedOrder(), before);
    EXPECT_EQ (record(), recordBefore);
}

TEST_F (OrderSection, ResetRestoresTheDefaultAsOneUndoStep)
{
    panel.writeOrder ("TB:6 5 4 3 2 1");
    // Clearing the history here makes the reset the only step an undo can reverse.
    processor.undoManager.clearUndoHistory();

    panel.resetOrder();
    EXPECT_EQ (stored(), "TB:1 2 3 4 5 6");
    EXPECT_EQ (record(), (Order { 0, 1, 2, 3, 4, 5 }));
    EXPECT_EQ (tileLabels (panel.getOrderToolBar()),
               juce::StringArray ({ "DELAY", "AMP", "WS", "EQ", "FX1", "FX2" }));

    ASSERT_TRUE (processor.undoManager.canUndo());
    processor.undo();
    EXPECT_EQ (stored(), "TB:6 5 4 3 2 1");
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST (OrderToolBar, AnInitialOrderWithABlankAfterThePrefixIsRead)
{
    // The bar is built without a processor; the blank after the prefix is accepted and dropped
    // from getOrderString.
    FxOrderToolBar bar (nullptr, "TB: 2 1 3 4 5 6");
    EXPECT_EQ (bar.getOrderString(), "TB:2 1 3 4 5 6");
    EXPECT_EQ (tileLabels (bar), juce::StringArray ({ "AMP", "DELAY", "WS", "EQ", "FX1", "FX2" }));
}

TEST (OrderToolBar, AnOrderWithMoreThanSixUnitsShowsTheFirstSix)
{
    // A twelve-entry order repeats IDs, but only the first six become tiles.
    FxOrderToolBar bar (nullptr, "TB:2 1 3 4 5 6 1 2 3 4 5 6");
    EXPECT_EQ (tileLabels (bar), juce::StringArray ({ "AMP", "DELAY", "WS", "EQ", "FX1", "FX2" }));
}

TEST (OrderToolBar, FactoryAndTileSizes)
{
    FxOrderToolBar::DemoToolbarItemFactory factory;
    juce::Array<int> all, defaults;
    factory.getAllToolbarItemIds (all);
    factory.getDefaultItemSet (defaults);
    // All IDs include -1 next to the six unit tiles, while the default set holds only the six.
    EXPECT_EQ (all, juce::Array<int> ({ 1, 2, 3, 4, 5, 6, -1 }));
    EXPECT_EQ (defaults, juce::Array<int> ({ 1, 2, 3, 4, 5, 6 }));

    // IDs outside 1 to 6 give no tile, which matches the bar skipping unknown IDs.
    EXPECT_EQ (factory.createItem (0), nullptr);
    EXPECT_EQ (factory.createItem (7), nullptr);

    std::unique_ptr<juce::ToolbarItemComponent> tile (factory.createItem (4));
    ASSERT_NE (tile, nullptr);
    EXPECT_EQ (tile->getButtonText(), "EQ");
    EXPECT_EQ (tile->getTooltip(), "Process Order  :  you can change its order with drag&drop");
    EXPECT_EQ (tile->findColour (juce::Toolbar::backgroundColourId), juce::Colour (0xff5b7c7d));

    int preferred = 0, minimum = 0, maximum = 0;
    // A horizontal bar 20 pixels thick gets a preferred width of 100, ranging from 20 to 500; for
    // a vertical bar the tile reports no sizes.
    EXPECT_TRUE (tile->getToolbarItemSizes (20, false, preferred, minimum, maximum));
    EXPECT_EQ (preferred, 100);
    EXPECT_EQ (minimum, 20);
    EXPECT_EQ (maximum, 500);
    EXPECT_FALSE (tile->getToolbarItemSizes (20, true, preferred, minimum, maximum));
}

TEST_F (OrderSection, PaintsThePanelAndTheTiles)
{
    panel.setSize (399, 40);
    const auto image = LookTest::paint (panel);

    // The frame around the bar shows the panel's colour; the bar draws tiles.
    EXPECT_TRUE (LookTest::near (image.getPixelAt (0, 0), juce::Colour (0xff354849)));
    // More than 100 pixels inside the toolbar area differ from the panel colour, which shows that
    // the tiles were drawn over it.
    EXPECT_GT (LookTest::countOther (image, juce::Colour (0xff354849), panel.getToolbarArea()), 100);
}

TEST_F (OrderSection, AMouseReleaseOnTheBarCommitsTheShownOrderOnTheNextTick)
{
    auto& bar = panel.getOrderToolBar();
    moveTile (bar, 5, 0);   // FX2 to the front

    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    // A synthetic mouse-up on the toolbar itself, as the end of a drag would deliver it.
    const juce::MouseEvent release (source, {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &bar.getToolbar(),
                                    &bar.getToolbar(), juce::Time::getCurrentTime(), {},
                                    juce::Time::getCurrentTime(), 1, true);
    // The release only starts the bar's timer, so the stored string still holds the default
    // afterwards.
    bar.mouseUp (release);

    // Nothing is committed before the framework has finished the drop.
    EXPECT_TRUE (bar.isTimerRunning());
    EXPECT_EQ (stored(), "TB:1 2 3 4 5 6");

    // Calling the timer directly runs the pending commit and stops the timer.
    bar.timerCallback();
    EXPECT_FALSE (bar.isTimerRunning());
    // FX2 first gives "TB:6 1 2 3 4 5" and the zero-based record { 5, 0, 1, 2, 3, 4 }.
    EXPECT_EQ (stored(), "TB:6 1 2 3 4 5");
    EXPECT_EQ (record(), (Order { 5, 0, 1, 2, 3, 4 }));
}

TEST (OrderSectionInEditor, TheEditorsOrderPanelFollowsTheProcessorsOrder)
{
    ZentavoAudioProcessor processor;
    // Both the state string and the record are set before the editor exists, so the panel starts
    // from this order.
    processor.uiStateTree.setProperty ("procorder", "TB:3 2 1 4 5 6", nullptr);
    processor.processOrder.parseProcessOrder ("TB:3 2 1 4 5 6");

    std::unique_ptr<ZentavoAudioProcessorEditor> editor (
        static_cast<ZentavoAudioProcessorEditor*> (processor.createEditor()));
    auto& orderPanel = editor->getMainPanel()->getOrderPanel();

    // Built from the record, laid out in the order strip, never shown.
    EXPECT_EQ (orderPanel.getOrderToolBar().getDisplayedOrder(), "TB:3 2 1 4 5 6");
    EXPECT_EQ (orderPanel.getBounds(), editor->getMainPanel()->getLayout().orderStrip);
    // The panel takes the order strip's bounds but has no parent component.
    EXPECT_EQ (orderPanel.getParentComponent(), nullptr);

    auto xml = std::make_unique<juce::XmlElement> (processor.createPresetXml());
    xml->setAttribute ("procorder", "TB:4 1 2 3 5 6");
    processor.queuePendingState (std::move (xml));
    // Job 6 alone carries the loaded order to the editor's panel and the record.
    processor.timerCallback (6);
    EXPECT_EQ (orderPanel.getOrderToolBar().getDisplayedOrder(), "TB:4 1 2 3 5 6");
    EXPECT_EQ (processor.processOrder.pending, (Order { 3, 0, 1, 2, 4, 5 }));

    // "Initialize All Param Values" ends with the order reset.
    orderPanel.resetOrder();
    EXPECT_EQ (processor.uiStateTree["procorder"].toString(), "TB:1 2 3 4 5 6");
    // Undo reverses the reset, returning the panel to the loaded order.
    processor.undo();
    EXPECT_EQ (orderPanel.getOrderToolBar().getDisplayedOrder(), "TB:4 1 2 3 5 6");
}
