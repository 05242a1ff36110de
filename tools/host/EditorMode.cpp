#include "tools/host/EditorMode.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <X11/Xlib.h>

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

// A bare X server with no window manager (as under xvfb-run) has never
// heard of the desktop atoms the framework looks up without creating them,
// and a property change on atom 0 kills the process. A desktop session
// has them all; give the bare server the same. The connection stays open:
// a bare server forgets its atoms when its last client disconnects.
void internDesktopAtoms()
{
    static auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;

    for (const char* name : { "CLIPBOARD", "JXSelectionWindowProperty", "KWM_WIN_DECORATION", "TARGETS",
                              "UTF8_STRING", "WM_CHANGE_STATE", "WM_DELETE_WINDOW", "WM_PROTOCOLS", "WM_STATE",
                              "WM_TAKE_FOCUS", "XdndActionAsk", "XdndActionCopy", "XdndActionDescription",
                              "XdndActionLink", "XdndActionList", "XdndActionMove", "XdndActionPrivate",
                              "XdndAware", "XdndDrop", "XdndEnter", "XdndFinished", "XdndLeave", "XdndPosition",
                              "XdndSelection", "XdndStatus", "XdndTypeList", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
                              "_MOTIF_WM_HINTS", "_NET_ACTIVE_WINDOW", "_NET_FRAME_EXTENTS",
                              "_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_MINIMIZE",
                              "_NET_WM_ACTION_RESIZE", "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ICON", "_NET_WM_PID",
                              "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_FULLSCREEN",
                              "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_MAXIMIZED_HORZ",
                              "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_USER_TIME",
                              "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_NORMAL",
                              "_NET_WORKAREA", "_WIN_HINTS", "_XEMBED", "_XEMBED_INFO" })
        XInternAtom (display, name, False);

    XSync (display, False);
}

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
