/*
 * Checks the label that shows and edits a band's crossover frequency: its text at the defaults and
 * for given frequencies, how typed entries are parsed and limited against the range ends and the
 * neighbouring crossovers, how an accepted entry reaches the host as one gesture, and how it
 * follows its parameter and takes the theme's colours. The fixture builds one processor with the
 * three labels shown in an UnfocusedWindow and a GestureRecorder listening to every parameter.
 * Tests that need untouched defaults for each case build their own processor, label, window and
 * recorder inside the loop. Every entry goes through editortest::typeInto, which opens the field,
 * replaces its text and accepts it as Return would.
 */
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "CutoffLabel.h"
#include "EditorTestSupport.h"
#include "PluginProcessor.h"

namespace
{
// Turns a frequency into the normalised value of the 20 Hz to 20 kHz logarithmic range, so
// expectations can be compared with AudioProcessorParameter::getValue.
float valueOfHz (float hz)
{
    return QV::LogNormRange (20.0f, 20000.0f).convertTo0to1 (hz);
}

struct CutoffLabelTest : public ::testing::Test
{
    // Declared before the labels because their initialisers read its parameters; members are built
    // in declaration order.
    ZontrelAudioProcessor processor;
    CutoffLabel low { processor, processor.apvts.getParameter ("lowBandCutoff") };
    CutoffLabel mid { processor, processor.apvts.getParameter ("midBandCutoff") };
    CutoffLabel high { processor, processor.apvts.getParameter ("highBandCutoff") };
    // Declared after the labels, so it is destroyed before them while its children still exist; it
    // puts them on screen, which typeInto asserts.
    editortest::UnfocusedWindow window { &low, &mid, &high };
    // Listens from construction on; a test that sets values first calls clear so only its entries
    // are counted.
    editortest::GestureRecorder gestures { processor };

    CutoffLabelTest()
    {
        // The 36×18 size is also the image size the theme test paints into.
        for (auto* label : { &low, &mid, &high })
            label->setSize (36, 18);
    }

    // Pumping on teardown delivers messages the test posted, such as the update from the other
    // thread, while the labels and processor still exist.
    ~CutoffLabelTest() override { editortest::pumpMessages (5); }

    CutoffLabel& labelFor (const juce::String& id)
    {
        // Any ID other than the low or mid one, unknown ones included, yields the high label.
        return id == "lowBandCutoff" ? low : (id == "midBandCutoff" ? mid : high);
    }

    static void type (CutoffLabel& label, const juce::String& text) { editortest::typeInto (label.label, text); }

    // The normalised 0..1 value, not hertz.
    float value (const juce::String& id) { return processor.apvts.getParameter (id)->getValue(); }
};
} // namespace

TEST_F (CutoffLabelTest, DefaultsShowTheirFrequencies)
{
    EXPECT_EQ (low.label.getText(), "112");
    EXPECT_EQ (mid.label.getText(), "632");
    EXPECT_EQ (high.label.getText(), "3.6k");
}

TEST_F (CutoffLabelTest, TypedEntriesAreParsedAndLimited)
{
    // accepted false means the parameter keeps its value and the host hears nothing; shown is the
    // text after the entry, which for a refused entry is the default's text again.
    struct Case { const char* id; juce::String text; bool accepted; float hz; const char* shown; };

    const Case cases[] {
        // Case, spaces and the "k" suffix; the parameter gets the typed frequency plus half a hertz.
        { "midBandCutoff", "1.5k", true, 1500.0f, "1.5k" },
        { "midBandCutoff", "1.5K", true, 1500.0f, "1.5k" },
        { "midBandCutoff", " 1 .5 k ", true, 1500.0f, "1.5k" },
        { "midBandCutoff", "999.6", true, 999.6f, "1k" },
        { "midBandCutoff", "440", true, 440.0f, "440" },
        { "midBandCutoff", ".5k", true, 500.0f, "500" },
        // Malformed.
        { "midBandCutoff", "1,5k", false, 0, "632" },
        { "midBandCutoff", "1k5", false, 0, "632" },
        { "midBandCutoff", "1kk", false, 0, "632" },
        { "midBandCutoff", "1.2.3", false, 0, "632" },
        { "midBandCutoff", "hz", false, 0, "632" },
        { "midBandCutoff", "", false, 0, "632" },
        { "midBandCutoff", "k", false, 0, "632" },
        { "midBandCutoff", ".", false, 0, "632" },
        { "midBandCutoff", "-500", false, 0, "632" },
        { "midBandCutoff", "5e2", false, 0, "632" },
        { "midBandCutoff", "500\t", false, 0, "632" },
        { "midBandCutoff", juce::String (juce::CharPointer_UTF8 ("1.5\xe2\x84\xaa")), false, 0, "632" },   // Kelvin sign
        { "midBandCutoff", juce::String (juce::CharPointer_UTF8 ("\xef\xbc\x95\xef\xbc\x90\xef\xbc\x90")), false, 0, "632" }, // full-width 500
        { "midBandCutoff", "99999999999999999999999999999999999999999999", false, 0, "632" },
        // Limits: 0.04 from the ends and from the neighbours in use.
        { "lowBandCutoff", "25", false, 0, "112" },
        { "lowBandCutoff", "26", true, 26.0f, "26" },
        { "lowBandCutoff", "500", false, 0, "112" },
        { "midBandCutoff", "140", false, 0, "632" },
        { "midBandCutoff", "3k", false, 0, "632" },
        { "highBandCutoff", "15000", true, 15000.0f, "15k" },
        { "highBandCutoff", "15200", false, 0, "3.6k" },
        { "highBandCutoff", "20000", false, 0, "3.6k" },
        { "highBandCutoff", "800", false, 0, "3.6k" },
    };

    // A fresh processor per case keeps the edited crossover and its neighbours at their defaults,
    // so one case's accepted entry cannot shift the next case's limits.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " '" + c.text + "'");
        ZontrelAudioProcessor p;
        CutoffLabel label (p, p.apvts.getParameter (c.id));
        const editortest::UnfocusedWindow shown { &label };
        // Built after the label and just before the entry, so only what the entry sends is
        // counted.
        editortest::GestureRecorder recorder (p);
        auto* parameter = p.apvts.getParameter (c.id);
        const auto before = parameter->getValue();

        type (label, c.text);

        EXPECT_EQ (label.label.getText(), juce::String (c.shown));
        const auto counts = recorder.of (c.id);

        if (c.accepted)
        {
            // Accepted: e.g. "440" must leave the value at valueOfHz (440.5) within 1e-6.
            EXPECT_NEAR (parameter->getValue(), valueOfHz (c.hz + 0.5f), 1.0e-6f);
            // Exactly one begin, one change and one end, with the change inside the open gesture.
            EXPECT_EQ (counts.begins, 1);
            EXPECT_EQ (counts.ends, 1);
            EXPECT_EQ (counts.changes, 1);
            EXPECT_FALSE (counts.changedOutsideGesture);
        }
        else
        {
            EXPECT_EQ (parameter->getValue(), before);
            // Refused: no begin, end or change at all, not even an empty gesture.
            EXPECT_EQ (counts.begins + counts.ends + counts.changes, 0);
        }
    }
}

TEST_F (CutoffLabelTest, UpperLimitsFollowTheBandCount)
{
    struct Case { const char* id; int numBands; const char* text; bool accepted; };

    // "8k" lies above the mid default and "10k" above the high one, but below 0.96.
    for (const auto& c : { Case { "lowBandCutoff", 2, "8k", true }, Case { "lowBandCutoff", 3, "8k", false },
                           Case { "midBandCutoff", 3, "10k", true }, Case { "midBandCutoff", 4, "10k", false } })
    {
        SCOPED_TRACE (juce::String (c.id) + " with " + juce::String (c.numBands) + " bands");
        ZontrelAudioProcessor p;
        CutoffLabel label (p, p.apvts.getParameter (c.id));
        const editortest::UnfocusedWindow shown { &label };
        // Set after the label exists, so the label must read the band count when the entry is
        // made, not when it was built.
        p.setParamValue ("numBands", (float) c.numBands);
        const auto before = p.apvts.getParameter (c.id)->getValue();

        type (label, c.text);

        // Acceptance is judged only by whether the normalised value moved.
        EXPECT_EQ (p.apvts.getParameter (c.id)->getValue() != before, c.accepted);
    }
}

TEST_F (CutoffLabelTest, LimitsReadTheNeighboursAtTheMomentOfTheEntry)
{
    // Mid at 0.8 raises the low label's upper limit to 0.76, which leaves room for 2k.
    processor.setParamValue ("midBandCutoff", 0.8f);
    type (low, "2k");
    EXPECT_EQ (low.label.getText(), "2k");

    // Low at 0.7 makes the mid label's lower limit 0.74; the refused entry leaves mid showing the
    // text for its own 0.8.
    processor.setParamValue ("lowBandCutoff", 0.7f);
    type (mid, "2k");
    EXPECT_EQ (mid.label.getText(), "5k") << "2 kHz is now below the low crossover + 0.04";
}

TEST_F (CutoffLabelTest, FollowsItsParameterAndRestoresTheTextOfWhenTheEditorOpened)
{
    // A value set without typing updates both the shown text and lastValidText.
    processor.setParamValue ("midBandCutoff", 0.6f);
    EXPECT_EQ (mid.label.getText(), juce::String ("1.3k"));
    EXPECT_EQ (mid.lastValidText, juce::String ("1.3k"));

    // The field is driven directly here; hideEditor (false) accepts the nonsense, and the label
    // must fall back to the text it had when the field opened.
    mid.label.showEditor();
    mid.label.getCurrentTextEditor()->setText ("nonsense", false);
    mid.label.hideEditor (false);
    EXPECT_EQ (mid.label.getText(), juce::String ("1.3k"));

    // A change from another thread arrives on the message thread.
    std::thread ([this] { processor.apvts.getParameter ("highBandCutoff")->setValueNotifyingHost (1.0f); }).join();
    // The label's update is delivered asynchronously; pumping lets it run before the check. 1.0 is
    // the top of the range.
    editortest::pumpMessages (20);
    EXPECT_EQ (high.label.getText(), "20k");
}

TEST_F (CutoffLabelTest, DisplayRule)
{
    struct Case { float hz; const char* text; };

    // Below 1000 the hertz are shown, with a decimal only when there is one (440.5); from 1000 up
    // the kHz are rounded to one decimal and a trailing .0 is dropped, so 1049 gives 1k and 1050
    // gives 1.1k.
    for (const auto& c : { Case { 20, "20" }, Case { 440, "440" }, Case { 440.5f, "440.5" }, Case { 999, "999" },
                           Case { 1000, "1k" }, Case { 1049, "1k" }, Case { 1050, "1.1k" }, Case { 1949, "1.9k" },
                           Case { 1950, "2k" }, Case { 3556, "3.6k" }, Case { 15172, "15.2k" }, Case { 20000, "20k" } })
    {
        // Takes hertz directly, bypassing the parameter, and sets lastValidText as well.
        low.updateLabelText (c.hz);
        EXPECT_EQ (low.label.getText(), juce::String (c.text)) << c.hz;
        EXPECT_EQ (low.lastValidText, juce::String (c.text));
    }
}

TEST_F (CutoffLabelTest, EnteringTheCurrentValueSendsNothing)
{
    // 200.5 is what typing "200" stores, since the entry adds half a hertz.
    processor.setParamValue ("lowBandCutoff", valueOfHz (200.5f));
    // Drops the notifications of the setup above.
    gestures.clear();

    type (low, "300");
    type (low, "200");
    // "300" and "200" each make one gesture; "200.0" parses to the value already stored and must
    // make none, hence two of each.
    type (low, "200.0");   // the same value again

    const auto counts = gestures.of ("lowBandCutoff");
    EXPECT_EQ (counts.begins, 2);
    EXPECT_EQ (counts.ends, 2);
    EXPECT_EQ (low.label.getText(), "200");
}

TEST_F (CutoffLabelTest, EditorAndCaretTakeTheThemesColours)
{
    // Selects a theme by index before the label is painted and its field opened.
    processor.themeIndex = 1;
    const auto& theme = processor.getCurrentTheme();
    {
        juce::Image image (juce::Image::ARGB, 36, 18, true);
        juce::Graphics g (image);
        // One paint into an off-screen image of the label's size, done before the field opens; the
        // field is then expected to carry the theme's colours.
        mid.paintEntireComponent (g, false);
    }

    mid.label.showEditor();
    auto* editor = mid.label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId), theme.text);
    EXPECT_EQ (editor->findColour (juce::TextEditor::focusedOutlineColourId), theme.text);
    EXPECT_EQ (editor->findColour (juce::TextEditor::highlightColourId), theme.accent);
    // The field must use the label's own textEditorLook, whose caret is checked next.
    EXPECT_EQ (&editor->getLookAndFeel(), &mid.textEditorLook);

    // createCaretComponent returns a new caret, owned here by the unique_ptr.
    std::unique_ptr<juce::CaretComponent> caret (mid.textEditorLook.createCaretComponent (editor));
    EXPECT_EQ (caret->findColour (juce::CaretComponent::caretColourId), theme.text);
    // true discards the field's text.
    mid.label.hideEditor (true);
}
