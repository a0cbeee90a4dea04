/*
 * Checks the editor's bottom strip against a real processor: where its toggles, four sliders and
 * broken separator line sit at two sizes, how mouse drags and clicks move the parameters inside
 * single host gestures, what text its slider look writes and whether that text fits at every
 * editor width, and that painting follows the current theme. The fixture owns a processor and a
 * bar built on it, sized 800 x 28 to start. It finds controls by component ID, sets parameters
 * through the host path, then lets messages run so the controls catch up before each check.
 */
#include "../LookTestHelpers.h"
#include "EditorTestSupport.h"

#include "BottomBar.h"

#include <map>
#include <vector>

using namespace looktest;

namespace
{

// One sub-path of the separator: its start x, the x its last line reaches, and the height it runs
// at.
struct Piece
{
    float startX, endX, y;
};

/** The separator's sub-paths, each a start point and one line. */
std::vector<Piece> piecesOf (const juce::Path& path)
{
    std::vector<Piece> pieces;
    juce::Path::Iterator it (path);

    // A start opens a new piece and each line moves that piece's end, so a piece with several
    // lines keeps the last one's x; a line before any start, or any curve or close, fails the
    // test.
    while (it.next())
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            pieces.push_back ({ it.x1, it.x1, it.y1 });
        else if (it.elementType == juce::Path::Iterator::lineTo && ! pieces.empty())
            pieces.back().endX = it.x1;
        else
            ADD_FAILURE() << "the separator holds something other than straight pieces";
    }

    return pieces;
}

struct BottomBarFixture : public ::testing::Test
{
    // Starts at 800 x 28, the size the pixel positions in the paint test are written for.
    BottomBarFixture() { bar.setBounds (0, 0, 800, 28); }

    juce::Component& child (const juce::String& componentID)
    {
        auto* c = bar.findChildWithID (componentID);

        // A missing ID records a failure but still hands back the bar itself, so callers get a
        // reference; the reference casts in slider() and the toggle getters then throw
        // std::bad_cast and end the test.
        if (c == nullptr)
            ADD_FAILURE() << "no child with the ID \"" << componentID << "\"";

        return c != nullptr ? *c : bar;
    }

    juce::Slider& slider (const juce::String& componentID) { return dynamic_cast<juce::Slider&> (child (componentID)); }
    juce::ToggleButton& autoCompButton() { return dynamic_cast<juce::ToggleButton&> (child ("A-")); }
    juce::ToggleButton& lockButton() { return dynamic_cast<juce::ToggleButton&> (child ({})); }

    // The ID must name a parameter in the processor's tree; the result is dereferenced with no
    // null check.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.apvts.getParameter (id); }

    void setNormalised (const juce::String& id, float value)
    {
        // Goes through setValueNotifyingHost, the way a host change arrives, then pumps the
        // message loop so the controls can follow before the caller looks at them.
        parameter (id).setValueNotifyingHost (value);
        editortest::pumpMessages (5);
    }

    /** A left-button drag over the slider from its centre, moved in ten steps by (dx, dy). */
    static void drag (juce::Slider& s, float dx, float dy)
    {
        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> start { (float) s.getWidth() * 0.5f, (float) s.getHeight() * 0.5f };
        const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };

        // Every event shares the press time, the press position, one click, and the slider as both
        // event and origin component, so positions are in the slider's own coordinates; only
        // position, buttons and the dragged flag vary.
        const auto event = [&] (juce::Point<float> position, juce::ModifierKeys mods, bool dragged)
        {
            return juce::MouseEvent (source, position, mods, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &s, &s, now, start, now, 1, dragged);
        };

        // The handlers are called directly rather than through the desktop, so no window or real
        // pointer is needed.
        s.mouseDown (event (start, leftButton, false));

        // Ten equal steps: step 4 of a (100, 0) drag lands at the centre plus (40, 0).
        for (int step = 1; step <= 10; ++step)
            s.mouseDrag (event (start + juce::Point<float> (dx, dy) * ((float) step / 10.0f), leftButton, true));

        // The release carries no held button, at the full offset.
        s.mouseUp (event (start + juce::Point<float> (dx, dy), {}, true));
    }

    // Declared before the bar, so it is constructed first and the bar is built on it.
    ZontrelAudioProcessor processor;
    BottomBar bar { processor };
};

} // namespace

//==============================================================================
TEST_F (BottomBarFixture, LaysOutControlsAndSeparatorAtEditorSizes)
{
    using R = juce::Rectangle<int>;

    // Expected bounds of each control, the separator's height and thickness, and the x span of
    // each of its six pieces.
    struct Case
    {
        int width, height;
        R autoComp, input, oversample, lock, output, mix;
        float lineY, thickness;
        struct Span { float startX, endX; } pieces[6];
    };

    // u = width / 65; a piece ends u before the next control and starts 0.7u after one (u after the lock).
    const Case cases[] = {
        { 800, 28, { 66, 5, 19, 18 }, { 85, 0, 90, 28 }, { 239, 0, 63, 28 }, { 373, 0, 54, 28 }, { 498, 0, 104, 28 },
          { 657, 0, 77, 28 }, 15.0f, 28.0f / 8.8f,
          { { 18.46f, 53.69f }, { 183.62f, 226.69f }, { 310.62f, 355.69f }, { 444.31f, 485.69f }, { 610.62f, 644.69f },
            { 742.62f, 781.54f } } },
        { 500, 17, { 41, 3, 12, 11 }, { 53, 0, 56, 17 }, { 149, 0, 40, 17 }, { 233, 0, 34, 17 }, { 311, 0, 65, 17 },
          { 411, 0, 48, 17 }, 8.5f, 17.0f / 8.8f,
          { { 11.54f, 33.31f }, { 114.38f, 141.31f }, { 194.38f, 222.31f }, { 277.69f, 303.31f }, { 381.38f, 403.31f },
            { 464.38f, 488.46f } } },
    };

    // At 800 wide u is about 12.31: the second piece starts 0.7u after the In slider's right edge,
    // 85 + 90 + 8.62 = 183.62, and ends u before OSR, 239 - 12.31 = 226.69; the first starts 1.5u
    // in and the last ends 1.5u short of the right edge, 18.46 and 781.54. Thickness is height
    // over 8.8, 28 / 8.8 = 3.18.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height));
        // Resizing the already built bar runs its layout again, so each case also checks a
        // relayout against the first one.
        bar.setBounds (0, 0, c.width, c.height);

        EXPECT_EQ (autoCompButton().getBounds(), c.autoComp);
        EXPECT_EQ (slider ("In").getBounds(), c.input);
        EXPECT_EQ (slider ("OSR").getBounds(), c.oversample);
        EXPECT_EQ (lockButton().getBounds(), c.lock);
        EXPECT_EQ (slider ("Out").getBounds(), c.output);
        EXPECT_EQ (slider ("Mix").getBounds(), c.mix);

        // Relayouts rebuild the separator rather than add to it.
        bar.resized();
        // Were the path appended to, the three layouts would leave eighteen pieces and the size
        // check below would fail.
        bar.resized();

        EXPECT_NEAR (bar.getSeparatorStroke().getStrokeThickness(), c.thickness, 1.0e-4f);
        const auto pieces = piecesOf (bar.getSeparatorPath());
        // ASSERT ends the test here, so the loop below never indexes past a short list.
        ASSERT_EQ (pieces.size(), 6u);

        for (size_t i = 0; i < pieces.size(); ++i)
        {
            SCOPED_TRACE ("piece " + juce::String ((int) i + 1));
            EXPECT_NEAR (pieces[i].startX, c.pieces[i].startX, 0.01f);
            EXPECT_NEAR (pieces[i].endX, c.pieces[i].endX, 0.01f);
            // Every piece runs at the same height: 15 at a height of 28, 8.5 at 17.
            EXPECT_FLOAT_EQ (pieces[i].y, c.lineY);
        }
    }
}

//==============================================================================
TEST_F (BottomBarFixture, DragsCrossTheRangeAtEachControlsSensitivity)
{
    // Sensitivity is the pixel distance of a full sweep: 800 for the two gain sliders, 100 for the
    // oversample choice, 250 for the mix.
    EXPECT_EQ (slider ("In").getMouseDragSensitivity(), 800);
    EXPECT_EQ (slider ("OSR").getMouseDragSensitivity(), 100);
    EXPECT_EQ (slider ("Out").getMouseDragSensitivity(), 800);
    EXPECT_EQ (slider ("Mix").getMouseDragSensitivity(), 250);

    struct Case
    {
        const char* componentID;
        const char* parameterID;
        float startValue; // normalised
        float dx, dy;     // rightward and upward both raise the value
        float expected;   // normalised
    };

    // Worked cases: In from 0.5 dragged 100 right gains 100 / 800 = 0.125, giving 0.625, while 400
    // right adds 0.5 and reaches the top; Out dragged 200 up gains 0.25; OSR dragged 34 takes 0.34
    // and lands on the step at one third; 60 right plus 40 up still reaches the top, so the two
    // directions add.
    const Case cases[] = {
        { "OSR", "oversampleRate", 0.0f, 100.0f, 0.0f, 1.0f },       // 1x to 8x in about 100 pixels
        { "OSR", "oversampleRate", 0.0f, 60.0f, 40.0f, 1.0f },        // as much right as up
        { "OSR", "oversampleRate", 0.0f, 34.0f, 0.0f, 1.0f / 3.0f }, // a third of the way: the next step, "2x"
        { "OSR", "oversampleRate", 1.0f, -100.0f, 0.0f, 0.0f },
        { "In", "masterInput", 0.5f, 100.0f, 0.0f, 0.625f },
        { "In", "masterInput", 0.5f, 400.0f, 0.0f, 1.0f },
        { "Out", "masterOutput", 0.5f, 0.0f, 200.0f, 0.75f },
        { "Mix", "masterMix", 1.0f, -125.0f, 0.0f, 0.5f },
        { "Mix", "masterMix", 1.0f, 0.0f, -250.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.componentID) + " dragged by " + juce::String (c.dx) + ", " + juce::String (c.dy));
        setNormalised (c.parameterID, c.startValue);

        // Created after the start value is set, so it counts only what the drag does: one begin,
        // one end and no change outside that pair.
        editortest::GestureRecorder recorder (processor);
        // dy is negated because screen y grows downward while the cases count upward as positive.
        drag (slider (c.componentID), c.dx, -c.dy);

        EXPECT_NEAR (parameter (c.parameterID).getValue(), c.expected, 1.0e-4f);
        const auto counts = recorder.of (c.parameterID);
        EXPECT_EQ (counts.begins, 1);
        EXPECT_EQ (counts.ends, 1);
        EXPECT_FALSE (counts.changedOutsideGesture);
    }
}

//==============================================================================
TEST_F (BottomBarFixture, ControlsFollowAndWriteTheirParameters)
{
    struct Toggle
    {
        juce::ToggleButton& button;
        const char* parameterID;
    };

    // Each toggle is clicked on, then off, then driven from the parameter side to check the button
    // follows back.
    for (const auto& t : { Toggle { lockButton(), "bandLock" }, Toggle { autoCompButton(), "masterInputAutoComp" } })
    {
        SCOPED_TRACE (t.parameterID);
        editortest::GestureRecorder recorder (processor);

        for (const bool expected : { true, false })
        {
            // triggerClick delivers the click asynchronously, hence the message pump before the
            // parameter is read.
            t.button.triggerClick();
            editortest::pumpMessages (10);
            EXPECT_EQ (parameter (t.parameterID).getValue(), expected ? 1.0f : 0.0f);
        }

        EXPECT_EQ (recorder.of (t.parameterID).begins, 2); // each click is one complete gesture
        EXPECT_EQ (recorder.of (t.parameterID).ends, 2);

        setNormalised (t.parameterID, 1.0f);
        EXPECT_TRUE (t.button.getToggleState());
        setNormalised (t.parameterID, 0.0f);
        EXPECT_FALSE (t.button.getToggleState());
    }

    struct Change
    {
        const char* componentID;
        const char* parameterID;
        float normalised;
        double sliderValue;
    };

    // The slider shows the parameter's own value, not the normalised one: 0.25 on In reads -0.5,
    // and 2/3 on OSR reads the choice index 2.
    for (const auto& c : { Change { "In", "masterInput", 0.25f, -0.5 }, Change { "OSR", "oversampleRate", 2.0f / 3.0f, 2.0 },
                           Change { "Out", "masterOutput", 1.0f, 1.0 }, Change { "Mix", "masterMix", 0.4f, 0.4 } })
    {
        SCOPED_TRACE (c.componentID);
        setNormalised (c.parameterID, c.normalised);
        EXPECT_NEAR (slider (c.componentID).getValue(), c.sliderValue, 1.0e-6);
    }
}

//==============================================================================
TEST_F (BottomBarFixture, LookWritesLabelAndValueText)
{
    struct Case
    {
        const char* componentID;
        const char* parameterID;
        float normalised;
        const char* label;
        float labelWidth; // at 800 x 28
        const char* value;
    };

    // Label width is the slider's width at 800 x 28 over a per-control divisor: OSR 63 / 1.7 =
    // 37.06, In 90 / 4.5 = 20, Mix 77 / 2.5 = 30.8.
    const Case cases[] = {
        { "OSR", "oversampleRate", 0.0f, "OSR:", 63.0f / 1.7f, "1x" },
        { "OSR", "oversampleRate", 1.0f / 3.0f, "OSR:", 63.0f / 1.7f, "2x" },
        { "OSR", "oversampleRate", 2.0f / 3.0f, "OSR:", 63.0f / 1.7f, "4x" },
        { "OSR", "oversampleRate", 1.0f, "OSR:", 63.0f / 1.7f, "8x" },
        { "In", "masterInput", 0.5f, "In:", 90.0f / 4.5f, "+0.0 dB" },
        { "In", "masterInput", 0.75f, "In:", 90.0f / 4.5f, "+12.0 dB" },
        { "Out", "masterOutput", 0.0f, "Out:", 104.0f / 3.15f, "-24.0 dB" },
        { "Mix", "masterMix", 0.5f, "Mix:", 77.0f / 2.5f, "50%" },
    };

    // A fresh look instance on the same processor; it is asked about the bar's own sliders.
    BottomSlidersLook look (processor);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.componentID) + " " + c.value);
        setNormalised (c.parameterID, c.normalised);

        const auto texts = look.getTexts (slider (c.componentID));
        // ASSERT keeps the dereferences below from running on an empty result.
        ASSERT_TRUE (texts.has_value());
        EXPECT_EQ (texts->label, c.label);
        EXPECT_FLOAT_EQ (texts->labelWidth, c.labelWidth);
        EXPECT_EQ (texts->value, c.value);
    }

    // The label is at the left of its own area; the value is centred in the rest of the slider.
    auto& osr = slider ("OSR");
    const auto image = render (osr, processor.getCurrentTheme().background);
    // Cast to int this is 37, leaving a value area 26 wide whose centre is (37 + 63) / 2 = 50.
    const auto labelWidth = (int) (63.0f / 1.7f);
    const auto labelInk = inkBounds (image, { 0, 0, labelWidth, 28 }, processor.getCurrentTheme().background);
    const auto valueInk = inkBounds (image, { labelWidth, 0, 63 - labelWidth, 28 }, processor.getCurrentTheme().background);
    ASSERT_TRUE (labelInk.has_value());
    ASSERT_TRUE (valueInk.has_value());
    EXPECT_LE (labelInk->getX(), 2);
    EXPECT_NEAR (valueInk->getCentreX(), (labelWidth + 63) / 2, 2);
    EXPECT_NEAR (labelInk->getCentreY(), 14, 2);
}

TEST_F (BottomBarFixture, NoTextIsShortenedAtAnyEditorWidth)
{
    // The widest values each control can show; labels are fixed.
    const std::map<juce::String, juce::StringArray> widestValues { { "In", { "-24.0 dB", "+24.0 dB" } }, { "OSR", { "8x" } },
                                                                   { "Out", { "-24.0 dB", "+24.0 dB" } }, { "Mix", { "100%" } } };
    BottomSlidersLook look (processor);

    // Every width the editor allows, with the strip's height as the editor lays it out (2:1 window,
    // a bottom margin of h / 35, then h / 14 rows for the strip).
    for (int width = 500; width <= 1500; ++width)
    {
        // At width 500: 250 - (int) (250 / 35) = 243, and (int) (243 / 14) = 17, the 500 x 17 case
        // of the layout test.
        auto editorHeight = width / 2;
        editorHeight -= (int) ((float) editorHeight / 35.0f);
        bar.setBounds (0, 0, width, (int) ((float) editorHeight / 14.0f));

        for (const auto& [id, values] : widestValues)
        {
            auto& s = slider (id);
            const auto texts = look.getTexts (s);
            ASSERT_TRUE (texts.has_value());

            // The text font is sized at the slider's height over 1.65.
            const auto font = QV::getFontDaysOne ((float) s.getHeight() / 1.65f);
            // ASSERT ends the test at the first width that fails, so one overflow is reported
            // rather than up to a thousand.
            ASSERT_LE (font.getStringWidthFloat (texts->label), texts->labelWidth) << id << " at " << width;

            for (const auto& value : values)
                ASSERT_LE (font.getStringWidthFloat (value), (float) s.getWidth() - texts->labelWidth) << value << " at " << width;
        }
    }
}

TEST_F (BottomBarFixture, LookDrawsNothingForOtherSliders)
{
    BottomSlidersLook look (processor);

    // The same kind of slider, on a parameter the look knows, but under an ID of its own.
    juce::Slider other { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    juce::AudioProcessorValueTreeState::SliderAttachment attachment (processor.apvts, "masterMix", other);
    other.setComponentID ("Gain");
    other.setLookAndFeel (&look);
    other.setSize (90, 28);

    // With an ID the look does not know, it returns no texts and paints no ink, even though the
    // slider's parameter is one it handles.
    EXPECT_FALSE (look.getTexts (other).has_value());
    EXPECT_FALSE (inkBounds (render (other)).has_value());

    // Detaches the look before the slider and the look leave scope.
    other.setLookAndFeel (nullptr);
}

//==============================================================================
TEST_F (BottomBarFixture, PaintsInTheCurrentTheme)
{
    // A dark theme and a light one: the separator and an idle toggle are dimmed, texts and a lock
    // that is on are in the text colour, at the next paint after the switch.
    for (const int themeIndex : { 0, 1 })
    {
        // Only the index changes before the render, so the next paint has to pick up the theme by
        // itself.
        processor.themeIndex = themeIndex;
        const auto& theme = processor.getCurrentTheme();
        SCOPED_TRACE (theme.name);

        for (const bool locked : { false, true })
        {
            setNormalised ("bandLock", locked ? 1.0f : 0.0f);
            const auto image = render (bar, theme.background);

            // Pixel positions assume the 800 x 28 layout: x 35 lies in the first piece (18.46 to
            // 53.69) on its line at y 15, x 365 falls between the third piece's end at 355.69 and
            // the lock at 373, and (400, 14) is inside the lock's bounds.
            EXPECT_TRUE (pixelIs (image, 35, 15, theme.dimmed));  // first piece of the separator
            EXPECT_TRUE (pixelIs (image, 365, 15, theme.background)); // the line breaks before the lock
            EXPECT_TRUE (pixelIs (image, 400, 14, locked ? theme.text : theme.dimmed)); // the link's bar

            // These rectangles are the In and Mix bounds from the layout test.
            EXPECT_GT (countPixels (image.getClippedImage ({ 85, 0, 90, 28 }), theme.text), 20);   // "In:" and its value
            EXPECT_GT (countPixels (image.getClippedImage ({ 657, 0, 77, 28 }), theme.text), 20);  // "Mix:" and its value
            // The A- toggle's bounds: while off it holds no text-colour pixels but does hold
            // dimmed ones.
            EXPECT_EQ (countPixels (image.getClippedImage ({ 66, 5, 19, 18 }), theme.text), 0);    // "A-" is off
            EXPECT_GT (countPixels (image.getClippedImage ({ 66, 5, 19, 18 }), theme.dimmed), 10);
        }
    }
}
