// The top bar: layout, band-count button, title click, text toggles, colours and buttons.

#include "PresetTestSupport.h"

#include "QV_PathDatas.h"

using namespace presettest;
using editortest::pumpMessages;

namespace
{
// Fixture owning a temporary home, a processor and a TopBar bound to it. Members are built in
// declaration order, so home and processor exist before the bar and outlive it. The settings
// callback only counts its calls, which lets tests check how often the settings action ran.
struct TopBarRig
{
    editortest::TempHome home;
    ZontrelAudioProcessor processor;
    int settingsCalls = 0;
    // settingsCalls is declared before bar, so the counter is already zero when the captured
    // lambda can first run.
    TopBar bar { processor, [this] { ++settingsCalls; } };

    TopBarRig()
    {
        // The preset selector's problem reporter is replaced with one that drops the message, so
        // problems raised during a test go nowhere.
        bar.presetSelector.reportProblem = [] (const juce::String&) {};
    }

    /** A release at (x, y) of the bar after a press on the bar's own surface. */
    void releaseAt (float x, float y)
    {
        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        // The mouse-down position (1, 1) and the shared timestamp make this a single click that
        // started on the bar's own surface. The bar is both event and origin component. The event
        // is handed straight to mouseUp without going through the desktop.
        const juce::MouseEvent event (source, { x, y }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &bar, &bar, now, { 1.0f, 1.0f }, now, 1, false);
        bar.mouseUp (event);
    }
};

using Rect = juce::Rectangle<int>;

// Turns stored path data into its string form, so icons are compared by text rather than by
// pointer.
juce::String pathText (const unsigned char* data, size_t size)
{
    juce::Path path;
    path.loadPathFromData (data, size);
    return path.toString();
}
} // namespace

TEST (TopBar, LayoutMatchesTheWorkedFiguresAtTwoSizes)
{
    struct Case
    {
        int w, h;
        Rect title, numBands, slope, linearPhase, preset, randomize, settings;
        float titleFont, presetFont, arrowsOffsetX;
    };

    // Worked figures: the title font is the height / 1.15 (51 / 1.15 ≈ 44.35), and the preset
    // fonts are the preset height / 1.45 (23 / 1.45 ≈ 15.86). The arrow offset is minus one
    // hundredth of the preset width (335 gives -3.35, 624 gives -6.24). At zero size every bound
    // is empty, yet the fonts are expected at 0.1 rather than 0.
    const std::vector<Case> cases {
        { 774, 51, { 0, 3, 164, 51 }, { 176, 17, 86, 25 }, { 267, 14, 71, 15 }, { 267, 29, 71, 16 }, { 343, 18, 335, 23 },
          { 697, 16, 27, 27 }, { 737, 15, 27, 29 }, 51.0f / 1.15f, 23.0f / 1.45f, -3.35f },
        { 1450, 94, { 0, 5, 308, 94 }, { 331, 32, 161, 44 }, { 502, 25, 133, 29 }, { 502, 54, 133, 29 }, { 644, 33, 624, 42 },
          { 1306, 30, 49, 48 }, { 1381, 28, 49, 52 }, 94.0f / 1.15f, 42.0f / 1.45f, -6.24f },
        { 0, 0, {}, {}, {}, {}, {}, {}, {}, 0.1f, 0.1f, 0.0f },
    };

    TopBarRig rig;
    auto& bar = rig.bar;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        // The same bar is resized case after case, so each layout must depend only on the current
        // size and not on the previous one.
        bar.setSize (c.w, c.h);

        EXPECT_EQ (bar.titleArea, c.title);
        EXPECT_EQ (bar.numBandsButton.getBounds(), c.numBands);
        EXPECT_EQ (bar.slopeToggle.getBounds(), c.slope);
        EXPECT_EQ (bar.linearPhaseToggle.getBounds(), c.linearPhase);
        EXPECT_EQ (bar.presetSelector.getBounds(), c.preset);
        EXPECT_EQ (bar.randomizeButton.getBounds(), c.randomize);
        EXPECT_EQ (bar.settingsButton.getBounds(), c.settings);

        EXPECT_FLOAT_EQ (bar.titleFont.getHeight(), c.titleFont);
        EXPECT_FLOAT_EQ (bar.presetSelector.dropdownLook.labelFont.getHeight(), c.presetFont);
        EXPECT_FLOAT_EQ (bar.presetSelector.dropdownLook.menuFont.getHeight(), c.presetFont);
        EXPECT_FLOAT_EQ (bar.presetSelector.saveButtonLook.font.getHeight(), c.presetFont);
        EXPECT_FLOAT_EQ (bar.presetSelector.arrowsOffsetX, c.arrowsOffsetX);
    }

    // These divisors are checked once, after the loop, because they are expected not to change
    // with size.
    EXPECT_EQ (bar.presetSelector.arrowsWidthDivisor, 7.0f);
    EXPECT_EQ (bar.presetSelector.arrowsInsetDivisor, 3.3f);
    EXPECT_EQ (bar.presetSelector.dropdownLook.outlineDivisor, 8.5f);
    EXPECT_EQ (bar.presetSelector.saveButtonLook.cornerDivisor, 7.0f);
    EXPECT_EQ (bar.presetSelector.dropdownLook.labelInsetDivisor, 30.0f);
    EXPECT_EQ (bar.presetSelector.dropdownLook.menuTextInsetDivisor, 20.0f);
}

TEST (TopBar, PresetSelectorLaysOutBoxSaveButtonAndArrows)
{
    TopBarRig rig;
    rig.bar.setSize (774, 51);
    auto& s = rig.bar.presetSelector;   // 335 x 23

    // Save: 335 / 6 = 55 wide at the right; box margin (335 - 55) / 23 = 12; arrows 256 / 7 = 36 wide,
    // inset 23 / 3.3 = 6, moved left by 3.
    EXPECT_EQ (s.saveButton.getBounds(), Rect (280, 0, 55, 23));
    EXPECT_EQ (s.presetBox.getBounds(), Rect (12, 0, 256, 23));
    // The box ends at 12 + 256 = 268, and moving left by 3 puts the arrows' right edge at 265. The
    // 36-wide pair splits into two 18-wide buttons starting at 229. The height 23 - 2 * 6 = 11.
    EXPECT_EQ (s.prevPresetButton.getBounds(), Rect (229, 6, 18, 11));
    EXPECT_EQ (s.nextPresetButton.getBounds(), Rect (247, 6, 18, 11));
}

TEST (TopBar, BandCountButtonCyclesWithOneGesturePerClick)
{
    TopBarRig rig;
    editortest::GestureRecorder recorder (rig.processor);

    const std::map<int, juce::String> icons {
        { 1, pathText (QV::PathDatas::bandLayout1, sizeof (QV::PathDatas::bandLayout1)) },
        { 2, pathText (QV::PathDatas::bandLayout2, sizeof (QV::PathDatas::bandLayout2)) },
        { 3, pathText (QV::PathDatas::bandLayout3, sizeof (QV::PathDatas::bandLayout3)) },
        { 4, pathText (QV::PathDatas::bandLayout4, sizeof (QV::PathDatas::bandLayout4)) },
    };

    // Before any click the icon already matches the stored count of 4, not one set by the first
    // click.
    EXPECT_EQ (rig.bar.numBandsLook.iconPath.toString(), icons.at (4));   // right from the start

    // Starting from 4, successive clicks give 1, 2, 3, 4, so the count wraps back to 1 after 4.
    for (const int expected : { 1, 2, 3, 4 })
    {
        rig.bar.cycleNumBands();
        EXPECT_EQ (valueOf (rig.processor, "numBands"), (float) expected);
        EXPECT_EQ (rig.bar.numActiveBands, expected);
        EXPECT_EQ (rig.bar.numBandsLook.iconPath.toString(), icons.at (expected));
    }

    // Each click must wrap its single change in its own begin/end gesture pair, giving four of
    // each with nothing changed outside a gesture.
    const auto counts = recorder.of ("numBands");
    EXPECT_EQ (counts.begins, 4);
    EXPECT_EQ (counts.ends, 4);
    EXPECT_EQ (counts.changes, 4);
    EXPECT_FALSE (counts.changedOutsideGesture);

    // Automation moves the count shown, without a gesture of the bar's own.
    rig.processor.apvts.getParameter ("numBands")->setValueNotifyingHost (rig.processor.apvts.getParameter ("numBands")->convertTo0to1 (2.0f));
    EXPECT_EQ (rig.bar.numActiveBands, 2);
    EXPECT_EQ (rig.bar.numBandsLook.iconPath.toString(), icons.at (2));
    EXPECT_EQ (recorder.of ("numBands").begins, 4);

    // The settings and randomize icons are fixed and do not follow the band count.
    EXPECT_EQ (rig.bar.settingsLook.iconPath.toString(), pathText (QV::PathDatas::settingsButton, sizeof (QV::PathDatas::settingsButton)));
    EXPECT_EQ (rig.bar.randomizeLook.iconPath.toString(), pathText (QV::PathDatas::randomize, sizeof (QV::PathDatas::randomize)));
}

TEST (TopBar, ReleaseInsideTheTitleTogglesTheGlobalBypassWithoutGesture)
{
    TopBarRig rig;
    rig.bar.setSize (774, 51);
    editortest::GestureRecorder recorder (rig.processor);

    // (10, 20) lies inside the title area {0, 3, 164, 51} at this size, so each release flips
    // bypassAll.
    rig.releaseAt (10.0f, 20.0f);
    EXPECT_EQ (valueOf (rig.processor, "bypassAll"), 1.0f);
    rig.releaseAt (10.0f, 20.0f);
    EXPECT_EQ (valueOf (rig.processor, "bypassAll"), 0.0f);

    // 164 is the title's exclusive right edge, y = 2 is above its top at 3, and x = 400 is in
    // another control, so none of these toggles.
    for (const auto& [x, y] : std::vector<std::pair<float, float>> { { 164.0f, 20.0f }, { 10.0f, 2.0f }, { 400.0f, 20.0f } })
    {
        rig.releaseAt (x, y);
        EXPECT_EQ (valueOf (rig.processor, "bypassAll"), 0.0f) << x << ", " << y;
    }

    // Fractional points just short of the right edge 164 and of the bottom edge 3 + 51 = 54 still
    // count as inside.
    rig.releaseAt (163.5f, 53.9f);   // last point inside
    EXPECT_EQ (valueOf (rig.processor, "bypassAll"), 1.0f);

    // Three toggles landed, and each must be a bare change with no begin gesture around it.
    EXPECT_EQ (recorder.of ("bypassAll").changes, 3);
    EXPECT_EQ (recorder.of ("bypassAll").begins, 0);
}

TEST (TopBar, TextTogglesTellTheSlopeByWordsAndLinearPhaseByColour)
{
    TopBarRig rig;
    const auto& theme = rig.processor.getCurrentTheme();
    auto& look = rig.bar.textButtonsLook;

    struct Case
    {
        juce::ToggleButton* toggle;
        const char* parameter;
        bool on;
        juce::String text;
        juce::Colour colour;
    };

    // The slope toggle changes its words (on means the softer 12 dB/oct), while the linear-phase
    // toggle keeps its text and only dims when off.
    const std::vector<Case> cases {
        { &rig.bar.slopeToggle, "softerMultibandSlope", true, "12 dB/oct", theme.text },
        { &rig.bar.slopeToggle, "softerMultibandSlope", false, "24 dB/oct", theme.text },
        { &rig.bar.linearPhaseToggle, "linearPhase", true, "Lin-Phase", theme.text },
        { &rig.bar.linearPhaseToggle, "linearPhase", false, "Lin-Phase", theme.dimmed },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        rig.processor.setParamValue (c.parameter, c.on ? 1.0f : 0.0f);
        pumpMessages (10);   // the attachment updates the toggle asynchronously
        EXPECT_EQ (c.toggle->getToggleState(), c.on);
        // textFor is static, so the wording depends only on the toggle's state.
        EXPECT_EQ (TopBar::TextButtonsLook::textFor (*c.toggle), c.text);
        EXPECT_EQ (look.colourFor (*c.toggle), c.colour);
    }
}

TEST (TopBar, PaintPushesTheCurrentThemeIntoTheLooks)
{
    TopBarRig rig;
    rig.bar.setSize (774, 51);

    // Two theme indices show the looks are refreshed from the current theme on every paint and not
    // fixed at construction.
    for (const int index : { 0, 4 })
    {
        rig.processor.themeIndex = index;
        const auto& theme = rig.processor.getCurrentTheme();
        {
            juce::Image target (juce::Image::ARGB, 774, 51, true);
            juce::Graphics g (target);
            rig.bar.paintEntireComponent (g, false);
        }

        auto& s = rig.bar.presetSelector;
        EXPECT_EQ (rig.bar.numBandsLook.iconColourOff, theme.text);
        // The band-count icon's colours are reversed from the usual: off uses the text colour and
        // on uses the dimmed one.
        EXPECT_EQ (rig.bar.numBandsLook.iconColourOn, theme.dimmed);
        EXPECT_EQ (rig.bar.settingsLook.iconColourOn, theme.accent);
        EXPECT_EQ (rig.bar.randomizeLook.iconColourOff, theme.text);
        EXPECT_EQ (s.dropdownLook.foregroundColour, theme.text);
        EXPECT_EQ (s.dropdownLook.backgroundColour, theme.background);
        EXPECT_EQ (s.saveButtonLook.onColour, theme.accent);
        EXPECT_EQ (s.textColour, theme.text);
        EXPECT_EQ (s.accentColour, theme.accent);
    }
}

TEST (TopBar, SettingsAndRandomizeButtonsRunTheirActions)
{
    TopBarRig rig;
    const auto before = valuesOf (rig.processor);

    rig.bar.settingsButton.triggerClick();
    rig.bar.settingsButton.triggerClick();
    // triggerClick delivers its click through the message queue, so messages must be pumped before
    // the calls are counted.
    pumpMessages (30);
    EXPECT_EQ (rig.settingsCalls, 2);
    EXPECT_EQ (valuesOf (rig.processor), before);

    rig.bar.randomizeButton.triggerClick();
    pumpMessages (30);
    EXPECT_NE (valuesOf (rig.processor), before);
    // Randomize must change some parameter but leave masterMix exactly where it was.
    EXPECT_EQ (valueOf (rig.processor, "masterMix"), before.at ("masterMix"));
}
