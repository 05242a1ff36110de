#include "tools/host/EditorMode.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <atomic>
#include <memory>
#include <ostream>

namespace zentavo::host
{
namespace
{
    void pump (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    // Runs the message loop until every message posted before this call has
    // been delivered (the queue is first-in first-out, so a marker posted now
    // runs after them). A fixed settle time is not enough: under load a
    // message posted near its end is still queued when the next step starts.
    bool flushPendingMessages()
    {
        auto delivered = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([delivered] { delivered->store (true); });

        const auto deadline = juce::Time::getMillisecondCounter() + 5000;
        while (! delivered->load() && juce::Time::getMillisecondCounter() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        return delivered->load();
    }

    // The framework's X11 embedding (used for a hosted VST3 view) answers the
    // embedded window's configure events with an asynchronous call that holds
    // a bare pointer to the embedding component, and nothing cancels it when
    // that component is deleted. Taking the plug-in's window out first stops
    // new calls; the caller then drains the ones already queued, so none can
    // outlive the component. The framework's own teardown does the same
    // removal, only without draining in between.
    void detachEmbeddedWindows (juce::Component& component)
    {
       #if JUCE_LINUX || JUCE_BSD
        if (auto* embedded = dynamic_cast<juce::XEmbedComponent*> (&component))
            embedded->removeClient();
       #endif

        for (auto* child : component.getChildren())
            detachEmbeddedWindows (*child);
    }
} // namespace

namespace
{
    // A bare top-level window as a DAW would give the plug-in's view.
    class HostWindow : public juce::DocumentWindow
    {
    public:
        explicit HostWindow (juce::AudioProcessorEditor& editor)
            : juce::DocumentWindow ("Zentavo_free", juce::Colours::black, 0, true)
        {
            setUsingNativeTitleBar (false);
            setTitleBarHeight (0);
            setContentNonOwned (&editor, true);
            setResizable (editor.isResizable(), false);
            setTopLeftPosition (20, 20);
            setVisible (true);
        }

        void closeButtonPressed() override {}
    };
}

int runEditorCycles (juce::AudioPluginInstance& plugin, const EditorCycleOptions& options, std::ostream& log)
{
    if (! plugin.hasEditor())
    {
        log << "error: no editor\n";
        return 1;
    }

    int failures = 0;
    for (int cycle = 0; cycle < options.cycles; ++cycle)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditor());
        if (editor == nullptr)
        {
            log << "error: cycle " << cycle << " created no editor\n";
            return 1;
        }

        auto window = std::make_unique<HostWindow> (*editor);
        pump (options.settleMs);

        const auto opened = editor->getBounds();
        if (opened.getWidth() < 100 || opened.getHeight() < 50)
        {
            log << "error: cycle " << cycle << " opened at " << opened.getWidth() << "x" << opened.getHeight() << "\n";
            ++failures;
        }

        // Grow by half, then back, as a host's own resize would.
        const auto grown = juce::Rectangle<int> (opened.getWidth() * 3 / 2, opened.getHeight() * 3 / 2);
        editor->setSize (grown.getWidth(), grown.getHeight());
        pump (options.settleMs);
        const auto resized = editor->getBounds();
        editor->setSize (opened.getWidth(), opened.getHeight());
        pump (options.settleMs);

        log << "cycle " << cycle << ": opened " << opened.getWidth() << "x" << opened.getHeight() << ", resized "
            << resized.getWidth() << "x" << resized.getHeight() << "\n";

        // Close as a careful host does: detach the embedded view, let every
        // queued call into the editor run, and only then delete the window,
        // the editor, and (in the caller) the instance, never inside a callback.
        detachEmbeddedWindows (*editor);
        bool drained = flushPendingMessages();
        window.reset();
        drained = flushPendingMessages() && drained;
        editor.reset();
        drained = flushPendingMessages() && drained;
        pump (options.settleMs);

        if (! drained)
        {
            log << "error: cycle " << cycle << " left messages undelivered on close\n";
            ++failures;
        }
    }

    log << "editor cycles: " << options.cycles << ", failures: " << failures << "\n";
    return failures == 0 ? 0 : 1;
}
} // namespace zentavo::host
