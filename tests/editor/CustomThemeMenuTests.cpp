/*
 * Exercises the custom theme menu: how its four colour rows show stored colour texts, which typed
 * entries they accept, what an accepted entry writes to the preferences file and when it calls
 * back, and how the menu lays out, paints and closes. The fixture builds a menu with fixed layout
 * divisors over a temporary home folder, fills each row from the menu's own colours and puts it in
 * an unfocused window so typing works as for a user. A counter with an optional hook records each
 * change callback; tests compare row texts, the menu's colours and the file on disk.
 */
#include "SettingsTestSupport.h"
#include "LookTestHelpers.h"

using Rect = juce::Rectangle<int>;
using ColourEditor = QV::CustomThemeMenu::ColourEditor;

namespace
{
/** A custom theme menu laid out as the settings overlay lays it out, over a private home folder, with its
    rows showing the default colours as the editor gives them at start; open, as the user types into it. */
struct ThemeMenuFixture : ::testing::Test
{
    ThemeMenuFixture()
    {
        // The divisors and font are set before setSize, so the layout that the resize runs already
        // uses them.
        menu.rowsMarginXDivisor = 10.0f;
        menu.rowsMarginYDivisor = 4.5f;
        menu.rowPaddingDivisor = 2.0f;
        menu.font = QV::getFontDaysOne (20.0f);
        menu.setSize (800, 400);

        // Rows are filled in the order background, text, dimmed, accent, matching colourEditors 0
        // to 3; Colour::toString gives eight lowercase hex digits with alpha first, such as
        // ff474747.
        const std::array<juce::Colour, 4> colours { menu.customColours.background, menu.customColours.text,
                                                    menu.customColours.dimmed, menu.customColours.accent };

        for (size_t i = 0; i < colours.size(); ++i)
            menu.colourEditors[i].setLabelValue (colours[i].toString());
    }

    static void type (ColourEditor& row, const juce::String& text) { editortest::typeInto (row.valueLabel, text); }

    // The user preferences file inside the temporary home; tests check whether it exists or
    // compare its contents.
    juce::File userFile() const { return settingstest::userPreferencesFile (home); }

    // Declared first, so the temporary home is in place before the preferences and the menu are
    // built, and outlives both.
    editortest::TempHome home;
    QV::PreferencesManager preferences;
    // Counts change callbacks; onCallback, when set, runs inside each one.
    int callbacks = 0;
    std::function<void()> onCallback;
    QV::CustomThemeMenu menu { 40.0f, 65.0f, 1.0f, 1.0f, preferences,
                               [this] { ++callbacks; if (onCallback) onCallback(); }, true };
    // Declared last, so the window is destroyed before the menu it holds.
    editortest::UnfocusedWindow window { &menu };
};
} // namespace

//==============================================================================
TEST_F (ThemeMenuFixture, RowsStartEmptyAndShowColourTextsAsHashAndSixUpperCaseDigits)
{
    // A menu whose rows were never filled, so their texts start empty.
    QV::CustomThemeMenu fresh (40.0f, 65.0f, 1.0f, 1.0f, preferences, [] {}, true);

    for (auto& row : fresh.colourEditors)
        EXPECT_TRUE (row.valueLabel.getText().isEmpty());

    EXPECT_EQ (fresh.colourEditors[0].colourName, "Bg");
    EXPECT_EQ (fresh.colourEditors[1].colourName, "Text");
    EXPECT_EQ (fresh.colourEditors[2].colourName, "Dimmed");
    EXPECT_EQ (fresh.colourEditors[3].colourName, "Accent");
    EXPECT_EQ (fresh.colourEditors[1].getLastValidText(), "#FFFFFF");

    // Showing drops the first two characters, the alpha, upper-cases the rest and puts # in front;
    // a text of two characters or fewer leaves just #.
    const struct { const char* text; const char* shown; } cases[] {
        { "ff474747", "#474747" }, { "ffFFFFFF", "#FFFFFF" }, { "ffffffff", "#FFFFFF" }, { "ffabcdef", "#ABCDEF" },
        { "f", "#" }, { "", "#" },
        { "77abcde", "#ABCDE" }, // an alpha below 0x10 from a hand-edited file: two characters always go
    };

    auto& row = fresh.colourEditors[2];

    for (const auto& c : cases)
    {
        row.setLabelValue (c.text);
        EXPECT_EQ (row.valueLabel.getText(), c.shown) << c.text;
        EXPECT_EQ (row.getLastValidText(), c.shown) << c.text;
    }

    // Showing a text changes no colour, calls nothing and writes nothing.
    EXPECT_EQ (fresh.customColours.dimmed, juce::Colour (0xff474747));
    EXPECT_EQ (callbacks, 0);
    EXPECT_FALSE (userFile().exists());
}

TEST_F (ThemeMenuFixture, AcceptsExactlySixAsciiHexDigitsAndRestoresTheLastValidTextOtherwise)
{
    // Each # is dropped wherever it sits, letters are upper-cased, and the entry counts only if
    // exactly six hex digits remain; each accepted case stores the colour with full alpha.
    const struct { juce::String typed; const char* shown; juce::uint32 colour; } accepted[] {
        { "ffffff", "#FFFFFF", 0xffffffff },
        { "#FFFFFF", "#FFFFFF", 0xffffffff },
        { "##12#3456", "#123456", 0xff123456 },
        { "aBc0e9#", "#ABC0E9", 0xffabc0e9 },
    };

    for (const auto& c : accepted)
    {
        SCOPED_TRACE (c.typed);
        auto& row = menu.colourEditors[2];
        // Each case starts from the same shown text, colour and callback count, so one entry
        // cannot carry into the next.
        row.setLabelValue ("ff474747");
        menu.customColours.dimmed = juce::Colour (0xff474747);
        callbacks = 0;

        type (row, c.typed);
        EXPECT_EQ (row.valueLabel.getText(), c.shown);
        EXPECT_EQ (row.getLastValidText(), c.shown);
        EXPECT_EQ (menu.customColours.dimmed, juce::Colour (c.colour));
        EXPECT_EQ (callbacks, 1);
    }

    // The file is removed first, so any write by a rejected entry shows up as a change in its
    // contents.
    userFile().deleteFile();
    const auto fileBefore = userFile().loadFileAsString();

    // Rejected: too short or too long, a space inside or in front, non-hex letters, a 0x prefix,
    // digits and letters outside ASCII, and nothing at all.
    const juce::String rejected[] {
        "12345", "1234567", "12 456", " 123456", "GGGGGG", "0x1234",
        juce::CharPointer_UTF8 ("\xef\xbc\x91\xef\xbc\x92\xef\xbc\x93\xef\xbc\x94\xef\xbc\x95\xef\xbc\x96"), // full-width 123456
        juce::CharPointer_UTF8 ("\xd9\xa1\xd9\xa2\xd9\xa3\xd9\xa4\xd9\xa5\xd9\xa6"),                         // Arabic-Indic 123456
        juce::CharPointer_UTF8 ("\xef\xbd\x81\xef\xbd\x82\xef\xbd\x83\x31\x32\x33"),                         // full-width abc, then 123
        "",
    };

    for (const auto& typed : rejected)
    {
        SCOPED_TRACE (typed);
        auto& row = menu.colourEditors[3];
        row.setLabelValue ("ff999999");
        callbacks = 0;

        type (row, typed);
        EXPECT_EQ (row.valueLabel.getText(), "#999999");
        EXPECT_EQ (row.getLastValidText(), "#999999");
        EXPECT_EQ (menu.customColours.accent, juce::Colour (0xff999999));
        EXPECT_EQ (callbacks, 0);
        EXPECT_EQ (userFile().loadFileAsString(), fileBefore);
    }
}

TEST_F (ThemeMenuFixture, AValidEntryStoresAllFourColoursBeforeItCallsBack)
{
    // What the callback finds on disk: the editor re-reads the colours from the store at that moment.
    juce::StringPairArray onDiskAtCallback;
    // The hook snapshots the file at the moment of the callback.
    onCallback = [&] { onDiskAtCallback = settingstest::storedPreferences (userFile()); };

    type (menu.colourEditors[3], "ABCDEF");
    EXPECT_EQ (callbacks, 1);

    // Both the snapshot from inside the callback and a read afterwards must hold all four keys, so
    // the write comes before the callback and covers every colour, not just the edited one.
    for (const auto& stored : { onDiskAtCallback, settingstest::storedPreferences (userFile()) })
    {
        EXPECT_EQ (stored.size(), 4);
        EXPECT_EQ (stored["custom_theme_background"], "ff000000");
        EXPECT_EQ (stored["custom_theme_text"], "ffffffff");
        EXPECT_EQ (stored["custom_theme_dimmed"], "ff474747");
        EXPECT_EQ (stored["custom_theme_accent"], "ffabcdef");
    }

    // The same digits typed in lower case change the text, so the entry counts again.
    type (menu.colourEditors[3], "abcdef");
    EXPECT_EQ (callbacks, 2);
    EXPECT_EQ (menu.colourEditors[3].valueLabel.getText(), "#ABCDEF");

    // The next editor's store reads the colour back, and its row shows it.
    QV::PreferencesManager next;
    // A second store reads the same file back.
    const auto text = next.getUserSettings()->getValue ("custom_theme_accent");
    ColourEditor row ("Accent", QV::CustomThemeMenu::default_accent_string, menu.displayColours, menu.font,
                      menu.customColours.accent, [] {});
    // fromString then toString turns the stored text into the eight-digit form the row expects.
    row.setLabelValue (juce::Colour::fromString (text).toString());
    EXPECT_EQ (row.valueLabel.getText(), "#ABCDEF");
}

TEST_F (ThemeMenuFixture, OpeningAndClosingWritesNothing)
{
    menu.setVisible (true);
    menu.setInterceptsMouseClicks (true, true);
    juce::Component root;
    root.setSize (800, 400);
    root.setVisible (true);
    root.addAndMakeVisible (menu);

    // A press at (10, 10) lands on the menu but outside its panel, which starts at x 250; it hides
    // the menu with no callback and no file.
    EXPECT_EQ (settingstest::pressAt (root, { 10.0f, 10.0f }), &menu);
    EXPECT_FALSE (menu.isVisible());
    EXPECT_EQ (callbacks, 0);
    EXPECT_FALSE (userFile().exists());
}

TEST_F (ThemeMenuFixture, LaysOutFourRowsHalfAsHighAsTheirSlots)
{
    EXPECT_FLOAT_EQ (menu.cornerSize, 10.0f);
    // The menu's height over 65.
    EXPECT_FLOAT_EQ (menu.outlineThickness, 400.0f / 65.0f);
    EXPECT_EQ (menu.panelArea, Rect (250, 28, 300, 344));
    // x is 250 + 300 / 10 = 280 and width 300 - 2 * 30 = 240; y is 28 + (int) (344 / 4.5) = 104
    // and height 344 - 2 * 76 = 192.
    EXPECT_EQ (menu.rowsArea, Rect (280, 104, 240, 192));

    // Each row gets a quarter of 192, a 48-pixel slot, and is 24 high centred in it: 104 + 12 =
    // 116, then 164, 212 and 260.
    const Rect rows[] { { 280, 116, 240, 24 }, { 280, 164, 240, 24 }, { 280, 212, 240, 24 }, { 280, 260, 240, 24 } };

    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (menu.colourEditors[i].getBounds(), rows[i]) << i;

    // Inside a row of 240 x 24: name, label, a gap of half the swatch, and the swatch with its outline inside.
    const auto& row = menu.colourEditors[0];
    // The swatch is a square as wide as the row is high, 24, at the right end, with a gap of 12
    // before it; the remaining 204 is split into the name, 204 / 2.1 = 97.14, and the label from
    // 97 to 204.
    EXPECT_TRUE (looktest::rectNear (row.nameArea, { 0.0f, 0.0f, 204.0f / 2.1f, 24.0f }, 1e-4f));
    EXPECT_EQ (row.labelBounds, Rect (97, 0, 107, 24));
    EXPECT_FLOAT_EQ (row.swatchOutlineThickness, 24.0f / 7.0f);
    // The outline is 24 / 7 thick and lies inside, so the swatch area is inset by half of it on
    // each side.
    EXPECT_TRUE (looktest::rectNear (row.swatchArea, { 216.0f + 12.0f / 7.0f, 12.0f / 7.0f, 24.0f - 24.0f / 7.0f, 24.0f - 24.0f / 7.0f }, 1e-4f));
    EXPECT_EQ (row.valueLabel.getBounds(), row.labelBounds);
    EXPECT_FLOAT_EQ (row.valueLabel.getFont().getHeight(), 20.0f);
}

TEST_F (ThemeMenuFixture, DrawsInTheDisplayColoursWithTheEditedColourInTheSwatch)
{
    // Display colours differ from the edited text colour, so a pixel shows which one was used.
    menu.displayColours = { juce::Colour (0xff202020), juce::Colour (0xfff0f0f0), juce::Colour (0xff606060), juce::Colour (0xffe0a040) };
    menu.fillColour = menu.displayColours.background;
    menu.customColours.text = juce::Colour (0xff10c040);

    const auto image = looktest::render (menu);
    const auto& row = menu.colourEditors[1];
    const auto swatch = row.swatchArea.translated ((float) row.getX(), (float) row.getY());

    EXPECT_TRUE (looktest::pixelIs (image, (int) swatch.getCentreX(), (int) swatch.getCentreY(), menu.customColours.text));
    // At the row's top edge the swatch's outline shows, in the display text colour.
    EXPECT_TRUE (looktest::pixelIs (image, (int) swatch.getCentreX(), row.getY(), menu.displayColours.text, 40));

    // The name is written in the text colour inside its area.
    const auto nameArea = row.nameArea.translated ((float) row.getX(), (float) row.getY()).getSmallestIntegerContainer();
    EXPECT_GT (looktest::countPixels (image.getClippedImage (nameArea), menu.displayColours.text, 30), 20);

    // The caret of an edit started after this paint takes the text colour of the moment.
    type (menu.colourEditors[1], "123456");
    // A valid entry first, then a new edit, so the caret is created after the paint above.
    menu.colourEditors[1].valueLabel.showEditor();
    auto* editor = menu.colourEditors[1].valueLabel.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // The caret lives deep in the editor (viewport, text holder).
    std::function<juce::CaretComponent* (juce::Component&)> findCaret = [&] (juce::Component& c) -> juce::CaretComponent*
    {
        for (auto* child : c.getChildren())
        {
            if (auto* found = dynamic_cast<juce::CaretComponent*> (child))
                return found;

            if (auto* found = findCaret (*child))
                return found;
        }

        return nullptr;
    };

    auto* caret = findCaret (*editor);
    ASSERT_NE (caret, nullptr);
    EXPECT_EQ (caret->findColour (juce::CaretComponent::caretColourId), menu.displayColours.text);
    // Closes the edit discarding its contents, so nothing more reaches the row.
    menu.colourEditors[1].valueLabel.hideEditor (true);
}
