// JUCE declares its X11 classes only with the X headers, which stay inside this file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "X11ErrorGuard.h"

#if JUCE_LINUX || JUCE_BSD

#include <atomic>

namespace
{
// Editors come and go with the message manager locked, not always on its thread: before a host attaches
// JUCE's Linux VST3 wrapper to its run loop, the wrapper makes and deletes the editor on the host's own
// thread under a MessageManagerLock, while JUCE's messages run on a thread of the wrapper's. The lock is
// what keeps these counts and the handler's installation in order. The handler itself runs on whichever
// thread's request failed.
int numGuards = 0;
bool handlerInstalled = false;   // ours is in Xlib's chain, current or below a later one
std::atomic<::Display*> guardedDisplay { nullptr };
std::atomic<XErrorHandler> previousHandler { nullptr };

int handleXError (::Display* display, XErrorEvent* event)
{
    if (display == guardedDisplay.load())
        return 0;

    if (const auto previous = previousHandler.load())
        return previous (display, event);

    return 0;
}
} // namespace

X11ErrorGuard::X11ErrorGuard()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

    if (numGuards++ > 0)
        return;

    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr)
        return;

    guardedDisplay = display;

    // Still installed below a later handler: that one passes our errors down to us, and installing ours
    // again on top of it would make the two call each other for every error.
    if (! handlerInstalled)
    {
        previousHandler = juce::X11Symbols::getInstance()->xSetErrorHandler (handleXError);
        handlerInstalled = true;
    }
}

X11ErrorGuard::~X11ErrorGuard()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

    if (--numGuards > 0)
        return;

    auto* display = guardedDisplay.load();

    if (display == nullptr)
        return;

    auto& x11 = *juce::X11Symbols::getInstance();

    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        x11.xSync (display, False);
    }

    guardedDisplay = nullptr;

    // Xlib only tells the current handler by replacing it: a later one is put straight back.
    const auto current = x11.xSetErrorHandler (previousHandler.load());

    if (current == handleXError)
        handlerInstalled = false;
    else
        x11.xSetErrorHandler (current);
}

#endif
