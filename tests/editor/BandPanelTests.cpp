/*
 * Checks one band's DistortionController through PanelFixture. The tests cover its layout at fixed
 * sizes, how the drive/mix pad maps and clamps pointer positions, and how pad input pairs begin
 * and end gestures for the host. They also cover the curve chooser and its arrows, the band's
 * toggles and sliders, the hover text, the veil drawn over an inactive panel, and a pad drag cut
 * short when the band count drops. Most tests open a panel, set parameters through the processor,
 * act through synthetic events or clicks, and then read values back. Gestures are counted with
 * editortest::GestureRecorder, and pumpMessages runs before checks that need queued updates
 * delivered.
 */
#include "BandPanelTestRig.h"

#include <gtest/gtest.h>

#include <thread>

using Rect = juce::Rectangle<int>;
using RectF = juce::Rectangle<float>;
using bandpaneltest::PanelFixture;
using bandpaneltest::pointerAt;

namespace
{
// Compares each field within a tolerance, since the float layout arithmetic makes exact equality
// brittle. On failure it prints the actual rectangle.
void expectNear (RectF actual, RectF expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), tolerance) << actual.toString();
    EXPECT_NEAR (actual.getY(), expected.getY(), tolerance) << actual.toString();
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), tolerance) << actual.toString();
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), tolerance) << actual.toString();
}
} // namespace

//==============================================================================
TEST_F (PanelFixture, LaysOutEveryControlFromThePanelSize)
{
    // Expected pixel bounds for every area and control at one panel size, plus the float curve
    // area.
    struct Case
    {
        int width, height;
        Rect input, output, buttons, display, sensitivity, curveBox;
        Rect autoGain, solo, bypass, attack, release, previous, next;
        RectF curve;
    };

    // In the 176 x 198 row, the output column starts at 176 - 13 = 163. The curve area is the
    // display 19, 29, 138, 110 shrunk by 2.75 on each side, giving 21.75, 31.75, 132.5, 99.
    const std::vector<Case> cases {
        // The editor's default size of 800 x 400 gives each band 166 x 130.
        { 166, 130, { 0, 19, 12, 111 }, { 154, 19, 12, 111 }, { 17, 1, 132, 17 }, { 17, 19, 132, 73 }, { 17, 93, 132, 15 },
          { 17, 110, 132, 19 }, { 17, 1, 26, 17 }, { 43, 1, 26, 17 }, { 69, 1, 26, 17 }, { 95, 4, 27, 11 }, { 122, 4, 27, 11 },
          { 115, 116, 15, 7 }, { 130, 116, 15, 7 }, { 18.825f, 20.825f, 128.35f, 65.7f } },
        { 176, 198, { 0, 29, 13, 169 }, { 163, 29, 13, 169 }, { 19, 2, 138, 25 }, { 19, 29, 138, 110 }, { 19, 141, 138, 22 },
          { 19, 167, 138, 29 }, { 19, 2, 27, 25 }, { 46, 2, 27, 25 }, { 73, 2, 28, 25 }, { 101, 7, 28, 15 }, { 129, 7, 28, 15 },
          { 122, 176, 16, 11 }, { 137, 176, 16, 11 }, { 21.75f, 31.75f, 132.5f, 99.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        // A fresh panel per size, so no layout is left over from the previous case.
        open (c.width, c.height);
        auto& p = *probe;

        EXPECT_EQ (p.inputArea(), c.input);
        EXPECT_EQ (p.outputArea(), c.output);
        EXPECT_EQ (p.buttonsArea(), c.buttons);
        EXPECT_EQ (p.displayArea(), c.display);
        EXPECT_EQ (p.sensitivityArea(), c.sensitivity);
        EXPECT_EQ (p.curveBoxArea(), c.curveBox);
        EXPECT_EQ (p.autoGainButton().getBounds(), c.autoGain);
        EXPECT_EQ (p.soloButton().getBounds(), c.solo);
        EXPECT_EQ (p.bypassButton().getBounds(), c.bypass);
        EXPECT_EQ (p.attackButton().getBounds(), c.attack);
        EXPECT_EQ (p.releaseButton().getBounds(), c.release);
        EXPECT_EQ (p.previousButton().getBounds(), c.previous);
        EXPECT_EQ (p.nextButton().getBounds(), c.next);
        EXPECT_EQ (p.curveBox().getBounds(), c.curveBox);
        // The input and output sliders sit inside a parent wrapper, and it is that wrapper which
        // fills the column area.
        EXPECT_EQ (p.inputSlider().getParentComponent()->getBounds(), c.input);
        EXPECT_EQ (p.outputSlider().getParentComponent()->getBounds(), c.output);
        EXPECT_EQ (p.sensitivityWidget().getBounds(), c.sensitivity);
        expectNear (p.curveArea(), c.curve);
    }

    // The display's own proportions, worked out for the 176 x 198 panel.
    auto& p = *probe;
    // The pad is the curve area shrunk by the 5.5 frame thickness on each side: 21.75 + 5.5 =
    // 27.25 and 132.5 - 11 = 121.5.
    expectNear (p.padArea(), { 27.25f, 37.25f, 121.5f, 88.0f });
    EXPECT_NEAR (p.frameCorner(), 10.45f, 1e-4f);
    EXPECT_NEAR (p.frameThickness(), 5.5f, 1e-4f);
    EXPECT_NEAR (p.strokeThickness(), 3.96f, 1e-4f);
    // Equal to the chooser's 29-pixel height divided by 1.35.
    EXPECT_FLOAT_EQ (p.labelFontHeight(), 29.0f / 1.35f);
}

// The sizes are zero or smaller than the panel's fixed margins, so every derived area would turn
// negative unless clamped.
TEST_F (PanelFixture, ATinyPanelLaysOutWithoutNegativeSizes)
{
    for (const auto& size : { Rect (0, 0, 0, 0), Rect (0, 0, 3, 2), Rect (0, 0, 1, 40) })
    {
        open (size.getWidth(), size.getHeight());
        // Areas must clamp at zero width and height rather than invert.
        EXPECT_GE (probe->curveArea().getWidth(), 0.0f);
        EXPECT_GE (probe->padArea().getHeight(), 0.0f);

        // A press on an empty pad gives clean values, never NaN.
        press ({ 0.0f, 0.0f });
        release ({ 0.0f, 0.0f });
        // A press on a zero-sized pad must not divide its way into NaN.
        EXPECT_TRUE (std::isfinite (value ("driveBand1")));
        EXPECT_TRUE (std::isfinite (value ("mixBand1")));
    }
}

//==============================================================================
TEST_F (PanelFixture, APressInsideTheCurveAreaSetsDriveAndMixWithinOneGesturePerParameter)
{
    // curveArea (21.75, 31.75, 132.5, 99) and padArea (27.25, 37.25, 121.5, 88) in the 176 x 198 panel.
    struct Case
    {
        // The press point, whether it should start the pad gestures, and the drive and mix
        // expected if it does.
        juce::Point<float> press;
        bool opens;
        float drive, mix;
    };

    // Drive is (x - 27.25) / 121.5 and mix is 1 - (y - 37.25) / 88, both clamped to 0..1, and a
    // press must land inside the curve area. For 88, 81 that gives drive 60.75 / 121.5 = 0.5. x =
    // 22 lies inside the curve area but left of the pad, giving drive 0. y = 130 is inside (the
    // bottom edge is 130.75) but below the pad, giving mix 0.
    const std::vector<Case> cases {
        { { 24, 35 }, true, 0.0f, 1.0f },                       // on the frame's inner margin: exactly 0 and 1
        { { 20, 35 }, false, 0, 0 },                              // left of the area
        { { 21, 60 }, false, 0, 0 },  { { 22, 60 }, true, 0.0f, 1.0f - 22.75f / 88.0f },
        { { 154, 60 }, true, 1.0f, 1.0f - 22.75f / 88.0f }, { { 155, 60 }, false, 0, 0 },
        { { 60, 31 }, false, 0, 0 },  { { 60, 32 }, true, 32.75f / 121.5f, 1.0f },
        { { 60, 130 }, true, 32.75f / 121.5f, 0.0f }, { { 60, 131 }, false, 0, 0 },
        { { 88, 81 }, true, 60.75f / 121.5f, 1.0f - 43.75f / 88.0f },
        { { 24.4f, 35.4f }, true, 0.0f, 1.0f },                 // the event's integer position counts
    };

    // One panel serves every case, and the parameters are reset at the start of each iteration.
    open();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.press.toString());
        // These starting values lie away from any pad result, so a rejected press shows up as
        // unchanged values.
        set ("driveBand1", 0.3f);
        set ("mixBand1", 0.4f);
        // A recorder per case, so its counts cover only this press.
        editortest::GestureRecorder gestures (processor);

        press (c.press);
        // Read before the release, to show that both gestures are open while the button is held.
        const auto drive = gestures.of ("driveBand1"), mix = gestures.of ("mixBand1");
        release (c.press);

        if (c.opens)
        {
            EXPECT_NEAR (value ("driveBand1"), c.drive, 1e-6f);
            EXPECT_NEAR (value ("mixBand1"), c.mix, 1e-6f);
            EXPECT_TRUE (drive.inGesture && mix.inGesture);
        }
        else
        {
            EXPECT_FLOAT_EQ (value ("driveBand1"), 0.3f);
            EXPECT_FLOAT_EQ (value ("mixBand1"), 0.4f);
        }

        // An accepted press opens and closes exactly one gesture per parameter, and a rejected
        // press opens none.
        for (const auto& id : { "driveBand1", "mixBand1" })
        {
            const auto counts = gestures.of (id);
            EXPECT_EQ (counts.begins, c.opens ? 1 : 0) << id;
            EXPECT_EQ (counts.ends, c.opens ? 1 : 0) << id;
            EXPECT_FALSE (counts.changedOutsideGesture) << id;
        }
    }
}

TEST_F (PanelFixture, ADragFollowsThePointerClampedToThePadUntilTheRelease)
{
    open();
    editortest::GestureRecorder gestures (processor);

    struct Step
    {
        juce::Point<float> at;
        float drive, mix;
    };

    // This press at 88, 81 opens both gestures, which stay open through every drag below.
    press ({ 88, 81 });

    // Outside the panel on every side the values stay at the pad's edges.
    for (const auto& step : { Step { { -40, 500 }, 0.0f, 0.0f }, Step { { 900, -300 }, 1.0f, 1.0f },
                              Step { { 60, 300 }, 32.75f / 121.5f, 0.0f }, Step { { 88, 81 }, 0.5f, 1.0f - 43.75f / 88.0f } })
    {
        SCOPED_TRACE (step.at.toString());
        // -40, 500 lies left of and below the pad, so it clamps to 0, 0. 900, -300 clamps to 1, 1.
        // 60, 300 keeps drive 32.75 / 121.5, while mix clamps to 0.
        drag (step.at);
        EXPECT_NEAR (value ("driveBand1"), step.drive, 1e-6f);
        EXPECT_NEAR (value ("mixBand1"), step.mix, 1e-6f);
    }

    // Ends both gestures, after which the stray drag and release below must be ignored.
    release ({ 88, 81 });

    // A drag after the release, and a release without a press, change nothing.
    drag ({ 0, 0 });
    release ({ 0, 0 });

    for (const auto& id : { "driveBand1", "mixBand1" })
    {
        const auto counts = gestures.of (id);
        EXPECT_EQ (counts.begins, 1) << id;
        EXPECT_EQ (counts.ends, 1) << id;
        EXPECT_FALSE (counts.changedOutsideGesture) << id;
        // Each of the four drag steps moves both values, so each parameter records at least four
        // changes.
        EXPECT_GE (counts.changes, 4) << id;
    }

    // Still the last drag step's value, as the stray events after the release wrote nothing.
    EXPECT_NEAR (value ("driveBand1"), 0.5f, 1e-6f);
}

TEST_F (PanelFixture, ADoubleClickResetsDriveAndMixInGesturesOfItsOwn)
{
    open();
    set ("driveBand1", 0.7f);
    set ("mixBand1", 0.6f);
    editortest::GestureRecorder gestures (processor);

    // JUCE's order: both presses and releases first, the double-click last.
    const juce::Point<float> at (100, 50);
    // This first click at 100, 50 lies on the pad, so its press and release open and close one
    // gesture per parameter.
    press (at);
    release (at);
    panel->mouseDown (pointerAt (*panel, at, 2));
    panel->mouseUp (pointerAt (*panel, at, 2));
    panel->mouseDoubleClick (pointerAt (*panel, at, 2));

    // The double-click's reset value for both parameters.
    EXPECT_EQ (value ("driveBand1"), 0.0f);
    EXPECT_EQ (value ("mixBand1"), 0.0f);

    for (const auto& id : { "driveBand1", "mixBand1" })
    {
        const auto counts = gestures.of (id);
        // Three gestures each: one for each of the two presses and one for the double-click's
        // reset.
        EXPECT_EQ (counts.begins, 3) << id;
        EXPECT_EQ (counts.ends, 3) << id;
        EXPECT_FALSE (counts.inGesture) << id;
        EXPECT_FALSE (counts.changedOutsideGesture) << id;
    }

    // Outside the display a double-click does nothing.
    set ("driveBand1", 0.7f);
    // Drops the counts from above, so the check below sees only the next double-click.
    gestures.clear();
    // At this size 5, 5 lies left of and above the display area 19, 29, 138, 110.
    panel->mouseDoubleClick (pointerAt (*panel, { 5, 5 }, 2));
    EXPECT_FLOAT_EQ (value ("driveBand1"), 0.7f);
    EXPECT_EQ (gestures.of ("driveBand1").begins, 0);
}

TEST_F (PanelFixture, ClosingThePanelDuringADragClosesTheGestures)
{
    open();
    editortest::GestureRecorder gestures (processor);
    press ({ 88, 81 });
    drag ({ 100, 60 });
    // The panel is destroyed mid-drag with no release, yet each gesture must still record its end.
    panel.reset();

    for (const auto& id : { "driveBand1", "mixBand1" })
    {
        EXPECT_EQ (gestures.of (id).begins, 1) << id;
        EXPECT_EQ (gestures.of (id).ends, 1) << id;
    }
}

TEST_F (PanelFixture, TheMarkerSitsAtThePadCornersForTheExtremeValues)
{
    open();

    set ("driveBand1", 0.0f);
    set ("mixBand1", 0.0f);
    // Drive 0 puts the marker at the pad's left edge, x 27.25. Mix 0 puts it at the bottom edge, y
    // 37.25 + 88 = 125.25.
    EXPECT_EQ (probe->markerPosition(), juce::Point<float> (27.25f, 125.25f));

    set ("driveBand1", 1.0f);
    set ("mixBand1", 1.0f);
    // Drive 1 gives x 27.25 + 121.5 = 148.75, and mix 1 gives the pad's top edge.
    EXPECT_EQ (probe->markerPosition(), juce::Point<float> (148.75f, 37.25f));

    // A new size moves the marker with the pad.
    panel->setSize (166, 130);
    // Both values are still 1, so after the resize the marker must sit on the new pad's top-right
    // corner.
    EXPECT_EQ (probe->markerPosition(), probe->padArea().getTopRight());
}

//==============================================================================
TEST_F (PanelFixture, TheCurveChooserListsTheCurvesByCategoryInParameterOrder)
{
    open();
    auto& box = probe->curveBox();
    const auto names = getDistortionDisplayNames();

    // The combo box and the display-name list must agree on 48 curves before they are compared
    // item by item.
    ASSERT_EQ (box.getNumItems(), 48);
    ASSERT_EQ ((int) names.size(), 48);

    for (int i = 0; i < 48; ++i)
    {
        // Item ids run from 1 in list order, so the ith entry has id i + 1.
        EXPECT_EQ (box.getItemId (i), i + 1);
        EXPECT_EQ (box.getItemText (i), names[(size_t) i]);
    }

    // The top level holds "Linear", "Invert" and one enabled sub-menu per category, in order.
    juce::StringArray topLevel;
    // nextId walks the menu depth first. It checks that ids across top-level items and category
    // sub-menus come out consecutively, in the same order as the flat list.
    int nextId = 1;

    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
    {
        const auto& item = it.getItem();
        topLevel.add (item.text);

        // Every sub-menu is one category, and all of them must be enabled.
        if (item.subMenu != nullptr)
        {
            EXPECT_TRUE (item.isEnabled);

            for (juce::PopupMenu::MenuItemIterator sub (*item.subMenu); sub.next();)
                EXPECT_EQ (sub.getItem().itemID, nextId++);
        }
        else
        {
            EXPECT_EQ (item.itemID, nextId++);
        }
    }

    juce::StringArray expected { "Linear", "Invert" };

    for (const auto& category : distortionCategories)
        expected.add (category);

    EXPECT_EQ (topLevel, expected);
}

TEST_F (PanelFixture, TheCurveChooserFollowsAndSetsTheParameter)
{
    open();
    auto& box = probe->curveBox();
    // With a parameter value of 0 at open, the box shows id 1.
    EXPECT_EQ (box.getSelectedId(), 1);

    // A plain value of 30 shows as id 30, so the box follows the parameter directly.
    set ("distIndexBand1", 30.0f);
    EXPECT_EQ (box.getSelectedId(), 30);

    // Cleared first, so finding it set proves the selection asked the processor to repaint.
    processor.repaintRequested = false;
    editortest::GestureRecorder gestures (processor);
    // The change is notified synchronously, so the parameter and the gesture are already updated
    // at the checks that follow.
    box.setSelectedId (17, juce::sendNotificationSync);
    EXPECT_EQ (value ("distIndexBand1"), 17.0f);
    EXPECT_TRUE (processor.repaintRequested.load());
    EXPECT_EQ (gestures.of ("distIndexBand1").begins, 1);
    EXPECT_EQ (gestures.of ("distIndexBand1").ends, 1);

    // The scroll wheel steps through the curves.
    juce::MouseWheelDetails wheel {};
    // A negative deltaY steps forward, from 17 to 18. Messages are pumped before reading, as the
    // check needs.
    wheel.deltaY = -0.3f;
    box.mouseWheelMove (pointerAt (box, { 5, 5 }), wheel);
    editortest::pumpMessages (10);
    EXPECT_EQ (value ("distIndexBand1"), 18.0f);
}

TEST_F (PanelFixture, TheArrowsStepThroughTheCurvesAndWrapAround)
{
    open();

    struct Case
    {
        float from;
        bool next;
        float to;
    };

    // Previous from 1 wraps to 48, and next from 48 wraps to 1. The other cases step by one
    // without wrapping.
    for (const auto& c : { Case { 1, false, 48 }, Case { 48, true, 1 }, Case { 17, false, 16 }, Case { 17, true, 18 },
                           Case { 47, true, 48 }, Case { 2, false, 1 } })
    {
        SCOPED_TRACE (juce::String (c.from) + (c.next ? " next" : " previous"));
        set ("distIndexBand1", c.from);
        editortest::GestureRecorder gestures (processor);

        (c.next ? probe->nextButton() : probe->previousButton()).triggerClick();
        // The click's effect reaches the parameter only once queued messages have run.
        editortest::pumpMessages (10);

        EXPECT_EQ (value ("distIndexBand1"), c.to);
        // The box must follow the new value as well as the parameter.
        EXPECT_EQ (probe->curveBox().getSelectedId(), (int) c.to);
        EXPECT_EQ (gestures.of ("distIndexBand1").begins, 1);
        EXPECT_EQ (gestures.of ("distIndexBand1").ends, 1);
        EXPECT_FALSE (gestures.of ("distIndexBand1").changedOutsideGesture);
    }
}

//==============================================================================
TEST_F (PanelFixture, TheTogglesAndSlidersMoveTheirOwnBandsParameters)
{
    // Band 3 uses index 2, so only Band3 parameters should move.
    open (176, 198, "Band3", 2);

    // Each toggle paired with the parameter id it must drive for this band.
    const std::vector<std::pair<juce::Button*, juce::String>> toggles {
        { &probe->autoGainButton(), "inputAutoCompBand3" }, { &probe->soloButton(), "soloBand3" },
        { &probe->bypassButton(), "bypassBand3" }, { &probe->attackButton(), "processAttackBand3" },
        { &probe->releaseButton(), "processReleaseBand3" },
    };

    for (const auto& [button, id] : toggles)
    {
        SCOPED_TRACE (id);
        button->triggerClick();
        editortest::pumpMessages (10);
        EXPECT_EQ (value (id), 1.0f);
        // Setting the parameter back to 0 from outside must clear the toggle, which shows the link
        // runs both ways.
        set (id, 0.0f);
        EXPECT_FALSE (button->getToggleState());
    }

    // Each of these three toggles carries a one-letter component ID.
    EXPECT_EQ (probe->autoGainButton().getComponentID(), "A");
    EXPECT_EQ (probe->soloButton().getComponentID(), "S");
    EXPECT_EQ (probe->bypassButton().getComponentID(), "B");

    // Plain values set on the parameters must appear unchanged on the sliders.
    set ("inputBand3", 0.5f);
    set ("outputBand3", -0.25f);
    set ("dynamicsSensitivityBand3", 0.75f);
    EXPECT_FLOAT_EQ ((float) probe->inputSlider().getValue(), 0.5f);
    EXPECT_FLOAT_EQ ((float) probe->outputSlider().getValue(), -0.25f);
    EXPECT_FLOAT_EQ ((float) probe->sensitivitySlider().getValue(), 0.75f);
    // Snap-to-position is checked as off for the input and sensitivity sliders only.
    EXPECT_FALSE (probe->inputSlider().getSliderSnapsToMousePosition());
    EXPECT_FALSE (probe->sensitivitySlider().getSliderSnapsToMousePosition());

    // Other bands stay untouched.
    EXPECT_EQ (value ("soloBand1"), 0.0f);
    // Band 1 keeps its defaults, so nothing written through the Band3 panel leaked into another
    // band.
    EXPECT_EQ (value ("inputBand1"), 0.0f);
}

TEST_F (PanelFixture, TheSensitivitySliderTakesPressesOnlyWhileADynamicsModeIsOn)
{
    open();
    auto& widget = probe->sensitivityWidget();
    const auto centre = probe->sensitivityArea().getCentre();
    // Asks which component the panel reports at the sensitivity area's centre. When the panel
    // returns itself, the slider is not taking the press.
    const auto hit = [&] { return panel->getComponentAt (centre); };

    EXPECT_FALSE (probe->dynamicsModeActive());
    EXPECT_EQ (hit(), panel.get());

    for (const auto& mode : { "processAttackBand1", "processReleaseBand1" })
    {
        SCOPED_TRACE (mode);
        set (mode, 1.0f);
        EXPECT_TRUE (probe->dynamicsModeActive());
        EXPECT_EQ (hit(), &probe->sensitivitySlider());

        // The value bar is drawn in the accent colour only while the slider responds.
        snapshot();
        // Compared after the snapshot above, because the colour is only assigned when the panel
        // paints.
        EXPECT_EQ (widget.look.valueColour, processor.getCurrentTheme().accent);

        set (mode, 0.0f);
        EXPECT_FALSE (probe->dynamicsModeActive());
        EXPECT_EQ (hit(), panel.get());
        snapshot();
        EXPECT_EQ (widget.look.valueColour, processor.getCurrentTheme().dimmed);
    }

    // A mode already on when the panel opens counts from the start.
    set ("processReleaseBand1", 1.0f);
    // Reopened with the release mode already on, so the panel must read the mode at construction,
    // not only on later changes.
    open();
    EXPECT_TRUE (probe->dynamicsModeActive());
    EXPECT_EQ (hit(), &probe->sensitivitySlider());
}

//==============================================================================
TEST_F (PanelFixture, HoverInformationNamesTheControlAndItsValue)
{
    open();
    auto& p = *probe;

    // Defaults read as 0 dB for both gains, 50% sensitivity and every toggle off.
    EXPECT_EQ (p.informationFor (&p.inputSlider()), "Input: +0.0 dB");
    EXPECT_EQ (p.informationFor (&p.outputSlider()), "Output: +0.0 dB");
    EXPECT_EQ (p.informationFor (&p.sensitivitySlider()), "Sensitivity: 50%");
    EXPECT_EQ (p.informationFor (&p.autoGainButton()), "Auto Gain: Off");
    EXPECT_EQ (p.informationFor (&p.soloButton()), "Solo: Off");
    EXPECT_EQ (p.informationFor (&p.bypassButton()), "Bypass: Off");
    EXPECT_EQ (p.informationFor (&p.attackButton()), "Attack Only: Off");
    EXPECT_EQ (p.informationFor (&p.releaseButton()), "Release Only: Off");

    set ("soloBand1", 1.0f);
    EXPECT_EQ (p.informationFor (&p.soloButton()), "Solo: On");

    // The text is read when drawn, so it follows a value being dragged.
    set ("inputBand1", 0.5f);
    // A plain input value of 0.5 reads as +12.0 dB.
    EXPECT_EQ (p.informationFor (&p.inputSlider()), "Input: +12.0 dB");

    // The display, the chooser and the arrows have no information.
    for (const juce::Component* none : { (const juce::Component*) panel.get(), (const juce::Component*) &p.curveBox(),
                                         (const juce::Component*) &p.nextButton(), (const juce::Component*) nullptr })
        EXPECT_EQ (p.informationFor (none), "");
}

TEST_F (PanelFixture, AnInactivePanelIsVeiledInTheBackgroundColour)
{
    open();
    const auto background = processor.getCurrentTheme().background;

    // The flag is set directly, and the snapshot below paints with it in place.
    panel->inactive = true;
    const auto veiled = snapshot();

    // Everything, children included, lies under the veil: nothing is less covered than the veil alone.
    for (int y = 0; y < veiled.getHeight(); y += 3)
        for (int x = 0; x < veiled.getWidth(); x += 3)
            ASSERT_GE (veiled.getPixelAt (x, y).getAlpha(), 0xbf) << x << ", " << y;

    // Where the panel draws nothing, the veil is the background at alpha 0xbf.
    const auto empty = veiled.getPixelAt (probe->displayArea().getX() + 1, probe->buttonsArea().getY());
    // At this size the sampled point is 20, 2. Its alpha must equal the veil's own 0xbf (191).
    EXPECT_EQ (empty.getAlpha(), 0xbf);
    // The red channel is allowed one step of rounding from blending and pixel conversion.
    EXPECT_NEAR (empty.getRed(), background.getRed(), 1);

    panel->inactive = false;
    // With the veil off the same pixel is fully transparent, so the earlier 0xbf came from the
    // veil alone.
    EXPECT_EQ (snapshot().getPixelAt (probe->displayArea().getX() + 1, probe->buttonsArea().getY()).getAlpha(), 0);
}

TEST_F (PanelFixture, APadDragEndsWhenAutomationTakesItsBandOutOfUse)
{
    // A band is in use while its number is at most numBands, so ends is true exactly when the band
    // number exceeds the new count.
    struct Case { int band; int from, to; bool ends; };

    for (const auto& c : { Case { 3, 4, 2, true }, Case { 4, 4, 3, true }, Case { 2, 3, 1, true },
                           Case { 3, 4, 3, false } })   // band 3 stays in use: its drag goes on
    {
        const auto suffix = "Band" + juce::String (c.band);
        SCOPED_TRACE (suffix + ", " + juce::String (c.from) + " -> " + juce::String (c.to) + " bands");
        // Set before open, so the band is in use when its panel is created.
        set ("numBands", (float) c.from);
        open (176, 198, suffix, c.band - 1);
        editortest::GestureRecorder gestures (processor);

        press ({ 88, 81 });
        drag ({ 100, 60 });
        // Captured just before the band goes out of use. When the drag is cut short, these values
        // must survive everything that follows.
        const auto drive = value ("drive" + suffix), mix = value ("mix" + suffix);

        // As host automation delivers it: from another thread, reaching the panel on the message thread later.
        auto& numBands = *processor.apvts.getParameter ("numBands");
        // The thread is joined right away, and the change then reaches the panel only through the
        // message pump below.
        std::thread ([&] { numBands.setValueNotifyingHost (numBands.convertTo0to1 ((float) c.to)); }).join();
        editortest::pumpMessages();

        for (const auto& id : { "drive" + suffix, "mix" + suffix })
            EXPECT_EQ (gestures.of (id).ends, c.ends ? 1 : 0) << id << ": closed at once, before the release";

        // The change count at the moment the band left use. Later drags must not raise it when the
        // drag was ended.
        const auto changesAtChange = gestures.of ("drive" + suffix).changes;
        drag ({ 40, 120 });
        drag ({ 140, 40 });
        release ({ 140, 40 });

        // A press and a double-click on the band out of use start nothing either.
        press ({ 60, 60 });
        release ({ 60, 60 });
        panel->mouseDoubleClick (pointerAt (*panel, { 60, 60 }, 2));

        for (const auto& id : { "drive" + suffix, "mix" + suffix })
        {
            const auto counts = gestures.of (id);
            // An ended band keeps only its one cut-short gesture. A band still in use adds one
            // gesture for the later press and one for the double-click, giving 3.
            EXPECT_EQ (counts.begins, c.ends ? 1 : 3) << id;
            EXPECT_EQ (counts.ends, counts.begins) << id;
            EXPECT_FALSE (counts.changedOutsideGesture) << id;
        }

        if (c.ends)
        {
            EXPECT_EQ (gestures.of ("drive" + suffix).changes, changesAtChange) << "nothing written after the band went";
            EXPECT_EQ (value ("drive" + suffix), drive);
            EXPECT_EQ (value ("mix" + suffix), mix);
        }
        else
        {
            // The band stayed in use, so the double-click's reset went through and set drive to 0.
            EXPECT_NEAR (value ("drive" + suffix), 0.0f, 1e-6f) << "the double-click's reset";
        }

        // The panel goes while this case's recorder still exists, and the next case opens a fresh
        // panel for its own band.
        panel.reset();
    }
}
