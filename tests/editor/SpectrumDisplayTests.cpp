/*
 * Tests drive a SpectrumDrawer at 728 x 120 by calling its mouse handlers with events built by
 * hand. They then read back handle rectangles, the dragged slider and the processor's normalised
 * parameter values. A GestureRecorder, made before each drawer, counts the begins, changes and
 * ends for each parameter id and flags changes made outside a gesture, so the tests can check that
 * each drag or push forms one host gesture. Some updates reach the drawer only on a later turn of
 * the message loop, so tests pump it before checking. The last tests cover SpectrumAnalyzer's
 * frame around the drawer and where its frequency labels go.
 */
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <thread>

#include "../LookTestHelpers.h"
#include "EditorTestSupport.h"
#include "PluginProcessor.h"
#include "SpectrumAnalyzer.h"

namespace
{
using Handle = SpectrumDrawer::CutoffSlider;

/** The drawer at the editor's default size (728 x 120), driven with mouse events as a user would. */
struct SpectrumDrawerTest : public ::testing::Test
{
    // Declared before the drawer, so it outlives it and the recorder that observe its parameters.
    ZontrelAudioProcessor processor;
    std::unique_ptr<SpectrumDrawer> drawer;
    std::unique_ptr<editortest::GestureRecorder> gestures;

    SpectrumDrawerTest() { open(); }
    ~SpectrumDrawerTest() override
    {
        drawer.reset();
        editortest::pumpMessages (5);
    }

    void open (bool withLayout = true)
    {
        // The recorder is replaced before the new drawer is built, so gestures the drawer starts
        // while opening are counted from zero.
        gestures.reset();
        drawer.reset();
        gestures = std::make_unique<editortest::GestureRecorder> (processor);
        drawer = std::make_unique<SpectrumDrawer> (processor);

        // Without setSize the drawer keeps a zero size and has had no layout.
        if (withLayout)
            drawer->setSize (728, 120);
    }

    void set (const juce::String& id, float value) { processor.setParamValue (id, value); }
    // The normalised 0..1 value, which is the same as the proportion of the 728-pixel width where
    // a handle stands.
    float value (const juce::String& id) { return processor.apvts.getParameter (id)->getValue(); }

    // Index 0, 1 and 2 select low, mid and high, in the same order as cutoffIds.
    Handle& slider (int index) { return *std::array<Handle*, 3> { &drawer->lowSlider, &drawer->midSlider, &drawer->highSlider }[(size_t) index]; }

    // A plain event at integer pixel coordinates with no modifier keys; dragged marks the moves
    // that follow a press.
    juce::MouseEvent event (int x, int y, bool dragged = false)
    {
        const auto position = juce::Point<int> (x, y).toFloat();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys(),
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, drawer.get(), drawer.get(),
                                 juce::Time::getCurrentTime(), position, juce::Time::getCurrentTime(), 1, dragged);
    }

    /** Press at (from, y), drag to x (passing the midpoint) and release there. */
    void drag (int from, int to, int y = 60)
    {
        drawer->mouseDown (event (from, y));
        // The extra step at the midpoint means a limit is reached by movement and not only by the
        // final position.
        drawer->mouseDrag (event ((from + to) / 2, y, true));
        drawer->mouseDrag (event (to, y, true));
        drawer->mouseUp (event (to, y, true));
    }
};

// Parameter ids in handle order, for use with slider (index) and for trace messages.
const char* const cutoffIds[] { "lowBandCutoff", "midBandCutoff", "highBandCutoff" };
} // namespace

TEST_F (SpectrumDrawerTest, LayoutAtTheDefaultSize)
{
    EXPECT_EQ (drawer->minGapPixels, 30);
    EXPECT_EQ (drawer->visualizer.getBounds(), juce::Rectangle<int> (0, 2, 728, 120));

    const int xs[] { 182, 364, 546 };

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (cutoffIds[i]);
        // Each bar is 4 wide, centred on its x, and runs from y 18 to the bottom (height 102). Its
        // 36-wide label sits in the 18-pixel row above it, centred on the same x.
        EXPECT_EQ (slider (i).handleBounds, juce::Rectangle<int> (xs[i] - 2, 18, 4, 102));
        EXPECT_EQ (slider (i).labelBounds, juce::Rectangle<int> (xs[i] - 18, 0, 36, 18));
        EXPECT_EQ (slider (i).label.getBounds(), slider (i).labelBounds);
        EXPECT_TRUE (slider (i).active);
        EXPECT_TRUE (slider (i).label.isVisible());
    }
}

TEST_F (SpectrumDrawerTest, NothingIsPlacedBeforeTheFirstLayout)
{
    open (false);
    set ("lowBandCutoff", 0.4f);
    // Before any layout both rectangles stay empty even though the value changed.
    EXPECT_TRUE (drawer->lowSlider.handleBounds.isEmpty());
    EXPECT_TRUE (drawer->lowSlider.labelBounds.isEmpty());

    // A press anywhere grabs nothing either.
    drawer->mouseDown (event (0, 0));
    EXPECT_EQ (drawer->draggedSlider, nullptr);

    // The first layout places the handle from the value set earlier.
    drawer->setSize (728, 120);
    EXPECT_EQ (drawer->lowSlider.handleBounds.getX(), 291 - 2);   // trunc (728 x 0.4) = 291
}

TEST_F (SpectrumDrawerTest, DragsStopAtTheGapFromEdgesAndNeighbours)
{
    struct Case { int numBands; int handle; int to; int expectedX; };

    // Defaults: handles at 182, 364 and 546; gap 30; right edge 728.
    const Case cases[] {
        { 4, 0, 0, 30 },   { 4, 0, 700, 334 },   // low: left edge; mid - gap
        { 4, 1, 0, 212 },  { 4, 1, 727, 516 },   // mid: low + gap; high - gap
        { 4, 2, 0, 394 },  { 4, 2, 800, 698 },   // high: mid + gap; right edge
        { 4, 0, 250, 250 },                      // free movement in between
        { 2, 0, 727, 698 },                      // with 2 bands only the right edge limits the low handle
        { 3, 0, 727, 334 }, { 3, 1, 727, 698 },  // with 3 bands the high handle does not limit the mid one
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (cutoffIds[c.handle]) + " to " + juce::String (c.to) + " with " + juce::String (c.numBands) + " bands");
        // Handles back at 182, 364 and 546 before each case.
        for (int i = 0; i < 3; ++i)
            set (cutoffIds[i], 0.25f * (float) (i + 1));

        set ("numBands", (float) c.numBands);
        // Cleared after the setup writes, so only the drag's own gesture is counted.
        gestures->clear();

        const auto startX = slider (c.handle).handleBounds.getCentreX();
        drag (startX, c.to);

        EXPECT_EQ (slider (c.handle).handleBounds.getX(), c.expectedX - 2);
        EXPECT_EQ (slider (c.handle).labelBounds.getX(), c.expectedX - 18);
        // The stored value is the clamped pixel over the width: for example 334/728, about 0.459,
        // when the low handle stops a gap short of mid.
        EXPECT_FLOAT_EQ (value (cutoffIds[c.handle]), (float) c.expectedX / 728.0f);
        EXPECT_EQ (drawer->draggedSlider, nullptr);

        for (int i = 0; i < 3; ++i)
        {
            const auto counts = gestures->of (cutoffIds[i]);

            if (i == c.handle)
            {
                EXPECT_EQ (counts.begins, 1);
                EXPECT_EQ (counts.ends, 1);
                EXPECT_GE (counts.changes, 1);
                EXPECT_FALSE (counts.changedOutsideGesture);
            }
            else
            {
                // Dragging one handle never writes its neighbours.
                EXPECT_EQ (counts.begins + counts.ends + counts.changes, 0) << cutoffIds[i];
            }
        }
    }
}

TEST_F (SpectrumDrawerTest, HitZonesReachSixPixelsBesideTheBar)
{
    struct Case { int x; int y; const Handle* expected; };

    // The low bar spans x 180..183 and y 18..119.
    for (const auto& c : { Case { 174, 60, &drawer->lowSlider }, Case { 189, 60, &drawer->lowSlider },
                           Case { 173, 60, nullptr }, Case { 190, 60, nullptr },
                           Case { 182, 17, nullptr }, Case { 182, 119, &drawer->lowSlider },
                           Case { 364, 100, &drawer->midSlider }, Case { 546, 30, &drawer->highSlider } })
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
        for (int i = 0; i < 3; ++i)
            set (cutoffIds[i], 0.25f * (float) (i + 1));

        gestures->clear();
        drawer->mouseDown (event (c.x, c.y));
        EXPECT_EQ (drawer->draggedSlider, c.expected);
        // The drag after the press checks that a missed press leaves nothing grabbed to move.
        drawer->mouseDrag (event (c.x + 20, c.y, true));
        drawer->mouseUp (event (c.x + 20, c.y, true));

        int begins = 0, changes = 0;

        for (const auto* id : cutoffIds)
        {
            begins += gestures->of (id).begins;
            changes += gestures->of (id).changes;
        }

        // A press beside every zone starts nothing, and the drag after it moves nothing.
        EXPECT_EQ (begins, c.expected != nullptr ? 1 : 0);
        EXPECT_EQ (changes > 0, c.expected != nullptr);
    }
}

TEST_F (SpectrumDrawerTest, OverlappingHitZonesPickTheLowerHandle)
{
    struct Case { float values; int x; int expectedHandle; };

    // Crossovers at the very top stand low and mid both at right - 2 gaps; at the very bottom, mid and high
    // both at left + 2 gaps.
    for (const auto& c : { Case { 1.0f, 668, 0 }, Case { 0.0f, 60, 1 } })
    {
        SCOPED_TRACE (c.values);

        for (const auto* id : cutoffIds)
            set (id, c.values);

        // Lays the handles out again from the values just set.
        drawer->resized();
        // A precondition for the case: the two handles' hit areas really overlap at this x.
        ASSERT_TRUE (slider (c.expectedHandle).handleBounds.intersects (slider (c.expectedHandle + 1).handleBounds));
        drawer->mouseDown (event (c.x, 60));
        EXPECT_EQ (drawer->draggedSlider, &slider (c.expectedHandle));
        drawer->mouseUp (event (c.x, 60));
    }
}

TEST_F (SpectrumDrawerTest, HiddenHandlesCannotBeGrabbed)
{
    struct Case { int numBands; bool low, mid, high; };

    // n bands use the n - 1 lowest handles; a single band shows none.
    for (const auto& c : { Case { 1, false, false, false }, Case { 2, true, false, false },
                           Case { 3, true, true, false }, Case { 4, true, true, true } })
    {
        SCOPED_TRACE (c.numBands);
        set ("numBands", (float) c.numBands);
        const bool shown[] { c.low, c.mid, c.high };

        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (slider (i).active, shown[i]);
            EXPECT_EQ (slider (i).label.isVisible(), shown[i]);

            bool interceptsSelf = false, interceptsChildren = false;
            // A hidden handle's label also stops taking clicks, for itself and its children.
            slider (i).label.getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
            EXPECT_EQ (interceptsSelf, shown[i]);
            EXPECT_EQ (interceptsChildren, shown[i]);

            drawer->mouseDown (event (slider (i).handleBounds.getCentreX(), 60));
            EXPECT_EQ (drawer->draggedSlider, shown[i] ? &slider (i) : nullptr);
            drawer->mouseUp (event (slider (i).handleBounds.getCentreX(), 60));
        }
    }
}

TEST_F (SpectrumDrawerTest, GrowingTheBandCountPushesLowerCutoffsDown)
{
    struct Case { int from, to; float low, mid, high; float expectedLow, expectedMid; };

    // The push keeps a margin of 0.04 below the handle above it. In the first case, with low 0.6
    // and mid 0.5, low goes to 0.46. In the second, high is 0.75, so mid goes to 0.71 and then low
    // to 0.67.
    const Case cases[] {
        { 2, 3, 0.6f, 0.5f, 0.75f, 0.46f, 0.5f },
        { 3, 4, 0.7f, 0.72f, 0.75f, 0.67f, 0.71f },
        { 3, 4, 0.5f, 0.52f, 0.75f, 0.5f, 0.52f },   // the low one is compared with the high one only
        { 2, 3, 0.3f, 0.5f, 0.75f, 0.3f, 0.5f },     // room enough: nothing moves
        { 4, 2, 0.9f, 0.5f, 0.1f, 0.9f, 0.5f },      // shrinking pushes nothing
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " -> " + juce::String (c.to) + " bands");
        set ("numBands", (float) c.from);
        set ("lowBandCutoff", c.low);
        set ("midBandCutoff", c.mid);
        set ("highBandCutoff", c.high);
        gestures->clear();

        set ("numBands", (float) c.to);
        editortest::pumpMessages();   // pushes go out on the next turn of the message loop

        EXPECT_NEAR (value ("lowBandCutoff"), c.expectedLow, 1.0e-6f);
        EXPECT_NEAR (value ("midBandCutoff"), c.expectedMid, 1.0e-6f);
        EXPECT_FLOAT_EQ (value ("highBandCutoff"), c.high);

        for (const auto* id : { "lowBandCutoff", "midBandCutoff" })
        {
            const auto counts = gestures->of (id);
            // A cutoff counts as pushed exactly when its expected value differs from the one set.
            const bool pushed = (juce::String (id) == "lowBandCutoff" ? c.low != c.expectedLow : c.mid != c.expectedMid);
            EXPECT_EQ (counts.begins, pushed ? 1 : 0) << id;
            EXPECT_EQ (counts.ends, pushed ? 1 : 0) << id;
            EXPECT_EQ (counts.changes, pushed ? 1 : 0) << id;
            EXPECT_FALSE (counts.changedOutsideGesture) << id;
        }

        // Every handle stands where its value puts it under the new band count's limits.
        for (int i = 0; i < 3; ++i)
        {
            // Truncates to a pixel as layout does, lets the drawer clamp it for the current band
            // count, and expects the handle's centre to stand there.
            auto x = (int) (728.0f * value (cutoffIds[i]));
            drawer->limitSliderMovement (&slider (i), x);
            EXPECT_EQ (slider (i).handleBounds.getCentreX(), x) << cutoffIds[i];
        }
    }
}

TEST_F (SpectrumDrawerTest, OpeningWithCrowdedCutoffsPushesOnceAsOneGesture)
{
    // No drawer exists while the values are set, so only the one built by open() reacts to them.
    drawer.reset();
    set ("numBands", 3.0f);
    set ("lowBandCutoff", 0.6f);
    set ("midBandCutoff", 0.5f);
    open();
    editortest::pumpMessages();

    // The same push as in the first growing case, with low at mid (0.5) minus 0.04, made once as
    // the drawer opens.
    EXPECT_NEAR (value ("lowBandCutoff"), 0.46f, 1.0e-6f);
    const auto counts = gestures->of ("lowBandCutoff");
    EXPECT_EQ (counts.begins, 1);
    EXPECT_EQ (counts.ends, 1);
    EXPECT_EQ (counts.changes, 1);
}

TEST_F (SpectrumDrawerTest, ClosingDuringADragEndsItsGesture)
{
    drawer->mouseDown (event (182, 60));
    drawer->mouseDrag (event (200, 60, true));
    // Destroying the drawer while a handle is held must close the gesture it began.
    drawer.reset();

    const auto counts = gestures->of ("lowBandCutoff");
    EXPECT_EQ (counts.begins, 1);
    EXPECT_EQ (counts.ends, 1);
}

TEST_F (SpectrumDrawerTest, BarsOfTheHandlesInUseArePaintedOverTheCurve)
{
    // A fixed theme, so the colours compared are known to be the theme's.
    processor.themeIndex = 1;
    const auto& theme = processor.getCurrentTheme();

    for (int numBands : { 1, 3 })
    {
        SCOPED_TRACE (numBands);
        set ("numBands", (float) numBands);
        const auto image = looktest::render (*drawer, theme.background);

        EXPECT_EQ (drawer->visualizer.curveColour, theme.accent);
        // A silent input draws the curve along the bottom row.
        EXPECT_TRUE (looktest::pixelIs (image, 117, 118, theme.accent)) << "the silent curve along the bottom";
        // x 181 lies in the low bar's columns (180..183), and the bar paints over the curve only
        // when it is in use.
        EXPECT_EQ ((bool) looktest::pixelIs (image, 181, 118, theme.text), numBands >= 2) << "low bar, over the curve";
        EXPECT_EQ ((bool) looktest::pixelIs (image, 363, 60, theme.text), numBands >= 3);
        // The high handle is out of use with both 1 and 3 bands, so its bar is never drawn.
        EXPECT_FALSE (looktest::pixelIs (image, 545, 60, theme.text));
    }
}

TEST_F (SpectrumDrawerTest, ADragEndsWhenAutomationTakesItsHandleOutOfUse)
{
    struct Case { int from; int handle; int to; bool ends; };

    // Each case but the last takes the dragged handle out of use, for example 4 -> 1 bands drops
    // the high one.
    for (const auto& c : { Case { 3, 1, 2, true }, Case { 4, 2, 3, true }, Case { 2, 0, 1, true }, Case { 4, 2, 1, true },
                           Case { 4, 0, 3, false } })   // the low handle stays in use: its drag goes on
    {
        SCOPED_TRACE (juce::String (cutoffIds[c.handle]) + ", " + juce::String (c.from) + " -> " + juce::String (c.to) + " bands");
        set ("numBands", (float) c.from);
        set ("lowBandCutoff", 0.25f);
        set ("midBandCutoff", 0.5f);
        set ("highBandCutoff", 0.75f);
        // Lets any push caused by the band change settle before the counters are cleared.
        editortest::pumpMessages();
        gestures->clear();

        const auto x = slider (c.handle).handleBounds.getCentreX();
        drawer->mouseDown (event (x, 60));
        drawer->mouseDrag (event (x + 10, 60, true));
        const auto valueBefore = value (cutoffIds[c.handle]);

        // As host automation delivers it: from another thread, reaching the editor on the message thread later.
        auto& numBands = *processor.apvts.getParameter ("numBands");
        // The thread is joined at once, so the parameter is already set when the loop is pumped to
        // deliver it to the drawer.
        std::thread ([&] { numBands.setValueNotifyingHost (numBands.convertTo0to1 ((float) c.to)); }).join();
        editortest::pumpMessages();

        const auto atChange = gestures->of (cutoffIds[c.handle]);
        EXPECT_EQ (atChange.begins, 1);
        EXPECT_EQ (atChange.ends, c.ends ? 1 : 0) << "closed at once, before the release";

        // Further movement after the handle left use must write nothing and must not open a second
        // gesture.
        drawer->mouseDrag (event (x - 20, 60, true));
        drawer->mouseDrag (event (x + 30, 60, true));
        drawer->mouseUp (event (x + 30, 60));

        const auto counts = gestures->of (cutoffIds[c.handle]);
        EXPECT_EQ (counts.begins, 1);
        EXPECT_EQ (counts.ends, 1);
        EXPECT_FALSE (counts.changedOutsideGesture);

        if (c.ends)
        {
            EXPECT_EQ (counts.changes, atChange.changes) << "nothing written after the handle went";
            EXPECT_EQ (value (cutoffIds[c.handle]), valueBefore);
        }
        else
        {
            EXPECT_GT (counts.changes, atChange.changes);
        }
    }
}

//==============================================================================
TEST (SpectrumAnalyzerFrame, LayoutAtTheDefaultSize)
{
    ZontrelAudioProcessor processor;
    SpectrumAnalyzer display (processor);
    // At 780 wide the drawer is inset 26 on each side (780 - 52 = 728), and the bottom 21 of the
    // 141 rows are left for labels.
    display.setBounds (10, 40, 780, 141);

    EXPECT_EQ (display.drawerBounds, juce::Rectangle<int> (26, 0, 728, 120));
    EXPECT_EQ (display.spectrumDrawer.getBounds(), display.drawerBounds);
    EXPECT_EQ (display.labelRow, juce::Rectangle<float> (0.0f, 120.0f, 780.0f, 21.0f));
    EXPECT_FLOAT_EQ (display.labelWidth, 60.0f);
    EXPECT_FLOAT_EQ (display.halfLabelWidth, 30.0f);

    const juce::Rectangle<float> area (0.0f, 120.0f, 60.0f, 21.0f);
    auto boxX = [&] (const char* text, float hz) { return display.getFreqMarkBox (area, text, hz).getX(); };
    auto centredOn = [] (float proportion) { return 26.0f + 728.0f * proportion - 30.0f; };

    // "20" is pinned to the left edge and "20k" to the right end, 780 - 60 = 720.
    EXPECT_EQ (display.getFreqMarkBox (area, "20", 20.0f), area);
    EXPECT_EQ (display.getFreqMarkBox (area, "20k", 20000.0f), area.withX (720.0f));
    // 1 kHz lies log(1000/20)/log(20000/20), about 0.566, of the way along a log scale from 20 Hz
    // to 20 kHz. That gives 26 + 728 x 0.566 - 30, about 408.3.
    EXPECT_NEAR (boxX ("1k", 1000.0f), 408.3f, 0.05f);
    EXPECT_NEAR (boxX ("1k", 1000.0f), centredOn (std::log (50.0f) / std::log (1000.0f)), 1.0e-3f);
    EXPECT_NEAR (boxX ("100", 100.0f), centredOn (std::log (5.0f) / std::log (1000.0f)), 1.0e-3f);
    EXPECT_NEAR (boxX ("10k", 10000.0f), centredOn (std::log (500.0f) / std::log (1000.0f)), 1.0e-3f);

    // The ends are chosen by the text, not by the frequency.
    EXPECT_EQ (boxX ("20", 5000.0f), 0.0f);
}

TEST (SpectrumAnalyzerFrame, LowComponentHasNoLabelRow)
{
    ZontrelAudioProcessor processor;
    SpectrumAnalyzer display (processor);
    display.setSize (780, 6);

    // With only 6 rows there is no room for labels, so the row gets zero height and the drawer
    // takes all of it.
    EXPECT_EQ (display.labelRow.getHeight(), 0.0f);
    EXPECT_EQ (display.drawerBounds, juce::Rectangle<int> (26, 0, 728, 6));
}

TEST (SpectrumAnalyzerFrame, TheTenLabelsArePaintedUnderTheirFrequencies)
{
    ZontrelAudioProcessor processor;
    SpectrumAnalyzer display (processor);
    display.setSize (780, 141);
    const auto& theme = processor.getCurrentTheme();
    const auto image = looktest::render (display, theme.background);

    const juce::Rectangle<float> area (0.0f, 120.0f, 60.0f, 21.0f);
    const std::pair<const char*, float> marks[] { { "20", 20 }, { "50", 50 }, { "100", 100 }, { "200", 200 }, { "500", 500 },
                                                  { "1k", 1000 }, { "2k", 2000 }, { "5k", 5000 }, { "10k", 10000 }, { "20k", 20000 } };

    for (const auto& [text, hz] : marks)
    {
        SCOPED_TRACE (text);
        const auto box = display.getFreqMarkBox (area, text, hz).toNearestInt();
        // Only ink inside each label's own box counts, found against the theme background.
        const auto ink = looktest::inkBounds (image, box, theme.background);
        ASSERT_TRUE (ink.has_value());
        // Each label's ink is centred within 2 pixels of its box and drawn no higher than the
        // label row at y 120.
        EXPECT_NEAR (ink->getCentreX(), box.getCentreX(), 2);
        EXPECT_GE (ink->getY(), 120);
    }
}
