#include <gtest/gtest.h>

#include "core/ZentavoAudioProcessor.h"
#include "editor/KsMainMenuHandler.h"

#include <cstdlib>

// Copy and paste through the real system clipboard. It needs a display: the
// test suite runs it once more under a virtual one, and skips it elsewhere.
TEST (ClipboardDisplay, CopyThenPasteRoundTripsTheState)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";

    constexpr int ampVolRow = 43;
    ZentavoAudioProcessor processor;
    juce::Component owner;

    // The menu handler with the desktop's own services, as the editor holds it.
    auto editor = std::make_unique<KsMainMenuHandler> (processor, owner);

    processor.setParameterByIndex (ampVolRow, 0.25f);
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdCopyPreset);

    const auto text = juce::SystemClipboard::getTextFromClipboard();
    EXPECT_TRUE (text.startsWith ("<DIZERIDAZAZ ")) << text.substring (0, 60);
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_FALSE (text.contains ("<?xml"));

    processor.setParameterByIndex (ampVolRow, 0.75f);
    editor->handleMainMenuCommand (KsMainMenuHandler::cmdPastePreset);
    ASSERT_TRUE (processor.statePending);
    processor.timerCallback (6);
    processor.timerCallback (7);
    processor.timerCallback (8);
    EXPECT_NEAR (processor.getParameterByIndex (ampVolRow), 0.25f, 1.0e-6f);
}
