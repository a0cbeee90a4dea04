#pragma once

#include <juce_core/juce_core.h>

/** Keeps the host alive through X errors on JUCE's own display connection while an editor is open.

    Xlib has one error handler per process, and in a plug-in JUCE 7.0.5 installs none (it does only in
    standalone apps), so an error on JUCE's connection reaches the host's handler; GTK2 hosts such as Ardour
    exit on any X error. JUCE's window code queries windows it does not own (XQueryTree on the window
    manager's frame of a closing editor from its focus handling, on host windows when finding the top
    level), and a window that is destroyed before the request arrives makes a BadWindow that kills the host.

    While any editor exists, errors on JUCE's connection are ignored (they describe windows that are already
    gone) and every other error goes to the handler that was installed before, so the host's own error traps
    keep working. When the last editor goes, JUCE's connection is synced first, so that errors from the
    requests already made (the editor's children tearing down) are still caught; then the previous handler is
    put back if ours is still the current one. If another handler was installed after ours, it stays, and
    ours, still reachable below it, passes every error on until an editor opens again. An error from a request
    made after the last editor is gone (a wrapper removing its own window, events JUCE reads later) is not
    covered.

    The editor holds one as its first member, so it is in place before any child window exists and leaves
    last. It is made and deleted with the message manager locked, on whichever thread the host builds the
    editor. It can go when JUCE installs its own error handler in plug-ins, or stops querying foreign
    windows. Linux only; elsewhere it is an empty class.
*/
class X11ErrorGuard
{
public:
   #if JUCE_LINUX || JUCE_BSD
    X11ErrorGuard();
    ~X11ErrorGuard();
   #else
    X11ErrorGuard() = default;
   #endif

private:
    JUCE_DECLARE_NON_COPYABLE (X11ErrorGuard)
};
