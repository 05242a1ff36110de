/*
 * Pins down the editor's layout arithmetic and the menu and bottom bars' wiring. The pure
 * computeLayout functions of Zentavo_MainPanel, Zentavo_MenuPanel and Zentavo_BottomPanel are
 * checked against worked rectangles and across tiny and scaled sizes. A real editor opened through
 * openEditor is then checked to give its children the same rectangles. The remaining tests drive
 * the menu bar's buttons directly: texts, ids, tooltips and colours, the main menu's popup
 * options, the preset name taken from the processor's value, and undo and redo through the
 * processor's undo manager.
 */
#include "core/ZentavoAudioProcessor.h"
#include "editor/ZentavoAudioProcessorEditor.h"
#include "LookTestSupport.h"
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    using R = juce::Rectangle<int>;
    using Editor = ZentavoAudioProcessorEditor;

    // The scale is set before createEditor so the new editor's size follows it; the static_cast
    // relies on createEditor returning this editor type, and the caller owns the result.
    std::unique_ptr<Editor> openEditor (ZentavoAudioProcessor& p, float scale)
    {
        p.scaleFactor = scale;
        return std::unique_ptr<Editor> (static_cast<Editor*> (p.createEditor()));
    }
}

TEST (MainPanelLayout, WorkedExamples)
{
    struct Case
    {
        int w, h;
        R menu, delay, amp, eq, ducker, inOut, bottom, order;
    };
    // At 948x390 the rows stack as 25 + 275 + 64 + 26 = 390 and the four top panels span 549 + 87
    // + 199 + 113 = 948; at 1898x780 each row doubles, and at 378x156 the rows are 10 + 110 + 26 +
    // 10. In each case the order strip starts at the delay area's right edge, on the top of the
    // in/out row. A 0x0 panel gives all empty rectangles.
    const Case cases[] = {
        { 948, 390, { 0, 0, 948, 25 }, { 0, 25, 549, 275 }, { 549, 25, 87, 275 }, { 636, 25, 199, 275 },
          { 835, 25, 113, 275 }, { 0, 300, 948, 64 }, { 0, 364, 948, 26 }, { 549, 300, 399, 21 } },
        { 1898, 780, { 0, 0, 1898, 50 }, { 0, 50, 1100, 550 }, { 1100, 50, 175, 550 }, { 1275, 50, 398, 550 },
          { 1673, 50, 225, 550 }, { 0, 600, 1898, 128 }, { 0, 728, 1898, 52 }, { 1100, 600, 798, 42 } },
        { 378, 156, { 0, 0, 378, 10 }, { 0, 10, 219, 110 }, { 219, 10, 34, 110 }, { 253, 10, 80, 110 },
          { 333, 10, 45, 110 }, { 0, 120, 378, 26 }, { 0, 146, 378, 10 }, { 219, 120, 159, 8 } },
        { 0, 0, {}, {}, {}, {}, {}, {}, {}, {} },
    };

    for (const auto& c : cases)
    {
        const auto l = Zentavo_MainPanel::computeLayout (c.w, c.h);
        SCOPED_TRACE (juce::String (c.w) + "x" + juce::String (c.h));
        EXPECT_EQ (l.menuBar, c.menu);
        EXPECT_EQ (l.delayArea, c.delay);
        EXPECT_EQ (l.ampPan, c.amp);
        EXPECT_EQ (l.eq, c.eq);
        EXPECT_EQ (l.ducker, c.ducker);
        EXPECT_EQ (l.inOut, c.inOut);
        EXPECT_EQ (l.bottomBar, c.bottom);
        EXPECT_EQ (l.orderStrip, c.order);
    }
}

TEST (MainPanelLayout, TinyAndOddSizesGiveNoNegativeRectangles)
{
    // Sizes far below any editor size must still clamp: every rectangle keeps a non-negative width
    // and height and stays inside the panel.
    for (int w : { 0, 1, 2, 3, 7, 50 })
        for (int h : { 0, 1, 2, 3, 9, 50 })
        {
            const auto l = Zentavo_MainPanel::computeLayout (w, h);
            for (const auto& r : { l.menuBar, l.delayArea, l.orderStrip, l.inOut, l.bottomBar, l.ampPan, l.eq, l.ducker })
            {
                EXPECT_GE (r.getWidth(), 0) << w << "x" << h;
                EXPECT_GE (r.getHeight(), 0) << w << "x" << h;
                EXPECT_LE (r.getRight(), w);
                EXPECT_LE (r.getBottom(), h);
            }
        }
}

TEST (MainPanelLayout, ChildrenOfAnOpenEditorGetTheirRectangles)
{
    ZentavoAudioProcessor processor;
    auto editor = openEditor (processor, 1.0f);
    auto& panel = *editor->getMainPanel();
    // At scale one the panel sits one pixel in from the editor's left edge and is 948x390, the
    // first worked example, so each child below matches that row.
    ASSERT_EQ (panel.getBounds(), R (1, 0, 948, 390));

    EXPECT_EQ (panel.getMenuBar().getBounds(), R (0, 0, 948, 25));
    EXPECT_EQ (panel.getDelayArea().getBounds(), R (0, 25, 549, 275));
    EXPECT_EQ (panel.getAmpPanPanel().getBounds(), R (549, 25, 87, 275));
    EXPECT_EQ (panel.getEqPanel().getBounds(), R (636, 25, 199, 275));
    EXPECT_EQ (panel.getDuckerPanel().getBounds(), R (835, 25, 113, 275));
    EXPECT_EQ (panel.getInOutPanel().getBounds(), R (0, 300, 948, 64));
    EXPECT_EQ (panel.getBottomBar().getBounds(), R (0, 364, 948, 26));

    // The order section is laid out but never shown.
    EXPECT_EQ (panel.getOrderPanel().getBounds(), R (549, 300, 399, 21));
    // With no parent the order panel has bounds from the layout but is not part of the panel's
    // component tree, so it is never drawn.
    EXPECT_EQ (panel.getOrderPanel().getParentComponent(), nullptr);

    // Children in the order they lie on top of one another.
    const juce::Component* expectedOrder[] = { &panel.getMenuBar(), &panel.getDelayArea(), &panel.getInOutPanel(),
                                               &panel.getBottomBar(), &panel.getAmpPanPanel(), &panel.getEqPanel(),
                                               &panel.getDuckerPanel() };
    // Child index follows z-order from back to front, so the amp/pan, EQ and ducker panels are
    // added last.
    ASSERT_EQ (panel.getNumChildComponents(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (panel.getChildComponent (i), expectedOrder[i]) << i;

    EXPECT_TRUE (panel.isOpaque());
    const auto image = LookTest::paint (panel);
    EXPECT_EQ (image.getWidth(), 948);

    // A smaller window cuts the same way.
    editor->setSize (380, 156);
    EXPECT_EQ (panel.getDelayArea().getBounds(), R (0, 10, 219, 110));
    EXPECT_EQ (panel.getBottomBar().getBounds(), R (0, 146, 378, 10));
}

TEST (MenuBarLayout, WorkedExampleAtScaleOne)
{
    // The logo is pinned left and the maker label right (856 + 92 = 948); cells lie between, 15
    // high at y = 4 and mostly 5 apart, with gaps of 55 after the third cell and 45 after the
    // eighth.
    const auto l = Zentavo_MenuPanel::computeLayout (948, 25);
    EXPECT_EQ (l.logo, R (0, 4, 109, 16));
    EXPECT_EQ (l.maker, R (856, 4, 92, 16));

    const R cells[] = { { 127, 4, 63, 15 }, { 195, 4, 75, 15 }, { 275, 4, 28, 15 }, { 358, 4, 176, 15 },
                        { 539, 4, 20, 15 }, { 564, 4, 20, 15 }, { 589, 4, 44, 15 }, { 638, 4, 56, 15 },
                        { 739, 4, 46, 15 }, { 790, 4, 46, 15 } };
    for (int i = 0; i < Zentavo_MenuPanel::numCells; ++i)
        EXPECT_EQ (l.cells[(size_t) i], cells[i]) << "cell " << i;
}

TEST (MenuBarLayout, SmallestBarStillHasUsableCells)
{
    // On the 378x10 bar each cell is 6 high, 4 less than the bar, and at least 8 wide.
    const auto l = Zentavo_MenuPanel::computeLayout (378, 10);
    for (int i = 0; i < Zentavo_MenuPanel::numCells; ++i)
    {
        EXPECT_EQ (l.cells[(size_t) i].getHeight(), 6) << i;
        EXPECT_GE (l.cells[(size_t) i].getWidth(), 8) << i;
    }
}

TEST (MenuBarLayout, NoCellIsEmptyAndNoneOverlapAcrossTheScaleRange)
{
    for (int step = 40; step <= 800; ++step)
    {
        // Every scale from 40% to 800% in 1% steps; the panel is taken as the editor width minus
        // 2, as the open editor places it, and its menu-bar rectangle is fed to the bar's own
        // layout.
        const auto size = Editor::sizeForScale ((float) step / 100.0f);
        const auto main = Zentavo_MainPanel::computeLayout (size.x - 2, size.y);
        const auto bar = Zentavo_MenuPanel::computeLayout (main.menuBar.getWidth(), main.menuBar.getHeight());

        for (int i = 0; i < Zentavo_MenuPanel::numCells; ++i)
        {
            const auto& cell = bar.cells[(size_t) i];
            ASSERT_FALSE (cell.isEmpty()) << "scale " << step << "% cell " << i;
            // Each cell must lie between the logo and maker labels and overlap no later cell; the
            // ASSERTs end the test at the first empty cell or overlap.
            EXPECT_GE (cell.getX(), bar.logo.getRight());
            EXPECT_LE (cell.getRight(), bar.maker.getX());

            for (int j = i + 1; j < Zentavo_MenuPanel::numCells; ++j)
                ASSERT_FALSE (cell.intersects (bar.cells[(size_t) j])) << "scale " << step << "% cells " << i << "," << j;
        }
    }
}

TEST (MenuBar, ButtonsCarryTheirTextsIdsAndTooltips)
{
    ZentavoAudioProcessor processor;
    auto editor = openEditor (processor, 1.0f);
    auto& bar = editor->getMainPanel()->getMenuBar();
    ASSERT_EQ (bar.getBounds(), R (0, 0, 948, 25));

    struct Row
    {
        juce::TextButton& button;
        const char* text;
        const char* id;
        const char* tooltip;
        R bounds;
    };
    // Each row ties a button to the cell it occupies in the scale-one worked example; the tooltip
    // line must report the same tooltip the button carries.
    const Row rows[] = {
        { bar.getVersionButton(), "ver 1.0.2", "", "", { 127, 4, 63, 15 } },
        { bar.getMenuButton(), "Menu", "menu", "Plugin Menu", { 275, 4, 28, 15 } },
        { bar.getPresetNameButton(), "Preset", "preset", "Preset", { 358, 4, 176, 15 } },
        { bar.getPreviousButton(), "<", "preset_left", "Preset Change Arrow", { 539, 4, 20, 15 } },
        { bar.getNextButton(), ">", "preset_right", "Preset Change Arrow", { 564, 4, 20, 15 } },
        { bar.getSaveButton(), "Save", "save", "Save: Overwrites the existing preset", { 589, 4, 44, 15 } },
        { bar.getSaveAsButton(), "Save as", "saveas", "Save as: Saves as a new preset", { 638, 4, 56, 15 } },
        { bar.getUndoButton(), "Undo", "undo", "Undo", { 739, 4, 46, 15 } },
        { bar.getRedoButton(), "Redo", "redo", "Redo", { 790, 4, 46, 15 } },
    };

    auto& tooltipLine = editor->getMainPanel()->getBottomBar().getTooltipLine();
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.text);
        EXPECT_EQ (r.button.getButtonText(), r.text);
        EXPECT_EQ (r.button.getComponentID(), r.id);
        EXPECT_EQ (r.button.getTooltip(), r.tooltip);
        EXPECT_EQ (r.button.getBounds(), r.bounds);
        EXPECT_TRUE (r.button.isVisible());
        EXPECT_EQ (tooltipLine.getTipFor (&r.button), r.tooltip);
        EXPECT_EQ (r.button.findColour (juce::TextButton::buttonColourId).getARGB(), 0xff537d65u);
        EXPECT_EQ (r.button.findColour (juce::TextButton::buttonOnColourId).getARGB(), 0xffdbdbceu);
        EXPECT_EQ (r.button.findColour (juce::TextButton::textColourOffId).getARGB(), 0xffd4d4c8u);
        EXPECT_EQ (r.button.findColour (juce::TextButton::textColourOnId).getARGB(), 0xff537d65u);
    }

    // The version text takes no clicks: they fall through to the bar.
    bool selfClicks = true, childClicks = true;
    bar.getVersionButton().getInterceptsMouseClicks (selfClicks, childClicks);
    EXPECT_FALSE (selfClicks);
    EXPECT_FALSE (childClicks);

    EXPECT_EQ (bar.getLogoLabel().getText(), "Dizerid azaz");
    EXPECT_EQ (bar.getMakerLabel().getText(), "Kestrune");
    EXPECT_EQ (bar.getLogoLabel().getBounds(), R (0, 4, 109, 16));
    EXPECT_EQ (bar.getMakerLabel().getBounds(), R (856, 4, 92, 16));
    EXPECT_EQ (bar.getLogoLabel().findColour (juce::Label::textColourId).getARGB(), 0xffd4d4c8u);
    EXPECT_FALSE (bar.getLogoLabel().isEditableOnSingleClick() || bar.getLogoLabel().isEditableOnDoubleClick());

    // Neither the info icon, the tooltip line nor a bare panel has a tooltip.
    auto& bottom = editor->getMainPanel()->getBottomBar();
    EXPECT_EQ (tooltipLine.getTipFor (&bottom.getInfoIcon()), "");
    EXPECT_EQ (tooltipLine.getTipFor (&tooltipLine), "");
    EXPECT_EQ (tooltipLine.getTipFor (&bar), "");
    EXPECT_EQ (tooltipLine.getTipFor (nullptr), "");
    EXPECT_EQ (tooltipLine.getComponentID(), "");
    EXPECT_EQ (tooltipLine.getName(), "tooltip");

    // Behind a modal component the tip is withheld.
    juce::Component modal;
    modal.enterModalState (false);
    EXPECT_EQ (tooltipLine.getTipFor (&bar.getSaveButton()), "");
    modal.exitModalState (0);
    EXPECT_EQ (tooltipLine.getTipFor (&bar.getSaveButton()), "Save: Overwrites the existing preset");
}

TEST (MenuBar, MainMenuOpensUnderTheMenuButtonScaledToTheEditor)
{
    ZentavoAudioProcessor processor;
    auto editor = openEditor (processor, 1.0f);
    auto& button = editor->getMainPanel()->getMenuBar().getMenuButton();

    auto options = Zentavo_MenuPanel::mainMenuOptions (*editor, button);
    // For the 948-wide panel the popup is at least 190 wide with 22-pixel items; at 1900x780 these
    // grow to 380 and 45, while the target stays the menu button and the parent the editor.
    EXPECT_EQ (options.getMinimumWidth(), 190);
    EXPECT_EQ (options.getStandardItemHeight(), 22);
    EXPECT_EQ (options.getMaximumNumColumns(), 16);
    EXPECT_EQ (options.getTargetComponent(), &button);
    EXPECT_EQ (options.getParentComponent(), editor.get());

    editor->setSize (1900, 780);
    options = Zentavo_MenuPanel::mainMenuOptions (*editor, button);
    EXPECT_EQ (options.getMinimumWidth(), 380);
    EXPECT_EQ (options.getStandardItemHeight(), 45);

    // The main menu goes out with these options; the button is back to normal
    // once it is dismissed.
    PresetTest::FakeChooser* chooser = nullptr;
    PresetTest::FakeClipboard* clipboard = nullptr;
    PresetTest::FakeLauncher* launcher = nullptr;
    PresetTest::FakeDialogs* dialogs = nullptr;
    editor->setServices (PresetTest::makeFakes (chooser, clipboard, launcher, dialogs));
    button.setState (juce::Button::buttonDown);
    button.onClick();
    // The last three fields of the recorded entry equal the width, item height and column count of
    // the options at 1900x780.
    EXPECT_EQ (dialogs->menusShown, juce::StringArray ("12|380|45|16"));
    // The button was forced down first, so this shows onClick returns it to normal once the menu
    // call returns.
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
}

TEST (MenuBar, ShowsTheProcessorsPresetNameButKeepsTheLastNonEmptyOne)
{
    ZentavoAudioProcessor processor;
    processor.setPresetName ("");
    auto editor = openEditor (processor, 1.0f);
    auto& bar = editor->getMainPanel()->getMenuBar();
    auto& name = bar.getPresetNameButton();
    EXPECT_EQ (name.getButtonText(), "Preset");

    processor.setPresetName ("Warm Tape");
    // valueChanged is called by hand in place of the listener callback, which JUCE's Value
    // delivers asynchronously.
    bar.valueChanged (processor.presetNameValue);
    EXPECT_EQ (name.getButtonText(), "Warm Tape");

    processor.markPresetModified();
    bar.valueChanged (processor.presetNameValue);
    EXPECT_EQ (name.getButtonText(), "Warm Tape*");

    processor.setPresetName ("");
    bar.valueChanged (processor.presetNameValue);
    // An empty name leaves the previous text, asterisk included, rather than blanking the button.
    EXPECT_EQ (name.getButtonText(), "Warm Tape*");

    // A bar given a value that already holds a name shows it at once.
    processor.setPresetName ("Init");
    Zentavo_MenuPanel fresh;
    fresh.setPresetNameValue (processor.presetNameValue);
    EXPECT_EQ (fresh.getPresetNameButton().getButtonText(), "Init");
}

TEST (MenuBar, UndoAndRedoStepTheParameterLayer)
{
    ZentavoAudioProcessor processor;
    auto editor = openEditor (processor, 1.0f);
    auto& bar = editor->getMainPanel()->getMenuBar();
    auto tree = processor.getValueTreeState().state;
    const juce::Identifier probe ("undoprobe");

    // History is cleared and each change gets its own transaction, so each undo click reverses
    // exactly one: 2 back to 1, then 1 to no property.
    processor.undoManager.clearUndoHistory();
    processor.undoManager.beginNewTransaction();
    tree.setProperty (probe, 1, &processor.undoManager);
    processor.undoManager.beginNewTransaction();
    tree.setProperty (probe, 2, &processor.undoManager);

    bar.getUndoButton().onClick();
    EXPECT_EQ ((int) tree[probe], 1);
    bar.getUndoButton().onClick();
    EXPECT_FALSE (tree.hasProperty (probe));

    // Nothing left to undo: nothing happens.
    bar.getUndoButton().onClick();
    EXPECT_FALSE (tree.hasProperty (probe));

    bar.getRedoButton().onClick();
    // Two redos replay both transactions; a third finds nothing to redo and the value stays 2.
    bar.getRedoButton().onClick();
    EXPECT_EQ ((int) tree[probe], 2);
    bar.getRedoButton().onClick();
    EXPECT_EQ ((int) tree[probe], 2);

    // A bar outside any editor does nothing.
    Zentavo_MenuPanel loose;
    loose.getUndoButton().onClick();
    EXPECT_EQ ((int) tree[probe], 2);
}

TEST (BottomBarLayout, IconAndTooltipRectangles)
{
    struct Case
    {
        int w, h;
        R icon, tip;
    };
    // For 948x26 the icon is an 18-pixel square inset 4 and the tooltip starts 12 past it (22 + 12
    // = 34); for 378x10 the inset is 1, the icon 8 and the gap 5 (9 + 5 = 14). Zero size gives
    // empty rectangles.
    const Case cases[] = {
        { 948, 26, { 4, 4, 18, 18 }, { 34, 4, 644, 18 } },
        { 378, 10, { 1, 1, 8, 8 }, { 14, 1, 257, 8 } },
        { 0, 0, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        const auto l = Zentavo_BottomPanel::computeLayout (c.w, c.h);
        EXPECT_EQ (l.icon, c.icon) << c.w;
        EXPECT_EQ (l.tooltip, c.tip) << c.w;
    }

    ZentavoAudioProcessor processor;
    auto editor = openEditor (processor, 1.0f);
    auto& bottom = editor->getMainPanel()->getBottomBar();
    EXPECT_EQ (bottom.getInfoIcon().getBounds(), R (4, 4, 18, 18));
    EXPECT_EQ (bottom.getTooltipLine().getBounds(), R (34, 4, 644, 18));
    EXPECT_EQ (bottom.getTooltipLine().getJustificationType(), juce::Justification::centredLeft);
    EXPECT_EQ (bottom.getTooltipLine().findColour (juce::Label::textColourId).getARGB(), 0xffd0d0c4u);
    // The tooltip line runs its own 123 ms timer while the editor is open; the tick below is
    // driven by hand.
    EXPECT_TRUE (bottom.getTooltipLine().isTimerRunning());
    EXPECT_EQ (bottom.getTooltipLine().getTimerInterval(), 123);

    // No component under the pointer here: a tick empties the line.
    bottom.getTooltipLine().setText ("stale", juce::dontSendNotification);
    bottom.getTooltipLine().timerCallback();
    EXPECT_EQ (bottom.getTooltipLine().getText(), "");
}
