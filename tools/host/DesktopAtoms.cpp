#include "tools/host/DesktopAtoms.h"

#include <X11/Xlib.h>

#include <initializer_list>

namespace zentavo::host
{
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
} // namespace zentavo::host
