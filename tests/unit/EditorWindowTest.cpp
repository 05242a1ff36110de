/*
 * Opens the plugin editor through its processor and checks how it sizes, resizes, guards preset
 * loads, takes dropped files and shares its look. Each fixture test calls createEditor on one
 * processor whose scale and corner-resizer flag SetUp resets. No test waits on a timer: each calls
 * timerCallback with that timer's id, so the step runs at once and its effect is checked straight
 * after. TearDown writes the defaults back through the setters and saves them, because other
 * processors in the same run load those settings.
 */
#include "core/ZentavoAudioProcessor.h"
#include "editor/ZentavoAudioProcessorEditor.h"
#include "LookTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    using Editor = ZentavoAudioProcessorEditor;

    // SetUp writes the fields directly, so only TearDown goes through the setters and the settings
    // file.
    struct EditorFixture : public ::testing::Test
    {
        ZentavoAudioProcessor processor;

        void SetUp() override
        {
            processor.scaleFactor = 1.0f;
            processor.resizeRightCorner = true;
        }

        // Later processors of this run read the settings file: leave it as found.
        void TearDown() override
        {
            processor.setResizeRightCorner (true);
            processor.setScaleFactor (1.0f);
            processor.saveSettings();
        }

        // createEditor returns the base editor type, so the result is cast to reach the concrete
        // editor's accessors and timer ids. The unique_ptr owns the editor, and reset() destroys
        // it.
        std::unique_ptr<Editor> openEditor()
        {
            return std::unique_ptr<Editor> (static_cast<Editor*> (processor.createEditor()));
        }
    };

    // One row of the expected opening size for a stored scale, based on 950 x 390.
    struct OpenSize
    {
        float scale;
        int width, height;
    };
}

TEST_F (EditorFixture, OpensAtTheStoredScale)
{
    // The 0.4 and 8.0 rows are the constrainer's minimum and maximum sizes. For the 1.3 row, 1.3f
    // is slightly below 1.3, so 390 x 1.3f is just under 507; the row expects 506, which is
    // truncation, not rounding to nearest.
    const OpenSize cases[] = { { 1.0f, 950, 390 }, { 1.5f, 1425, 585 }, { 0.5f, 475, 195 },
                               { 0.4f, 380, 156 }, { 1.3f, 1235, 506 }, { 8.0f, 7600, 3120 } };

    for (const auto& c : cases)
    {
        processor.scaleFactor = c.scale;
        auto editor = openEditor();
        EXPECT_EQ (editor->getWidth(), c.width) << c.scale;
        EXPECT_EQ (editor->getHeight(), c.height) << c.scale;

        ASSERT_NE (editor->getMainPanel(), nullptr);
        // The main panel sits one pixel in from the left and right and takes the full height. For
        // example, scale 1.5 gives (1, 0, 1423, 585).
        EXPECT_EQ (editor->getMainPanel()->getBounds(), juce::Rectangle<int> (1, 0, c.width - 2, c.height)) << c.scale;
        EXPECT_EQ (editor->getMainPanel()->getParentComponent(), editor.get());
    }
}

// A stored windowSize of 1200 x 800 is ignored when the editor opens; scaleFactor alone picks 950
// x 390.
TEST_F (EditorFixture, StoredWindowSizeDoesNotDecideTheOpeningSize)
{
    processor.scaleFactor = 1.0f;
    processor.windowSize = { 1200, 800 };
    auto editor = openEditor();
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 950, 390));
}

TEST_F (EditorFixture, CornerResizerKeepsRatioAndLimits)
{
    processor.scaleFactor = 1.0f;
    processor.resizeRightCorner = true;
    auto editor = openEditor();

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // These limits are the 0.4 and 8.0 scale sizes of 950 x 390, and the aspect ratio is the base
    // 950 / 390.
    EXPECT_EQ (constrainer->getMinimumWidth(), 380);
    EXPECT_EQ (constrainer->getMinimumHeight(), 156);
    EXPECT_EQ (constrainer->getMaximumWidth(), 7600);
    EXPECT_EQ (constrainer->getMaximumHeight(), 3120);
    EXPECT_NEAR (constrainer->getFixedAspectRatio(), 950.0 / 390.0, 1e-9);
    EXPECT_TRUE (editor->isResizable());

    // A drag asks for any size; the constrainer brings it back to the ratio
    // and inside the limits.
    editor->setBoundsConstrained ({ 0, 0, 20000, 300 });
    EXPECT_LE (editor->getWidth(), 7600);
    EXPECT_LE (editor->getHeight(), 3120);
    // The 0.02 tolerance leaves room for rounding to whole pixels while keeping the ratio.
    EXPECT_NEAR ((double) editor->getWidth() / editor->getHeight(), 950.0 / 390.0, 0.02);

    editor->setBoundsConstrained ({ 0, 0, 10, 10 });
    // A 10 x 10 request is clamped up to the minimum.
    EXPECT_EQ (editor->getWidth(), 380);
    EXPECT_EQ (editor->getHeight(), 156);

    // With the corner resizer off, the editor reports it is not resizable, and a 1000 x 500
    // request leaves the size at 380 x 156.
    editor->setCornerResizerEnabled (false);
    EXPECT_FALSE (editor->isResizable());
    editor->setBoundsConstrained ({ 0, 0, 1000, 500 });
    EXPECT_EQ (editor->getWidth(), 380);
    EXPECT_EQ (editor->getHeight(), 156);
}

TEST_F (EditorFixture, WindowSizeIsStoredAfterAResizeOnlyWithTheCornerResizer)
{
    processor.scaleFactor = 1.0f;
    processor.resizeRightCorner = true;
    auto editor = openEditor();

    // A resize to the 1.5 scale size starts the store timer with a 300 ms interval rather than
    // storing at once. The callback is then fired by hand.
    editor->setSize (1425, 585);
    EXPECT_TRUE (editor->isTimerRunning (Editor::windowSizeStoreTimer));
    EXPECT_EQ (editor->getTimerInterval (Editor::windowSizeStoreTimer), 300);
    editor->timerCallback (Editor::windowSizeStoreTimer);
    EXPECT_FALSE (editor->isTimerRunning (Editor::windowSizeStoreTimer));
    // The callback derives the scale as 1425 / 950 = 1.5, stores it along with the window size,
    // and stops its timer.
    EXPECT_EQ (processor.scaleFactor, 1.5f);
    EXPECT_EQ (processor.getWindowSize().width, 1425);
    EXPECT_EQ (processor.getWindowSize().height, 585);

    // The next editor opens at the stored scale.
    editor.reset();
    // A fresh editor opens at 950 x 1.5 = 1425 because the scale was stored.
    EXPECT_EQ (openEditor()->getWidth(), 1425);

    // With the corner resizer off, a resize to the 0.5 size followed by the store callback leaves
    // the scale at 1.5.
    processor.resizeRightCorner = false;
    editor = openEditor();
    editor->setSize (475, 195);
    editor->timerCallback (Editor::windowSizeStoreTimer);
    EXPECT_EQ (processor.scaleFactor, 1.5f);
}

TEST_F (EditorFixture, PresetLoadGuardTakesOneLoadUntilTheProcessorHasSettled)
{
    auto editor = openEditor();
    EXPECT_FALSE (editor->isPresetLoadBusy());
    // Right after opening, the guard timer runs with openingGuardMs, yet the editor does not
    // report a busy load.
    EXPECT_EQ (editor->getTimerInterval (Editor::presetLoadGuardTimer), Editor::openingGuardMs);

    // An accepted load sets the busy flag and re-arms the guard timer with loadGuardMs.
    EXPECT_TRUE (editor->loadPresetGuarded (1));
    EXPECT_TRUE (editor->isPresetLoadBusy());
    EXPECT_EQ (editor->getTimerInterval (Editor::presetLoadGuardTimer), Editor::loadGuardMs);

    // A second request within the 200 ms is dropped.
    EXPECT_FALSE (editor->loadPresetGuarded (2));

    // While the processor still applies the state, the guard holds and looks
    // again 60 ms later.
    processor.statePending = true;
    // While statePending is set, the callback keeps the guard busy and re-arms it with
    // pendingRecheckMs instead of releasing it.
    editor->timerCallback (Editor::presetLoadGuardTimer);
    EXPECT_TRUE (editor->isPresetLoadBusy());
    EXPECT_EQ (editor->getTimerInterval (Editor::presetLoadGuardTimer), Editor::pendingRecheckMs);
    EXPECT_FALSE (editor->loadPresetGuarded (2));

    processor.statePending = false;
    // Once the processor has settled, one callback clears the busy flag and stops the timer, so
    // the next request is accepted.
    editor->timerCallback (Editor::presetLoadGuardTimer);
    EXPECT_FALSE (editor->isPresetLoadBusy());
    EXPECT_FALSE (editor->isTimerRunning (Editor::presetLoadGuardTimer));
    EXPECT_TRUE (editor->loadPresetGuarded (2));

    // A state queued by anybody else blocks a load as well.
    editor->timerCallback (Editor::presetLoadGuardTimer);
    // The callback above released the load taken at 153, so this refusal comes from statePending
    // alone.
    processor.statePending = true;
    EXPECT_FALSE (editor->loadPresetGuarded (3));
    processor.statePending = false;
}

// presetFileFromDrop looks only at the first path. It returns that file only when the path is a
// full path to an existing regular file ending in lower-case .zip; otherwise the expected path is
// empty.
TEST (EditorDrop, OnlyAnExistingZipArchiveAsFirstFileIsTaken)
{
    // A fresh, not-yet-existing child of the temp folder keeps runs from meeting each other's
    // files.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("zentavo-drop", "");
    ASSERT_TRUE (folder.createDirectory());
    // Each file gets one character of text so that it exists as a regular file.
    const auto make = [&folder] (const char* name)
    {
        auto f = folder.getChildFile (name);
        f.replaceWithText ("x");
        return f.getFullPathName();
    };

    const auto zip = make ("preset.zip");
    const auto upper = make ("upper.ZIP");
    const auto mixed = make ("mixed.Zip");
    const auto entry = make ("entry.kspreset");
    const auto second = make ("second.zip");
    const auto noExt = make ("zip");
    // A directory named folder.zip checks that the name alone does not qualify a path.
    folder.getChildFile ("folder.zip").createDirectory();
    const auto dir = folder.getChildFile ("folder.zip").getFullPathName();
    const auto missing = folder.getChildFile ("missing.zip").getFullPathName();

    struct Case
    {
        juce::StringArray files;
        juce::String expected;
    };
    const Case cases[] = {
        { { zip }, zip },
        { { upper }, {} },
        { { mixed }, {} },
        { { entry }, {} },
        { { dir }, {} },
        { { missing }, {} },
        { { noExt }, {} },
        { {}, {} },
        { { "preset.zip" }, {} },            // not a full path
        { { zip, second }, zip },            // only the first is loaded
        { { entry, zip }, {} },              // the first decides
    };

    for (const auto& c : cases)
        EXPECT_EQ (Editor::presetFileFromDrop (c.files).getFullPathName(), c.expected)
            << c.files.joinIntoString (" | ");

    // EXPECT failures do not return early, so the folder is removed whenever it was created.
    folder.deleteRecursively();
}

TEST_F (EditorFixture, DropsAreWelcomeAndForeignFilesChangeNothing)
{
    auto editor = openEditor();
    // Any drag is welcomed, even a .txt path; the filtering happens only when the files are
    // dropped.
    EXPECT_TRUE (editor->isInterestedInFileDrag ({ "/tmp/anything.txt" }));

    const auto before = processor.createPresetXml().toString();
    // Neither list starts with an existing lower-case .zip, so nothing is queued, no guard is
    // taken and the preset XML stays the same.
    editor->filesDropped ({ "/nonexistent/file.ZIP", "/nonexistent/a.zip" }, 0, 0);
    editor->filesDropped ({}, 0, 0);
    EXPECT_FALSE (processor.statePending.load());
    EXPECT_FALSE (editor->isPresetLoadBusy());
    EXPECT_EQ (processor.createPresetXml().toString(), before);
}

TEST_F (EditorFixture, LargeRandomiserGroupsReleaseTheWorkListShortlyAfter)
{
    auto editor = openEditor();

    // A group called with false does not start the release timer.
    editor->randomiseGroup ("DL", false);
    EXPECT_FALSE (editor->isTimerRunning (Editor::workListReleaseTimer));

    for (const char* group : { "ALL", "FX1", "FX2" })
    {
        // The timer is stopped first, so the check below sees only the start made by this call.
        editor->stopTimer (Editor::workListReleaseTimer);
        editor->randomiseGroup (group, true);
        EXPECT_TRUE (editor->isTimerRunning (Editor::workListReleaseTimer)) << group;
        EXPECT_EQ (editor->getTimerInterval (Editor::workListReleaseTimer), 20) << group;
    }

    editor->stopTimer (Editor::workListReleaseTimer);
    // The lower-case name called with false leaves the timer stopped.
    editor->randomiseGroup ("all", false);
    EXPECT_FALSE (editor->isTimerRunning (Editor::workListReleaseTimer));

    // The list is filled so that the release has something to free. Empty size plus zero capacity
    // show the memory is handed back, not just cleared.
    processor.randomiseWorkList.assign (500, 7);
    editor->timerCallback (Editor::workListReleaseTimer);
    EXPECT_TRUE (processor.randomiseWorkList.empty());
    EXPECT_EQ (processor.randomiseWorkList.capacity(), 0u);
}

TEST_F (EditorFixture, MasterLockSyncWaitsForTheEditorAndDiesWithIt)
{
    auto editor = openEditor();
    // The sync timer starts when the editor opens. One callback stops it, so it fires once per
    // editor.
    EXPECT_TRUE (editor->isTimerRunning (Editor::masterLockSyncTimer));
    EXPECT_EQ (editor->getTimerInterval (Editor::masterLockSyncTimer), 1800);
    editor->timerCallback (Editor::masterLockSyncTimer);
    EXPECT_FALSE (editor->isTimerRunning (Editor::masterLockSyncTimer));
}

TEST_F (EditorFixture, InstallsTheSharedBaseLookWithTheEditorColours)
{
    auto editor = openEditor();
    auto& def = juce::LookAndFeel::getDefaultLookAndFeel();
    // Opening an editor replaces the default look with a KsCLAF_Base. The colours below are read
    // from that shared default.
    ASSERT_NE (dynamic_cast<KsCLAF_Base*> (&def), nullptr);

    const std::pair<int, juce::uint32> colours[] = {
        { juce::TextButton::buttonColourId, 0x00000000 },
        { juce::TextButton::buttonOnColourId, 0x00000000 },
        { juce::TextButton::textColourOnId, 0xffffffff },
        { juce::TextButton::textColourOffId, 0xffffffff },
        { juce::PopupMenu::backgroundColourId, 0xff585552 },
        { juce::PopupMenu::textColourId, 0xffdbdbce },
        { juce::PopupMenu::highlightedTextColourId, 0xff585552 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xffdbdbce },
        { juce::AlertWindow::textColourId, 0xffffffff },
        { juce::AlertWindow::backgroundColourId, 0xff248984 },
        { juce::BubbleComponent::backgroundColourId, 0xff248984 },
        { juce::BubbleComponent::outlineColourId, 0xffffffff },
    };
    for (const auto& [id, argb] : colours)
        EXPECT_EQ (def.findColour (id).getARGB(), argb) << std::hex << id;

    const auto image = LookTest::paint (*editor);
    // Columns 0 and 949 lie outside the main panel, which spans x 1 to 948, so these pixels come
    // from the editor's own painting.
    EXPECT_TRUE (LookTest::near (image.getPixelAt (0, 200), juce::Colour (0xff202020)));
    EXPECT_TRUE (LookTest::near (image.getPixelAt (949, 200), juce::Colour (0xff202020)));
}

TEST (EditorSharing, TwoEditorsShareOneLookAndClosingOneKeepsTheOthersFonts)
{
    ZentavoAudioProcessor first, second;
    std::unique_ptr<juce::AudioProcessorEditor> a (first.createEditor());
    auto* look = &juce::LookAndFeel::getDefaultLookAndFeel();
    ASSERT_NE (dynamic_cast<KsCLAF_Base*> (look), nullptr);

    std::unique_ptr<juce::AudioProcessorEditor> b (second.createEditor());
    // The second editor reuses the look object the first one installed.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), look);
    juce::SharedResourcePointer<GuiPalette> palette;
    // This SharedResourcePointer adds a reference of its own, which is included in paletteUsers.
    const int paletteUsers = palette.getReferenceCount();

    // Closing one editor keeps the shared look but drops that editor's palette reference.
    a.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), look);
    EXPECT_LT (palette.getReferenceCount(), paletteUsers);

    // The remaining editor still draws its text with the embedded faces.
    const auto face = juce::Font ("SemiBold", 12.0f, juce::Font::plain).getTypefacePtr();
    ASSERT_NE (face, nullptr);
    // A name other than the default sans-serif shows the embedded face is still registered after
    // the first editor closed.
    EXPECT_NE (face->getName(), juce::Font::getDefaultSansSerifFontName());

    b.reset();
    // Once the last editor is gone, the default look is no longer a KsCLAF_Base.
    EXPECT_EQ (dynamic_cast<KsCLAF_Base*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

TEST_F (EditorFixture, AboutWindowCoversTheEditorAndAClickHidesIt)
{
    auto editor = openEditor();
    EXPECT_EQ (editor->getAboutWindow(), nullptr);

    editor->showAboutWindow();
    auto* first = editor->getAboutWindow();
    ASSERT_NE (first, nullptr);
    // The about window fills the editor and sits above the main panel in child order.
    EXPECT_EQ (first->getBounds(), editor->getLocalBounds());
    EXPECT_TRUE (first->isVisible());
    EXPECT_EQ (first->getMessage(), KsMessageWindow::aboutText());
    EXPECT_GT (editor->getIndexOfChildComponent (first), editor->getIndexOfChildComponent (editor->getMainPanel()));

    editor->showAboutWindow();
    auto* second = editor->getAboutWindow();
    int windows = 0;
    for (auto* child : editor->getChildren())
        windows += dynamic_cast<KsMessageWindow*> (child) != nullptr ? 1 : 0;
    // A second show reuses the window instead of adding another, so exactly one KsMessageWindow
    // child exists.
    EXPECT_EQ (windows, 1);

    // The picture: black all round, the box in the middle.
    const auto image = LookTest::paint (*editor);
    // At 950 x 390 the box starts at 136 (see MessageWindowLayout), so (20, 20) lies outside it
    // and (140, 140) inside.
    EXPECT_TRUE (LookTest::near (image.getPixelAt (20, 20), juce::Colour (0xff000000)));
    EXPECT_TRUE (LookTest::near (image.getPixelAt (140, 140), juce::Colour (0xff5c8a70)));

    // Resizing the editor leaves the window where it was.
    editor->setSize (1425, 585);
    // The window keeps its opening bounds when the editor grows to 1425 x 585.
    EXPECT_EQ (second->getBounds(), juce::Rectangle<int> (0, 0, 950, 390));

    // A click on the black area hides it; it stays allocated, behind the rest.
    const auto event = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f },
                                         {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, second, second, juce::Time::getCurrentTime(),
                                         { 5.0f, 5.0f }, juce::Time::getCurrentTime(), 1, false);
    // A press at (5, 5), outside the box, hides the window. It remains the editor's about window
    // and moves to child index 0, behind the main panel.
    second->mouseDown (event);
    EXPECT_FALSE (second->isVisible());
    EXPECT_EQ (editor->getAboutWindow(), second);
    EXPECT_EQ (editor->getIndexOfChildComponent (second), 0);
}

TEST (MessageWindowLayout, BoxAndTextAreaOfTheEditorSizes)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> box, text;
    };
    const Case cases[] = {
        { 950, 390, { 136, 136, 678, 118 }, { 153, 153, 644, 76 } },
        { 0, 0, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
        { 10, 400, { 140, 140, 0, 120 }, { 158, 158, 0, 76 } },
    };

    for (const auto& c : cases)
    {
        // In these rows the box inset equals 0.35 x height, truncated (390 gives 136, 400 gives
        // 140). The box width is the width minus two insets, clamped at 0. For example, 950 - 272
        // = 678.
        const auto l = KsMessageWindow::computeLayout (c.width, c.height);
        EXPECT_EQ (l.box, c.box) << c.width << "x" << c.height;
        EXPECT_EQ (l.textArea, c.text) << c.width << "x" << c.height;
    }

    // 76 x 0.16 = 12.16.
    EXPECT_FLOAT_EQ (KsMessageWindow::textPointHeight (76), 12.16f);
    EXPECT_EQ (KsMessageWindow::aboutText(), "\n \n\n");
}
