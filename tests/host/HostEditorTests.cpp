// The built plug-ins' editors as a host shows them: in a window of the host's, under the test's X display.
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fstream>
#include <mutex>

using ZontrelHost::Format;
using ZontrelHost::formatLabel;
using ZontrelHost::pump;

namespace
{
/** The resident memory of this process in kilobytes (Linux). */
long residentKilobytes()
{
    std::ifstream status ("/proc/self/status");
    std::string line;

    while (std::getline (status, line))
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::stol (line.substr (6));

    return 0;
}

/** How many pixels of an area of a window are anything but black, as the X server shows them. */
int nonBlackPixels (juce::Component& window, juce::Rectangle<int> area)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr || window.getPeer() == nullptr)
        return -1;

    int count = 0;
    const auto handle = (::Window) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle();

    if (auto* image = XGetImage (display, handle, area.getX(), area.getY(), (unsigned) area.getWidth(), (unsigned) area.getHeight(),
                                 AllPlanes, ZPixmap))
    {
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                count += (XGetPixel (image, x, y) & 0xffffff) != 0 ? 1 : 0;

        XDestroyImage (image);
    }
    else
    {
        count = -1;
    }

    XCloseDisplay (display);
    return count;
}

/** A host's window around a plug-in's editor. */
struct HostWindow : juce::DocumentWindow
{
    explicit HostWindow (juce::AudioProcessorEditor* editor)
        : juce::DocumentWindow ("Host", juce::Colours::black, 0, true)
    {
        setUsingNativeTitleBar (true);
        setContentNonOwned (editor, true);
        setVisible (true);
    }

    void closeButtonPressed() override {}
};

struct HostedEditor : public ::testing::TestWithParam<Format>
{
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "a hosted editor needs an X display (run under xvfb-run)";

        // The editor keeps its width in the user's preferences: each test gets a folder of its own, so
        // that tests running side by side do not share one file.
        configHome = ZontrelHost::makeTemporaryConfigHome();

        juce::String error;
        instance = ZontrelHost::load (GetParam(), 48000.0, 512, error);
        ASSERT_NE (instance, nullptr) << error;
    }

    void TearDown() override
    {
        window = nullptr;
        editor = nullptr;

        if (instance != nullptr)
            instance->releaseResources();

        configHome.deleteRecursively();
    }

    void openEditor()
    {
        editor.reset (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setVisible (true);
        editor->addToDesktop (0);
        pump (150);
    }

    void closeEditor()
    {
        // JUCE 7.0.5's window embedding (the host side) answers some X events with a message that points
        // back at itself; one still queued when the window goes reaches freed memory. Let the queue run dry
        // first, as a host's event loop would between the user's actions.
        pump (250);
        window = nullptr;
        editor = nullptr;
        pump (50);
    }

    juce::File configHome;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<HostWindow> window;
};
} // namespace

TEST_P (HostedEditor, OpensAtItsStoredSizeAndKeepsTwoToOneWhenTheHostResizesIt)
{
    openEditor();
    EXPECT_EQ (editor->getWidth(), 800);
    EXPECT_EQ (editor->getHeight(), 400);

    editor->setSize (1000, 500);
    pump (150);
    EXPECT_EQ (editor->getWidth(), 1000);
    EXPECT_EQ (editor->getHeight(), 500);

    // The width is the user's: the next editor opens at it.
    closeEditor();
    openEditor();
    EXPECT_EQ (editor->getWidth(), 1000);
    EXPECT_EQ (editor->getHeight(), 500);

    // A host that asks for another shape: a VST3 host lets the plug-in fit the size first; JUCE's LV2 host
    // keeps its window at the size it asked for, and the plug-in fits a 2:1 editor inside it (below), and
    // so opens next time.
    editor->setSize (1000, 600);
    pump (150);

    if (GetParam() == Format::vst3)
    {
        EXPECT_EQ (editor->getWidth(), 1000);
        EXPECT_EQ (editor->getHeight(), 500);
    }

    closeEditor();
    openEditor();
    EXPECT_EQ (editor->getWidth(), 2 * editor->getHeight());
    EXPECT_GE (editor->getWidth(), 500);
    EXPECT_LE (editor->getWidth(), 1500);
}

TEST_P (HostedEditor, OpensAndClosesTwentyTimesWithoutGrowing)
{
    long afterWarmUp = 0;

    for (int i = 0; i < 20; ++i)
    {
        openEditor();
        ASSERT_EQ (editor->getWidth(), 800) << i;
        closeEditor();

        if (i == 4)
            afterWarmUp = residentKilobytes();
    }

    // Fifteen more editors may not leave their windows, images or fonts behind.
    EXPECT_LT (residentKilobytes() - afterWarmUp, 20 * 1024);
}

namespace
{
int hostXErrorHandler (Display*, XErrorEvent*) { return 0; }

XErrorHandler currentXErrorHandler()
{
    const auto current = XSetErrorHandler (nullptr);
    XSetErrorHandler (current);
    return current;
}
} // namespace

TEST_P (HostedEditor, AViewMadeOnlyToAskWhetherThereIsOneLeavesTheHostsXErrorHandlerInPlace)
{
    // JUCE's VST3 host answers hasEditor by making a view and releasing it at once, before any window holds
    // it: the plug-in builds and deletes a whole editor on the host's thread, its X error guard with it.
    const auto previous = XSetErrorHandler (hostXErrorHandler);
    const juce::ScopeGuard restore { [previous] { XSetErrorHandler (previous); } };

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (instance->hasEditor()) << i;

    pump (50);
    EXPECT_EQ (currentXErrorHandler(), hostXErrorHandler) << "no guard is left installed";

    openEditor();
    EXPECT_NE (currentXErrorHandler(), hostXErrorHandler) << "the open editor's guard is";
    closeEditor();
    EXPECT_EQ (currentXErrorHandler(), hostXErrorHandler);
}

TEST_P (HostedEditor, AHostWindowOfAnotherShapeGetsTheLargestTwoToOneEditorInsideIt)
{
    // As jalv does when the user resizes its window: the host offers its new size, and the editor takes the
    // largest 2:1 size inside it. Growing to keep the ratio instead (1500 x 750) would put the editor's
    // right third and its bottom strip outside the host's window.
    openEditor();
    editor->setSize (1000, 800);

    // The plug-in paints when the host's idle calls come round, later on a busy machine.
    const auto drawn = [this] { return nonBlackPixels (*editor, { 0, 0, 1000, 500 }) > 100000; };
    ZontrelHost::eventually (drawn, 5000);

    // A VST3 host fits its window to the editor; an LV2 host keeps its own, black where the editor is not.
    const auto hostHeight = editor->getHeight();
    EXPECT_EQ (editor->getWidth(), 1000);
    EXPECT_EQ (hostHeight, GetParam() == Format::vst3 ? 500 : 800);
    EXPECT_TRUE (drawn()) << "the editor fills the top 1000 x 500";

    if (hostHeight > 500)
        EXPECT_EQ (nonBlackPixels (*editor, { 0, 500, 1000, hostHeight - 500 }), 0) << "and nothing below it";

    EXPECT_EQ (ZontrelHost::storedPreference (configHome, "width"), "1000");

    closeEditor();
    openEditor();
    EXPECT_EQ (editor->getWidth(), 1000);
    EXPECT_EQ (editor->getHeight(), 500);
    closeEditor();
}

//==============================================================================
// The rules between parameters (attack/release exclusion, solo reset, band lock) live in the editor. A
// change the host makes reaches them inside the host's own call into the plug-in, where JUCE's VST3
// wrapper drops what the plug-in reports; the host must still learn of the rule's write, both as the
// hosted parameter's value and as a notification. VST3 only: JUCE's LV2 host does not pass parameter
// changes on to the plug-in.
namespace
{
/** What the host is told about one hosted parameter, from whichever thread tells it. */
class HostSideRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    explicit HostSideRecorder (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~HostSideRecorder() override { parameter.removeListener (this); }

    std::vector<float> values() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return received;
    }

    /** The gesture the host was told of, in order: "(" for a begin, "v" for a value, ")" for an end. */
    std::string sequence() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return events;
    }

private:
    void parameterValueChanged (int, float newValue) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        received.push_back (newValue);
        events += 'v';
    }

    void parameterGestureChanged (int, bool starting) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        events += starting ? '(' : ')';
    }

    juce::AudioProcessorParameter& parameter;
    mutable std::mutex mutex;
    std::vector<float> received;
    std::string events;
};

struct HostedEditorRules : public HostedEditor
{
    juce::AudioProcessorParameter& param (const juce::String& name)
    {
        auto* p = ZontrelHost::findParameter (*instance, name);
        EXPECT_NE (p, nullptr) << name;
        static juce::AudioParameterFloat missing ({ "missing", 1 }, "missing", 0.0f, 1.0f, 0.0f);
        return p != nullptr ? *p : missing;
    }

    /** As the host's automation or its own control delivers it: a new value, no gesture. */
    void hostSets (const juce::String& name, float normalised) { param (name).setValueNotifyingHost (normalised); }

    static float numBands (int count) { return (float) (count - 1) / 3.0f; }
};
} // namespace

TEST_P (HostedEditorRules, TheHostSeesTheRulesWriteAfterItsOwnChange)
{
    using Values = std::vector<std::pair<const char*, float>>;

    struct Row
    {
        const char* rule;
        Values before;
        std::pair<const char*, float> hostChange;
        Values after;
        std::pair<const char*, float> written;   // the rule's write, as the host's listener hears it
    };

    const std::vector<Row> rows {
        { "attack over release", { { "Process Release Band 2", 1.0f } }, { "Process Attack Band 2", 1.0f },
          { { "Process Attack Band 2", 1.0f }, { "Process Release Band 2", 0.0f } }, { "Process Release Band 2", 0.0f } },
        { "solo above the count", { { "Solo Band 3", 1.0f }, { "Solo Band 4", 1.0f } }, { "Num Bands", numBands (3) },
          { { "Solo Band 3", 1.0f }, { "Solo Band 4", 0.0f } }, { "Solo Band 4", 0.0f } },
        { "band lock", { { "Mix Band 1", 0.2f }, { "Mix Band 2", 0.5f }, { "Mix Band 3", 0.9f }, { "Band Lock", 1.0f } },
          { "Mix Band 1", 0.4f }, { { "Mix Band 2", 0.7f }, { "Mix Band 3", 1.0f }, { "Mix Band 4", 0.2f } }, { "Mix Band 2", 0.7f } },
    };

    openEditor();

    for (const auto& row : rows)
    {
        for (const auto& [name, value] : row.before)
            hostSets (name, value);

        pump (100);

        HostSideRecorder recorder { param (row.written.first) };
        hostSets (row.hostChange.first, row.hostChange.second);
        pump (200);

        for (const auto& [name, value] : row.after)
            EXPECT_NEAR (param (name).getValue(), value, 1.0e-6f) << row.rule << ": " << name;

        const auto heard = recorder.values();
        ASSERT_EQ (heard.size(), 1u) << row.rule;
        EXPECT_NEAR (heard[0], row.written.second, 1.0e-6f) << row.rule;
    }

    closeEditor();
}

TEST_P (HostedEditorRules, AStateRestoreIsFollowedByTheRulesWrites)
{
    // A state saved with no editor open, so no rule kept it tidy: two bands, band 3 soloed.
    hostSets ("Num Bands", numBands (2));
    hostSets ("Solo Band 3", 1.0f);
    pump (100);
    juce::MemoryBlock state;
    instance->getStateInformation (state);

    hostSets ("Num Bands", numBands (4));
    openEditor();

    // Only the band count changes in the restore, so nothing arrives after the rule's write to undo it.
    HostSideRecorder solo3 { param ("Solo Band 3") };
    instance->setStateInformation (state.getData(), (int) state.getSize());
    pump (300);

    EXPECT_EQ (param ("Num Bands").getValue(), numBands (2));
    EXPECT_EQ (param ("Solo Band 3").getValue(), 0.0f);
    ASSERT_FALSE (solo3.values().empty());
    EXPECT_EQ (solo3.values().back(), 0.0f);
    closeEditor();
}

TEST_P (HostedEditorRules, NoRuleActsWithTheEditorClosed)
{
    openEditor();
    closeEditor();

    hostSets ("Solo Band 4", 1.0f);
    hostSets ("Num Bands", numBands (1));
    hostSets ("Process Release Band 3", 1.0f);
    hostSets ("Process Attack Band 3", 1.0f);
    pump (200);

    EXPECT_EQ (param ("Solo Band 4").getValue(), 1.0f);
    EXPECT_EQ (param ("Process Release Band 3").getValue(), 1.0f);
    EXPECT_EQ (param ("Process Attack Band 3").getValue(), 1.0f);
}

TEST_P (HostedEditorRules, TheHostSeesTheCrossoverPushesAfterItsOwnBandCountChange)
{
    struct Row
    {
        int from, to;
        float low, mid, high;
        float expectedLow, expectedMid;
    };

    openEditor();

    for (const auto& row : { Row { 2, 3, 0.6f, 0.5f, 0.75f, 0.46f, 0.5f }, Row { 3, 4, 0.7f, 0.72f, 0.75f, 0.67f, 0.71f } })
    {
        SCOPED_TRACE (juce::String (row.from) + " -> " + juce::String (row.to) + " bands");
        hostSets ("Num Bands", numBands (row.from));
        hostSets ("Crossover Low", row.low);
        hostSets ("Crossover Mid", row.mid);
        hostSets ("Crossover High", row.high);
        pump (100);

        HostSideRecorder low { param ("Crossover Low") }, mid { param ("Crossover Mid") };
        hostSets ("Num Bands", numBands (row.to));
        pump (200);

        EXPECT_NEAR (param ("Crossover Low").getValue(), row.expectedLow, 1.0e-5f);
        EXPECT_NEAR (param ("Crossover Mid").getValue(), row.expectedMid, 1.0e-5f);
        EXPECT_NEAR (param ("Crossover High").getValue(), row.high, 1.0e-5f);

        // Each push the host hears of is one whole edit.
        for (const auto& [recorder, from, to] : { std::tuple { &low, row.low, row.expectedLow }, std::tuple { &mid, row.mid, row.expectedMid } })
        {
            if (juce::approximatelyEqual (from, to))
            {
                EXPECT_EQ (recorder->sequence(), "");
                continue;
            }

            EXPECT_EQ (recorder->sequence(), "(v)");
            ASSERT_EQ (recorder->values().size(), 1u);
            EXPECT_NEAR (recorder->values()[0], to, 1.0e-5f);
        }
    }

    closeEditor();
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditor, ::testing::Values (Format::vst3, Format::lv2), formatLabel);
INSTANTIATE_TEST_SUITE_P (Formats, HostedEditorRules, ::testing::Values (Format::vst3), formatLabel);
