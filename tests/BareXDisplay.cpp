#include "BareXDisplay.h"

#include <X11/Xlib.h>

#include <initializer_list>

void prepareBareXDisplay()
{
    // The connection stays open: the server forgets its atoms when its last client leaves.
    static auto* const display = []
    {
        auto* d = XOpenDisplay (nullptr);

        if (d != nullptr)
            for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                                      "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
                XInternAtom (d, name, False);

        return d;
    }();

    (void) display;
}
