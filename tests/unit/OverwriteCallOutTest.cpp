/*
 * Tests the overwrite-preset call-out window. Its size and button layout follow the menu bar's
 * width. Its two buttons send a command to the menu handler that is an ancestor of the bar. launch
 * returns null when the bar has no parent or is not on screen. The call-out box it styles can
 * still be painted after the editor that owned the bar is destroyed. RecordingEditor takes the
 * editor's place so that the commands reaching handleMainMenuCommand can be read back in order.
 */
#include <gtest/gtest.h>

#include "editor/KsMainMenuHandler.h"
#include "editor/KsOverWritePresetWndw.h"
#include "LookTestSupport.h"
#include "core/ZentavoAudioProcessor.h"

namespace
{
    // Stands in for the editor: a component that is a menu handler.
    struct RecordingEditor : juce::Component, KsMainMenuHandler
    {
        RecordingEditor() : KsMainMenuHandler (processor, *this) {}
        ZentavoAudioProcessor processor;
        // Records each command id in arrival order, so a test can compare the whole sequence at
        // once.
        void handleMainMenuCommand (int id) override { commands.push_back (id); }
        std::vector<int> commands;
    };
}

TEST (OverwriteCallOut, SizesAndButtonRectanglesFollowTheBar)
{
    // Each case gives a bar width and, for that width, the window size and the bounds of both
    // buttons and of the question text; the 378 case is roughly the 948 case shrunk in proportion.
    struct Case { int bar; juce::Rectangle<int> window, overwrite, saveAsNew, question; };
    const Case cases[] = {
        { 948, { 218, 104 }, { 21, 59, 72, 25 }, { 125, 59, 72, 25 }, { 15, 21, 188, 16 } },
        { 378, { 86, 41 }, { 8, 23, 28, 10 }, { 50, 23, 28, 10 }, { 6, 8, 74, 6 } },
    };

    for (const auto& c : cases)
    {
        const auto size = KsOverWritePresetWndw::sizeForBarWidth (c.bar);
        EXPECT_EQ (size, c.window);

        // A null bar is enough for layout and painting, so the window can be sized and drawn
        // without any hierarchy.
        KsOverWritePresetWndw w (nullptr, "Overwrite existing file?", juce::Colour (0xff5c8a70), juce::Colour (0xffdbdbce));
        w.setSize (size.getWidth(), size.getHeight());
        EXPECT_EQ (w.getOverwriteButton().getBounds(), c.overwrite) << c.bar;
        EXPECT_EQ (w.getSaveAsNewButton().getBounds(), c.saveAsNew) << c.bar;
        EXPECT_EQ (w.getQuestionArea(), c.question) << c.bar;
        EXPECT_EQ (w.getOverwriteButton().getButtonText(), "Overwrite");
        EXPECT_EQ (w.getSaveAsNewButton().getButtonText(), "Save as new");
        // An opaque component promises to fill its whole bounds, so the background colour count
        // below also checks that paint covers it.
        EXPECT_TRUE (w.isOpaque());

        const auto image = LookTest::paint (w);
        EXPECT_GT (LookTest::count (image, juce::Colour (0xff5c8a70)), 0);
        // The text colour is counted only inside the question area, so the question must be drawn
        // there and not just anywhere in the window.
        EXPECT_GT (LookTest::count (image, juce::Colour (0xffdbdbce), w.getQuestionArea(), 40), 0);
    }
}

TEST (OverwriteCallOut, ButtonsSendTheirCommandToTheEditorAboveTheBar)
{
    // Builds editor, then main panel, then menu bar, so the handler sits two levels above the bar
    // the window is given.
    RecordingEditor editor;
    juce::Component mainPanel, menuBar;
    editor.setSize (950, 390);
    editor.addAndMakeVisible (mainPanel);
    mainPanel.addAndMakeVisible (menuBar);

    KsOverWritePresetWndw w (&menuBar, "Overwrite existing file?", juce::Colours::green, juce::Colours::white);
    w.setSize (218, 104);
    w.getOverwriteButton().triggerClick();
    w.getSaveAsNewButton().triggerClick();
    // Clicks are delivered through the message loop; the handler is what they call.
    w.choose (&w.getOverwriteButton());
    w.choose (&w.getSaveAsNewButton());
    // Overwrite sends 100000001 and Save as new sends 100000002, each once, in the order chosen.
    EXPECT_EQ (editor.commands, (std::vector<int> { 100000001, 100000002 }));

    // No editor above the bar: nothing is sent.
    juce::Component lonelyBar;
    // This bar has no ancestor at all, so no menu handler can be found from it.
    KsOverWritePresetWndw orphan (&lonelyBar, "q", juce::Colours::green, juce::Colours::white);
    orphan.choose (&orphan.getOverwriteButton());
    // The count staying at 2 shows the orphan's choice reached neither this editor nor anything
    // else recorded here.
    EXPECT_EQ (editor.commands.size(), 2u);
}

TEST (OverwriteCallOut, LaunchNeedsABarOnScreenWithAParent)
{
    juce::Component bar;
    bar.setSize (948, 25);
    // A bar with no parent component gives no window.
    EXPECT_EQ (KsOverWritePresetWndw::launch (bar, { 589, 4, 44, 15 }), nullptr);

    juce::Component parent;
    parent.addAndMakeVisible (bar);
    // Having a parent is not enough: the parent has no peer, so the bar is not showing on screen
    // and launch still returns null.
    EXPECT_EQ (KsOverWritePresetWndw::launch (bar, { 589, 4, 44, 15 }), nullptr);   // not on screen
}

TEST (OverwriteCallOut, TheBoxOutlivesTheEditorWithItsLook)
{
    // Held as the framework's asynchronous call-out holds them: the box goes
    // first, its content after it, some time after the editor may have gone.
    struct BoxHolder
    {
        // Members are destroyed in reverse order, so the box would go before the content anyway;
        // the destructor's explicit reset keeps that order visible and independent of declaration
        // order.
        std::unique_ptr<KsOverWritePresetWndw> content;
        std::unique_ptr<juce::CallOutBox> box;
        ~BoxHolder() { box.reset(); }
    } holder;

    {
        auto editor = std::make_unique<RecordingEditor>();
        editor->setSize (950, 390);
        juce::Component bar;
        bar.setSize (948, 25);
        editor->addAndMakeVisible (bar);

        // The menu bar's own use of the look, released when the editor goes.
        juce::SharedResourcePointer<KsCLAF_PresetButton> barLook;
        // The content is created inside the scope but owned by the holder, so it outlives the bar
        // and the editor that it points to.
        holder.content = std::make_unique<KsOverWritePresetWndw> (&bar, "Overwrite existing file?",
                                                                  juce::Colour (0xff5c8a70), juce::Colour (0xffdbdbce));
        holder.content->setSize (218, 104);
        // The box is anchored to the rectangle (633, 19, 44, 15) in the editor's coordinates, with
        // the editor as its parent.
        holder.box = std::make_unique<juce::CallOutBox> (*holder.content, juce::Rectangle<int> (633, 19, 44, 15),
                                                         editor.get());
        // styleBox gives the box its look and bubble colours; the outline colour checked below is
        // neither of the two colours passed in.
        holder.content->styleBox (*holder.box);
        // The box must use the very instance that barLook shares, not a copy; a
        // SharedResourcePointer deletes its object when the last pointer to it goes.
        EXPECT_EQ (&holder.box->getLookAndFeel(), static_cast<juce::LookAndFeel*> (&*barLook));
        EXPECT_EQ (holder.box->findColour (juce::BubbleComponent::backgroundColourId), juce::Colour (0xff5c8a70));
        EXPECT_EQ (holder.box->findColour (juce::BubbleComponent::outlineColourId), juce::Colour (0xffc7c7bb));
    }

    // Still drawn with a live look; a late click sends nothing and only closes.
    const auto image = LookTest::paint (*holder.box);
    // Painting after the scope ends shows the look is still alive even though barLook and the
    // editor are gone.
    EXPECT_GT (LookTest::count (image, juce::Colour (0xff5c8a70)), 0);
    // A choice made after the editor is gone must not reach the destroyed editor; this call only
    // has to complete.
    holder.content->choose (&holder.content->getOverwriteButton());
}
