// The editor's X error guard on real X connections: JUCE's own and a second one standing for the host's.
// Xlib's Time, Font, Window... would clash with JUCE's names brought in by JuceHeader.h.
#define DONT_SET_USING_JUCE_NAMESPACE 1
#include "PluginEditor.h"
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

// Last: the X headers' macros break headers read after them.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

/** JUCE's own connection to the X server (JuceDisplayConnection.cpp). */
::Display* juceDisplayConnection();

namespace
{
struct ReceivedError
{
    ::Display* display;
    int errorCode, requestCode;
};

/** What reached the handler that was installed before the guard: the host's, in a real host. */
std::vector<ReceivedError> hostReceived;

int hostHandler (::Display* display, XErrorEvent* event)
{
    hostReceived.push_back ({ display, event->error_code, event->request_code });
    return 0;
}

/** A handler installed after the guard, chaining to the one it replaced as well-behaved handlers do. */
XErrorHandler belowLaterHandler = nullptr;
int laterHandlerCalls = 0;

int laterHandler (::Display* display, XErrorEvent* event)
{
    // Bounded: handlers that call each other in a loop fail the test instead of hanging it.
    if (++laterHandlerCalls > 100)
        return 0;

    return belowLaterHandler (display, event);
}

XErrorHandler currentHandler()
{
    const auto current = XSetErrorHandler (nullptr);
    XSetErrorHandler (current);
    return current;
}

struct X11ErrorGuardTest : ::testing::Test
{
    ::Display* juceDisplay = nullptr;
    ::Display* hostDisplay = nullptr;
    XErrorHandler originalHandler = nullptr;

    void SetUp() override
    {
        juceDisplay = juceDisplayConnection();
        hostDisplay = XOpenDisplay (nullptr);

        if (juceDisplay == nullptr || hostDisplay == nullptr)
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";

        hostReceived.clear();
        originalHandler = XSetErrorHandler (hostHandler);
    }

    void TearDown() override
    {
        if (originalHandler != nullptr)
            XSetErrorHandler (originalHandler);

        if (hostDisplay != nullptr)
            XCloseDisplay (hostDisplay);
    }

    static ::Window destroyedWindow (::Display* display)
    {
        const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 10, 10, 0, 0, 0);
        XDestroyWindow (display, window);
        return window;
    }

    /** Queries a window that no longer exists, as JUCE does with a window manager's frame that was
        destroyed first, and waits for the server's answer. */
    static void queryDestroyedWindow (::Display* display)
    {
        const auto window = destroyedWindow (display);
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int numChildren = 0;

        if (XQueryTree (display, window, &root, &parent, &children, &numChildren) != 0 && children != nullptr)
            XFree (children);

        XSync (display, False);
    }

    /** Whether an error on JUCE's connection reaches the host's handler now. */
    bool juceErrorReachesHost()
    {
        hostReceived.clear();
        queryDestroyedWindow (juceDisplay);
        return ! hostReceived.empty();
    }

    /** Whether an error on the host's connection reaches the host's handler now, once and as it was. */
    void expectHostErrorReachesHost()
    {
        hostReceived.clear();
        queryDestroyedWindow (hostDisplay);

        ASSERT_EQ (hostReceived.size(), 1u);
        EXPECT_EQ (hostReceived[0].display, hostDisplay);
        EXPECT_EQ (hostReceived[0].errorCode, BadWindow);
        EXPECT_EQ (hostReceived[0].requestCode, X_QueryTree);
    }
};

TEST_F (X11ErrorGuardTest, JuceErrorsStopAtTheGuardAndTheHostsPassThrough)
{
    ASSERT_TRUE (juceErrorReachesHost()) << "without a guard the host's handler sees JUCE's errors";

    {
        const X11ErrorGuard guard;

        EXPECT_FALSE (juceErrorReachesHost());
        expectHostErrorReachesHost();
    }

    EXPECT_EQ (currentHandler(), hostHandler);
    EXPECT_TRUE (juceErrorReachesHost());
}

TEST_F (X11ErrorGuardTest, AnErrorStillOnItsWayWhenTheLastGuardGoesIsCaught)
{
    {
        const X11ErrorGuard guard;

        // A request without a reply: its error comes back only when the connection is next synced.
        XMapWindow (juceDisplay, destroyedWindow (juceDisplay));
    }

    XSync (juceDisplay, False);
    EXPECT_TRUE (hostReceived.empty());
}

TEST_F (X11ErrorGuardTest, TheEditorHoldsTheGuardForItsWholeLife)
{
    const editortest::TempHome home;
    ZontrelAudioProcessor processor;
    auto editor = std::make_unique<ZontrelAudioProcessorEditor> (processor);

    EXPECT_FALSE (juceErrorReachesHost());
    expectHostErrorReachesHost();

    editor = nullptr;

    EXPECT_EQ (currentHandler(), hostHandler);
    EXPECT_TRUE (juceErrorReachesHost());
}

TEST_F (X11ErrorGuardTest, AnEditorMadeAndDeletedOnAHostsThreadUnderTheMessageManagersLockGuards)
{
    // JUCE's Linux VST3 wrapper does this until the host attaches it to its run loop: the host's thread
    // builds and deletes the editor while it holds the lock, and JUCE's messages run on another thread.
    const editortest::TempHome home;
    ZontrelAudioProcessor processor;
    bool juceErrorReachedHost = true, handlerRestored = false;
    std::atomic<bool> done { false };

    std::thread host ([&]
    {
        const juce::MessageManagerLock lock;
        auto editor = std::make_unique<ZontrelAudioProcessorEditor> (processor);
        juceErrorReachedHost = juceErrorReachesHost();
        editor = nullptr;
        handlerRestored = currentHandler() == hostHandler;
        done = true;
    });

    while (! done)
        editortest::pumpMessages (5);

    host.join();
    EXPECT_FALSE (juceErrorReachedHost);
    EXPECT_TRUE (handlerRestored);
    EXPECT_TRUE (juceErrorReachesHost());
}

TEST_F (X11ErrorGuardTest, TwoAtOnceKeepTheGuardUntilBothAreGone)
{
    // Closed in both orders: the guard leaves with the last one, whichever opened first.
    for (const bool firstClosesFirst : { true, false })
    {
        SCOPED_TRACE (firstClosesFirst ? "first closes first" : "second closes first");

        std::optional<X11ErrorGuard> first, second;
        first.emplace();
        second.emplace();

        (firstClosesFirst ? first : second).reset();
        EXPECT_FALSE (juceErrorReachesHost());
        expectHostErrorReachesHost();

        (firstClosesFirst ? second : first).reset();
        EXPECT_EQ (currentHandler(), hostHandler);
        EXPECT_TRUE (juceErrorReachesHost());
    }
}

TEST_F (X11ErrorGuardTest, AHandlerInstalledAfterTheGuardIsLeftInPlace)
{
    laterHandlerCalls = 0;

    {
        std::optional<X11ErrorGuard> guard;
        guard.emplace();
        belowLaterHandler = XSetErrorHandler (laterHandler);
        guard.reset();
    }

    EXPECT_EQ (currentHandler(), laterHandler);

    // Ours, still below the later handler, passes everything on now that no editor is open.
    EXPECT_TRUE (juceErrorReachesHost());
    expectHostErrorReachesHost();

    {
        // An editor opening again uses ours where it is: on top of the later handler as well, the two
        // would hand each host error to each other without end.
        const X11ErrorGuard guard;
        laterHandlerCalls = 0;

        EXPECT_FALSE (juceErrorReachesHost());
        expectHostErrorReachesHost();
        EXPECT_EQ (laterHandlerCalls, 2);
        EXPECT_EQ (currentHandler(), laterHandler);
    }

    // The later handler leaves as it should, putting ours back; the next editor to close removes ours.
    XSetErrorHandler (belowLaterHandler);
    { const X11ErrorGuard guard; }
    EXPECT_EQ (currentHandler(), hostHandler);
}
} // namespace
