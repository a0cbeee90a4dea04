/*
 * Tests the plug-in's editor window: panel layout at stored widths, the 2:1 size constrainer, the
 * settings overlay, the preferences file it reads and writes, the steps its timer performs, the
 * bypass veil, the preset name after restores and resizes, and the closing of its message windows.
 * EditorFixture gives every test a TempHome, so preferences and presets go to a temporary folder,
 * and creates the editor only in open(). Preferences are therefore written before open(), and the
 * editor reads them when it is created. Tests looping over cases reset the editor at the end of
 * each case, so the next open() reads the file afresh.
 */
#include "PluginEditor.h"
#include "EditorTestSupport.h"
#include "../presets/PresetTestSupport.h"

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;

namespace
{
/** A processor, a private home folder and (on demand) an editor; stored preferences are written before
    the editor opens, as a previous session would have left them. */
struct EditorFixture : ::testing::Test
{
    // First member, so the environment points at the temporary folder before the processor exists
    // and until after it and the editor are gone.
    editortest::TempHome home;
    ZontrelAudioProcessor processor;
    // Last member, so it is destroyed before the processor it refers to.
    std::unique_ptr<ZontrelAudioProcessorEditor> editor;

    // The user's file sits under XDG_CONFIG_HOME, the machine-wide one under XDG_CONFIG_DIRS, as
    // TempHome sets them.
    juce::File userFile() const { return home.configHome().getChildFile ("Quorvane/Zontrel.preferences"); }
    juce::File machineFile() const { return home.systemConfig().getChildFile ("Quorvane/Zontrel.preferences"); }

    // Writes the PROPERTIES and VALUE name/val layout that juce::PropertiesFile reads.
    static void writePreferences (const juce::File& file, const std::vector<std::pair<juce::String, juce::String>>& values)
    {
        juce::XmlElement root ("PROPERTIES");

        for (const auto& [key, value] : values)
        {
            auto* e = root.createNewChildElement ("VALUE");
            e->setAttribute ("name", key);
            e->setAttribute ("val", value);
        }

        // A fresh home has no Quorvane folder, so it is made first.
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (root.writeTo (file));
    }

    ZontrelAudioProcessorEditor& open()
    {
        // The new editor is created before make_unique's assignment destroys any previous one.
        editor = std::make_unique<ZontrelAudioProcessorEditor> (processor);
        return *editor;
    }

    /** Writes a preset file into the user's presets folder, where a new editor lists it. */
    juce::File putPreset (const juce::String& relativePath, const juce::String& text)
    {
        // Under XDG_DATA_HOME, where the editor's preset list looks.
        const auto file = home.dataHome().getChildFile ("Quorvane/Zontrel/Presets").getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    /** The item ID the open editor's preset box gives a file, or 0. */
    int presetIdOf (const juce::File& file) const
    {
        // List index 0 gives ID 2; a file not listed gives 0.
        const auto& listed = editor->topBar.presetSelector.getListedPresets();

        for (size_t i = 0; i < listed.size(); ++i)
            if (listed[i].file == file)
                return (int) i + 2;

        return 0;
    }

    juce::String shownPresetName() const { return presettest::drawnText (editor->topBar.presetSelector.presetBox); }

    juce::String storedValue (const juce::String& key) const
    {
        juce::PropertiesFile::Options options;
        // Reads only the user's file; ignoring case lets a key stored as WIDTH be found too.
        options.ignoreCaseOfKeyNames = true;
        juce::PropertiesFile file (userFile(), options);
        return file.getValue (key);
    }
};

// Bounds relative to the editor, the panels' parent.
Rect childBounds (juce::Component& c) { return c.getBounds(); }
} // namespace

//==============================================================================
TEST_F (EditorFixture, LaysOutEveryPanelAtTheStoredWidth)
{
    struct Case
    {
        int width, height;
        Rect bottom, band1, band2, band3, band4, spectrum, top;
    };

    // Band panels at 800 wide start 192 pixels apart (29, 221, 413, 605), each 166 wide.
    const std::vector<Case> cases {
        { 800, 400, { 0, 362, 800, 27 }, { 29, 216, 166, 130 }, { 221, 216, 166, 130 }, { 413, 216, 166, 130 },
          { 605, 216, 166, 130 }, { 10, 64, 780, 141 }, { 13, 2, 774, 51 } },
        // An odd width loses the half pixel of height; the rounding remainder goes to the last column.
        { 801, 400, { 0, 362, 801, 27 }, { 29, 216, 166, 130 }, { 221, 216, 166, 130 }, { 413, 216, 166, 130 },
          { 605, 216, 167, 130 }, { 10, 64, 781, 141 }, { 13, 2, 775, 51 } },
        { 1000, 500, { 0, 452, 1000, 34 }, { 37, 269, 206, 162 }, { 277, 269, 206, 162 }, { 517, 269, 206, 162 },
          { 757, 269, 206, 162 }, { 12, 80, 976, 175 }, { 16, 2, 968, 63 } },
        { 1500, 750, { 0, 677, 1500, 52 }, { 55, 402, 310, 244 }, { 415, 402, 310, 244 }, { 775, 402, 310, 244 },
          { 1135, 402, 310, 244 }, { 18, 120, 1464, 261 }, { 25, 3, 1450, 94 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        // Each case overwrites the user file, so only its own width is stored.
        writePreferences (userFile(), { { "width", juce::String (c.width) } });
        auto& e = open();

        EXPECT_EQ (e.getWidth(), c.width);
        EXPECT_EQ (e.getHeight(), c.height);
        EXPECT_EQ (childBounds (e.bottomBar), c.bottom);
        EXPECT_EQ (childBounds (e.distortionController1), c.band1);
        EXPECT_EQ (childBounds (e.distortionController2), c.band2);
        EXPECT_EQ (childBounds (e.distortionController3), c.band3);
        EXPECT_EQ (childBounds (e.distortionController4), c.band4);
        EXPECT_EQ (childBounds (e.spectrumAnalyzer), c.spectrum);
        EXPECT_EQ (childBounds (e.topBar), c.top);
        // The settings overlay always covers the whole window.
        EXPECT_EQ (childBounds (e.settingsPanel), Rect (0, 0, c.width, c.height));
        EXPECT_EQ (e.topBarArea, c.top);
        // Destroying the editor lets the next case's open() read its newly written width.
        editor.reset();
    }
}

TEST_F (EditorFixture, KeepsTwoToOneBetweenItsLimits)
{
    auto& e = open();
    auto* constrainer = e.getConstrainer();

    ASSERT_NE (constrainer, nullptr);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 2.0);
    EXPECT_EQ (constrainer->getMinimumWidth(), 500);
    // 251 × 2 = 502, so an offer below the minimum yields 502×251, not 500×250.
    EXPECT_EQ (constrainer->getMinimumHeight(), 251);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1500);
    EXPECT_TRUE (e.isResizable());

    // What a host's window, the corner's drag and the Standalone's window go through: the largest 2:1
    // size inside the one offered, never a larger one unless the offered one is below the minimum.
    struct Offer { Rect offered; bool top, left; Rect expected; };

    const Offer offers[] {
        { { 0, 0, 1000, 800 }, false, false, { 0, 0, 1000, 500 } },      // a host window of another shape
        { { 0, 0, 1000, 300 }, false, false, { 0, 0, 600, 300 } },
        { { 0, 0, 1200, 600 }, false, false, { 0, 0, 1200, 600 } },
        { { 0, 0, 801, 401 }, false, false, { 0, 0, 801, 400 } },        // the odd width's height truncated, as at opening
        { { 0, 0, 3000, 1500 }, false, false, { 0, 0, 1500, 750 } },
        { { 0, 0, 1600, 2000 }, false, false, { 0, 0, 1500, 750 } },
        { { 0, 0, 520, 200 }, false, false, { 0, 0, 502, 251 } },        // below the minimum: the minimum
        { { 0, 0, 100, 50 }, false, false, { 0, 0, 502, 251 } },
        { { 40, 30, 1000, 800 }, false, false, { 40, 30, 1000, 500 } },
        { { 100, -100, 1000, 800 }, true, true, { 100, 200, 1000, 500 } }, // the top-left corner dragged: bottom-right stays
    };

    // The window's bounds before the drag; checkBounds keeps the fixed edges of this one when a
    // corner moves.
    const auto previous = Rect (300, 300, 800, 400);

    for (const auto& o : offers)
    {
        auto bounds = o.offered;
        // Top and left flags mark the corner being dragged; otherwise bottom and right are taken
        // as stretched.
        constrainer->checkBounds (bounds, previous, Rect (0, 0, 5000, 5000), o.top, o.left, ! o.top, ! o.left);
        EXPECT_EQ (bounds.toString(), o.expected.toString()) << o.offered.toString();
    }
}

TEST_F (EditorFixture, SettingsOverlayStartsHiddenAndClickThroughUntilToggled)
{
    auto& e = open();
    // clickable needs both flags set, transparent needs both cleared.
    const auto clickable = [&] { bool self = false, children = false; e.settingsPanel.getInterceptsMouseClicks (self, children); return self && children; };
    const auto transparent = [&] { bool self = true, children = true; e.settingsPanel.getInterceptsMouseClicks (self, children); return ! self && ! children; };

    EXPECT_FALSE (e.settingsPanel.isVisible());
    EXPECT_TRUE (transparent());
    // A point over the panels: the hidden overlay must not be the component found there.
    EXPECT_NE (e.getComponentAt (400, 100), &e.settingsPanel);

    e.toggleSettingsPanel();
    EXPECT_TRUE (e.settingsPanel.isVisible());
    EXPECT_TRUE (clickable());

    e.toggleSettingsPanel();
    EXPECT_FALSE (e.settingsPanel.isVisible());
    EXPECT_TRUE (transparent());

    // Hidden by itself (a press outside its panel), the next toggle shows it again.
    e.toggleSettingsPanel();
    // Hides the panel without the toggle, as a press outside it does; the next toggle must show it
    // whatever toggles came before.
    e.settingsPanel.setVisible (false);
    e.toggleSettingsPanel();
    EXPECT_TRUE (e.settingsPanel.isVisible());
}

//==============================================================================
TEST_F (EditorFixture, AFirstEditorStoresItsWidthInTheUsersConfigFolderOnly)
{
    // No preferences file exists yet, so the default 800×400 is used and its width is written at
    // opening.
    auto& e = open();

    EXPECT_EQ (e.getWidth(), 800);
    EXPECT_EQ (e.getHeight(), 400);
    EXPECT_EQ (storedValue ("width"), "800");

    const auto xml = juce::parseXML (userFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PROPERTIES");
    // The preferences file is the only file written: nothing in the machine folder or the data
    // folder.
    EXPECT_EQ (home.listFiles(), juce::StringArray ("config/Quorvane/Zontrel.preferences"));
}

TEST_F (EditorFixture, AResizeIsStoredOnceAndTheSameWidthWritesNothing)
{
    auto& e = open();

    e.setSize (1000, 500);
    EXPECT_EQ (storedValue ("width"), "1000");

    // Nothing changed, so nothing may be written: a deleted file stays deleted.
    ASSERT_TRUE (userFile().deleteFile());
    e.setSize (1000, 500);
    e.resized();
    EXPECT_FALSE (userFile().exists());

    e.setSize (1200, 600);
    EXPECT_EQ (storedValue ("width"), "1200");
}

TEST_F (EditorFixture, KeysAreFoundWhateverTheirCase)
{
    writePreferences (userFile(), { { "WIDTH", "1000" } });
    EXPECT_EQ (open().getWidth(), 1000);
}

TEST_F (EditorFixture, AMachineWideKeyIsReadAndItsChangeGoesToTheUserFile)
{
    // Only the machine-wide file exists; its width and accent must both be read.
    writePreferences (machineFile(), { { "width", "1000" }, { "custom_theme_accent", "ff123456" } });
    const auto machineText = machineFile().loadFileAsString();

    auto& e = open();
    EXPECT_EQ (e.getWidth(), 1000);
    EXPECT_EQ (processor.themes.back().accent, juce::Colour (0xff123456));

    e.setSize (1200, 600);
    EXPECT_EQ (storedValue ("width"), "1200");
    // The change goes to the user file; the machine file stays byte for byte as written.
    EXPECT_EQ (machineFile().loadFileAsString(), machineText);
}

TEST_F (EditorFixture, CustomColoursGoIntoTheLastThemeOnly)
{
    // A separate set of built-in themes to compare with those of the processor.
    const auto builtIn = QV::ThemeManager::createBuiltInThemes();
    writePreferences (userFile(), { { "custom_theme_background", "ff102030" }, { "custom_theme_text", "FFAABBCC" },
                                    { "custom_theme_dimmed", "xyz-" } });

    const auto colours = open().updateCustomTheme();
    const auto& custom = processor.themes.back();

    EXPECT_EQ (custom.background, juce::Colour (0xff102030));
    EXPECT_EQ (custom.text, juce::Colour (0xffaabbcc));
    EXPECT_EQ (custom.dimmed, juce::Colour (0x00000000));  // a text without hexadecimal digits reads as 0
    EXPECT_EQ (custom.accent, juce::Colour (0xff999999));  // absent: the default
    EXPECT_EQ (colours.text, custom.text);

    // i + 1 stops before the last theme, the custom one, so every theme before it must keep its
    // built-in colours.
    for (size_t i = 0; i + 1 < builtIn.size(); ++i)
    {
        EXPECT_EQ (processor.themes[i].background, builtIn[i].background) << i;
        EXPECT_EQ (processor.themes[i].accent, builtIn[i].accent) << i;
    }
}

TEST_F (EditorFixture, BadPreferencesGiveASaneWindowAndAreReplacedInTheUserFolder)
{
    struct Case
    {
        juce::String name;
        // The width expected after opening; the height must be half of it.
        juce::String fileText; // empty: a PROPERTIES file with the key and value below
        juce::String key, value;
        int width;
    };

    // Widths out of range are clamped to 500..1500, unreadable or non-positive ones and broken
    // files give 800; bad theme and fps values leave the width alone but must still give a valid
    // theme and a running timer.
    const std::vector<Case> cases {
        { "width 0", {}, "width", "0", 800 },
        { "width -5", {}, "width", "-5", 800 },
        { "width abc", {}, "width", "abc", 800 },
        { "width 99999", {}, "width", "99999", 1500 },
        { "width 200", {}, "width", "200", 500 },
        { "theme 99", {}, "theme", "99", 800 },
        { "theme 0", {}, "theme", "0", 800 },
        { "fps -1", {}, "fps", "-1", 800 },
        { "fps 7", {}, "fps", "7", 800 },
        { "not XML", "this is not a preferences file", {}, {}, 800 },
        { "empty", " ", {}, {}, 800 },
        { "processing instruction", "<PROPERTIES><?x y?>text<VALUE name=\"width\" val=\"1000\"/></PROPERTIES>", {}, {}, 800 },
        { "deep", juce::String::repeatedString ("<a>", 100000), {}, {}, 800 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // An empty fileText writes one key and value; otherwise the raw text replaces the file.
        if (c.fileText.isEmpty())
            writePreferences (userFile(), { { c.key, c.value } });
        else
            ASSERT_TRUE (userFile().getParentDirectory().createDirectory() && userFile().replaceWithText (c.fileText));

        auto& e = open();
        EXPECT_EQ (e.getWidth(), c.width);
        EXPECT_EQ (e.getHeight(), c.width / 2);
        EXPECT_TRUE (e.isTimerRunning());
        EXPECT_GT (e.getTimerInterval(), 0);

        // Five ticks under the bad settings; the interval must stay positive and the theme index
        // inside the theme list.
        for (int i = 0; i < 5; ++i)
            e.timerCallback();

        EXPECT_GT (e.getTimerInterval(), 0);
        EXPECT_TRUE (juce::isPositiveAndBelow ((int) processor.themeIndex, (int) processor.themes.size()));

        // The stored width is now the window's own, in a file JUCE reads back.
        EXPECT_EQ (storedValue ("width"), juce::String (c.width));

        // startsWith lets a file whose name extends the preferences file's own pass, but nothing
        // else in the home.
        for (const auto& path : home.listFiles())
            EXPECT_TRUE (path.startsWith ("config/Quorvane/Zontrel.preferences")) << path;

        // The editor goes first, then the user's config folder, so the next case opens with only
        // its own file.
        editor.reset();
        home.configHome().deleteRecursively();
    }
}

//==============================================================================
TEST_F (EditorFixture, BandPanelsAboveTheBandCountStopTakingClicks)
{
    auto& e = open();
    auto* numBands = processor.apvts.getParameter ("numBands");
    const auto takesClicks = [] (juce::Component& c) { bool self = false, children = false; c.getInterceptsMouseClicks (self, children); return self && children; };

    struct Case { int numBands; std::array<bool, 4> active; };

    // The order 2, 4, 1, 3 makes each of panels 2 to 4 go from active to inactive and back; panel
    // 1 stays active throughout.
    for (const auto& c : { Case { 2, { true, true, false, false } }, Case { 4, { true, true, true, true } },
                           Case { 1, { true, false, false, false } }, Case { 3, { true, true, true, false } } })
    {
        // convertTo0to1 turns the band count into the normalised value the parameter takes.
        numBands->setValueNotifyingHost (numBands->convertTo0to1 ((float) c.numBands));
        // Called directly, so the new count is applied without waiting for the timer.
        e.timerCallback();

        EXPECT_EQ (takesClicks (e.distortionController1), c.active[0]) << c.numBands;
        EXPECT_EQ (takesClicks (e.distortionController2), c.active[1]) << c.numBands;
        EXPECT_EQ (takesClicks (e.distortionController3), c.active[2]) << c.numBands;
        EXPECT_EQ (takesClicks (e.distortionController4), c.active[3]) << c.numBands;
        // Only panels 3 and 4 are checked for the inactive flag as well.
        EXPECT_EQ (e.distortionController3.inactive, ! c.active[2]) << c.numBands;
        EXPECT_EQ (e.distortionController4.inactive, ! c.active[3]) << c.numBands;
    }
}

TEST_F (EditorFixture, TheTimerFollowsTheChosenRefreshRate)
{
    auto& e = open();
    editortest::pumpMessages (30); // the settings apply the stored rate asynchronously
    e.timerCallback();
    // 16 ms at the default 60 Hz.
    EXPECT_EQ (e.getTimerInterval(), 16);

    // Item IDs 1, 2, 3 give 30, 60 and 144 Hz; the interval is 1000 / rate truncated, e.g. 1000 /
    // 144 = 6.94 gives 6 and 1000 / 30 = 33.3 gives 33; the last case returns to the default.
    for (const auto& [item, interval, rate] : { std::tuple { 3, 6, 144 }, { 1, 33, 30 }, { 2, 16, 60 } })
    {
        // Synchronous, so the box's change is handled before the tick that follows.
        e.settingsPanel.fpsBox.setSelectedId (item, juce::sendNotificationSync);
        e.timerCallback();
        EXPECT_EQ (e.currentRefreshRate, rate);
        EXPECT_EQ (e.getTimerInterval(), interval) << rate;
    }
}

TEST_F (EditorFixture, TheHardClipBoxIsSetOnceWhenTheProcessorIsReady)
{
    auto& e = open();
    processor.hardClipOut = false;
    e.timerCallback();
    EXPECT_FALSE (e.initialised);  // not prepared yet: the step waits
    EXPECT_FALSE (e.settingsPanel.hardClipToggle.getToggleState());

    // Prepared at 48 kHz with 512-sample blocks; the next tick may now finish the step.
    processor.prepareToPlay (48000.0, 512);
    processor.hardClipOut = true;
    e.timerCallback();
    EXPECT_TRUE (e.initialised);
    EXPECT_TRUE (e.settingsPanel.hardClipToggle.getToggleState());

    // Re-read only when the host sets a state, not on every tick.
    processor.hardClipOut = false;
    e.timerCallback();
    EXPECT_TRUE (e.settingsPanel.hardClipToggle.getToggleState());
    EXPECT_FALSE (processor.hardClipOut.load()); // setting the box wrote nothing back
}

TEST_F (EditorFixture, AColourEntryChangesOnlyTheCustomTheme)
{
    const auto builtIn = QV::ThemeManager::createBuiltInThemes();
    auto& e = open();
    // Parsed from "#12ab34": stored lowercase with an opaque ff alpha, shown in the next editor
    // uppercase without the alpha.
    auto& row = e.settingsPanel.customThemeMenu.colourEditors[3]; // accent

    row.valueLabel.setText ("#12ab34", juce::sendNotificationSync);

    EXPECT_EQ (processor.themes.back().accent, juce::Colour (0xff12ab34));
    EXPECT_EQ (storedValue ("custom_theme_accent"), "ff12ab34");

    for (size_t i = 0; i + 1 < builtIn.size(); ++i)
        EXPECT_EQ (processor.themes[i].accent, builtIn[i].accent) << i;

    // The next editor shows it in its row.
    editor.reset();
    // The new editor reads the accent back from the user file.
    auto& again = open();
    EXPECT_EQ (again.settingsPanel.customThemeMenu.colourEditors[3].valueLabel.getText(), "#12AB34");
}

TEST_F (EditorFixture, TheBandRulesActWhileTheEditorIsOpen)
{
    // Each set pumps 10 ms, so an open editor's reaction arrives before the next step.
    const auto set = [&] (const juce::String& id, float plain) { processor.setParamValue (id, plain); editortest::pumpMessages (10); };
    const auto value = [&] (const juce::String& id) { return processor.apvts.getRawParameterValue (id)->load(); };

    // Set while no editor exists: the conflicting states stay until one opens.
    set ("processAttackBand2", 1.0f);
    set ("processReleaseBand2", 1.0f);
    set ("numBands", 3.0f);
    set ("soloBand4", 1.0f);

    auto& e = open();
    editortest::pumpMessages (20);

    EXPECT_EQ (value ("processAttackBand2"), 1.0f);  // both on: the attack mode stays
    EXPECT_EQ (value ("processReleaseBand2"), 0.0f);
    EXPECT_EQ (value ("soloBand4"), 0.0f);           // above the band count

    // With the bands locked, a mix change on band 1 must reach band 3 too.
    set ("bandLock", 1.0f);
    set ("mixBand1", 0.25f);
    EXPECT_FLOAT_EQ (value ("mixBand3"), 0.25f);

    // Closed, nothing is enforced.
    e.setVisible (false);
    editor.reset();
    set ("processReleaseBand2", 1.0f);
    EXPECT_EQ (value ("processAttackBand2"), 1.0f);
}

TEST_F (EditorFixture, ARepaintRequestIsConsumedByOneTick)
{
    auto& e = open();
    // One tick must clear the flag.
    processor.repaintRequested = true;
    e.timerCallback();
    EXPECT_FALSE (processor.repaintRequested.load());
}

//==============================================================================
TEST_F (EditorFixture, BypassVeilsTheWholeWindowAndShowsTheTitle)
{
    auto& e = open();
    // Opened before the snapshots, so the veil is checked over the overlay as well.
    e.toggleSettingsPanel(); // the veil lies over the overlay too
    const auto& theme = processor.getCurrentTheme();

    const auto plain = e.createComponentSnapshot (e.getLocalBounds());

    auto* bypassAll = processor.apvts.getParameter ("bypassAll");
    // The veil is expected at once after the call, with no messages pumped.
    bypassAll->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (e.bypassed);

    const auto veiled = e.createComponentSnapshot (e.getLocalBounds());
    // Alpha 0x80 is close to half opacity; each plain pixel overlaid with this colour is the
    // expected veiled one.
    const auto veil = theme.background.withAlpha ((juce::uint8) 0x80);

    // Away from the title every pixel is the plain one under the half-transparent background colour.
    for (const auto& [x, y] : { std::pair { 5, 395 }, { 400, 300 }, { 790, 100 }, { 700, 30 } })
    {
        const auto expected = plain.getPixelAt (x, y).overlaidWith (veil);
        const auto actual = veiled.getPixelAt (x, y);
        // A tolerance of 2 per channel allows for rounding in the blend.
        EXPECT_NEAR (actual.getRed(), expected.getRed(), 2) << x << "," << y;
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 2) << x << "," << y;
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 2) << x << "," << y;
    }

    // The title is drawn in the text colour inside the top bar's title area (13 + 0, 2 + 3, 164, 51).
    int textPixels = 0;
    juce::Rectangle<int> ink;

    // Collects every pixel exactly in the text colour and the bounding box of them all.
    for (int y = 0; y < e.getHeight(); ++y)
        for (int x = 0; x < e.getWidth(); ++x)
            if (veiled.getPixelAt (x, y).getPixelARGB().getNativeARGB() == theme.text.getPixelARGB().getNativeARGB())
            {
                ++textPixels;
                ink = ink.isEmpty() ? Rect (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });
            }

    EXPECT_GT (textPixels, 100);
    EXPECT_TRUE (Rect (13, 5, 164, 51).contains (ink)) << ink.toString();

    bypassAll->setValueNotifyingHost (0.0f);
    EXPECT_FALSE (e.bypassed);
    const auto again = e.createComponentSnapshot (e.getLocalBounds());

    // After un-bypassing, every third pixel in each direction must match the plain snapshot
    // exactly; ASSERT stops at the first mismatch.
    for (int y = 0; y < e.getHeight(); y += 3)
        for (int x = 0; x < e.getWidth(); x += 3)
            ASSERT_EQ (again.getPixelAt (x, y), plain.getPixelAt (x, y)) << x << "," << y;
}

TEST_F (EditorFixture, AnEditorOpenedWhileBypassedStartsVeiled)
{
    processor.apvts.getParameter ("bypassAll")->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (open().bypassed);
}

//==============================================================================
TEST_F (EditorFixture, TheRestoredPresetNameIsDrawnWholeAndRefittedAsTheWindowResizes)
{
    const auto alpha = putPreset ("Cat/Alpha.qvpreset", presettest::presetText (0.1f));
    const juce::String longName ("A Preset Name Long Enough Not To Fit In The Box At Any Width");
    const auto longFile = putPreset ("Cat/" + longName + ".qvpreset", presettest::presetText (0.1f));
    // 0.1 matches the values the preset file holds, so the restored preset shows without a
    // modified mark.
    processor.setParamValue ("masterMix", 0.1f);
    processor.presetPath = alpha.getFullPathName();
    processor.presetId = 2;
    processor.presetName = "Alpha";
    // Prepared before the editor opens, so the editor can finish initialising during the pumping.
    processor.prepareToPlay (48000.0, 512);

    auto& e = open();
    editortest::pumpMessages (200);
    ASSERT_TRUE (e.initialised);
    EXPECT_EQ (shownPresetName(), "Alpha");

    auto& selector = e.topBar.presetSelector;
    // The long name replaces Alpha, and must be refitted at every width.
    selector.loadPreset (presetIdOf (longFile));

    for (const int width : { 800, 500, 1500, 800 })
    {
        SCOPED_TRACE (width);
        e.setSize (width, width / 2);

        auto fitted = longName;
        // The expected text is the long name fitted to 79 % of the box's width in the dropdown's
        // menu font.
        QV::SimpleDropdownLook::fitTextToWidth ((int) ((float) selector.presetBox.getWidth() * 0.79f), selector.dropdownLook.menuFont, fitted);
        EXPECT_TRUE (fitted.endsWith ("..."));
        EXPECT_EQ (shownPresetName(), fitted);
    }
}

TEST_F (EditorFixture, AStateSetWhileOpenRestoresTheSelectionAndTheHardClipBox)
{
    const auto alpha = putPreset ("Cat/Alpha.qvpreset", presettest::presetText (0.1f));
    const auto beta = putPreset ("Cat/Beta.qvpreset", presettest::presetText (0.2f));
    processor.prepareToPlay (48000.0, 512);
    auto& e = open();
    auto& selector = e.topBar.presetSelector;
    e.timerCallback();

    selector.loadPreset (presetIdOf (alpha));
    // Saved into Alpha's state, which must restore it and clear the box.
    processor.hardClipOut = false;   // as the tick box writes it
    juce::MemoryBlock alphaState;
    processor.getStateInformation (alphaState);

    selector.loadPreset (presetIdOf (beta));
    processor.hardClipOut = true;
    editortest::pumpMessages (200);
    ASSERT_EQ (shownPresetName(), "Beta");
    ASSERT_TRUE (e.settingsPanel.hardClipToggle.getToggleState());

    // The host's undo or A/B compare sets the state saved on Alpha. The mark's timer may tick first.
    processor.setStateInformation (alphaState.getData(), (int) alphaState.getSize());
    // Called directly, as the mark's timer might run before the restored state is handled.
    selector.checkModifiedMark();
    editortest::pumpMessages (300);

    EXPECT_EQ (shownPresetName(), "Alpha");
    // The restore must select Alpha's own list ID again.
    EXPECT_EQ (processor.presetId.get(), presetIdOf (alpha));
    EXPECT_FALSE (e.settingsPanel.hardClipToggle.getToggleState());
    EXPECT_FALSE (processor.hardClipOut.load());

    juce::MemoryBlock nextState;
    processor.getStateInformation (nextState);
    // The next state saved must still name Alpha.
    const auto saved = juce::AudioProcessor::getXmlFromBinary (nextState.getData(), (int) nextState.getSize());
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("presetName"), "Alpha");

    // The mark compares with Alpha's file now.
    processor.setParamValue ("masterMix", 0.2f);
    editortest::pumpMessages (200);
    EXPECT_EQ (shownPresetName(), "Alpha*");
}

TEST_F (EditorFixture, AnEditorOpenedBeforeThePlugInIsPreparedMarksNothingUntilItHasRestored)
{
    // A state that knows its preset by ID only, with the preset's values, restored before the host
    // prepared the plug-in.
    const auto alpha = putPreset ("Cat/Alpha.qvpreset", presettest::presetText (0.1f));
    // The processor's values match the preset; only ID 2 and the name are set, with no path.
    processor.setParamValue ("masterMix", 0.1f);
    processor.presetId = 2;
    processor.presetName = "Alpha";

    auto& e = open();
    // Alpha is the only listed preset, so index 0 gives ID 2, the ID the state names.
    ASSERT_EQ (presetIdOf (alpha), 2);
    editortest::pumpMessages (300);
    // Unprepared, the editor must neither initialise nor change the stored name.
    EXPECT_FALSE (e.initialised);
    EXPECT_EQ (processor.presetName.get(), "Alpha");

    processor.prepareToPlay (48000.0, 512);
    editortest::pumpMessages (300);
    EXPECT_TRUE (e.initialised);
    EXPECT_EQ (processor.presetId.get(), 2);
    EXPECT_EQ (shownPresetName(), "Alpha");
}

TEST_F (EditorFixture, MessagesQuestionsAndTheSaveDialogCloseWithTheEditor)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "windows need an X display (run under xvfb-run)";

    // Text that is not a preset, so loading it brings a message window.
    const auto notAPreset = putPreset ("Cat/Broken.qvpreset", "not a preset");
    // An existing file, so saving to it asks the overwrite question; its text must stay untouched
    // after the editor closes.
    const auto keep = putPreset ("User/Keep.qvpreset", presettest::presetText (0.25f));

    struct Case
    {
        const char* what;
        std::function<void (QV::PresetSelector&)> openWindow;
        const char* title;   // of the alert window, or nullptr for the save dialog
    };

    const std::vector<Case> cases {
        { "a file that is not a preset", [&] (QV::PresetSelector& s) { s.loadPreset (presetIdOf (notAPreset)); }, "Presets" },
        { "the overwrite question", [&] (QV::PresetSelector& s) { s.saveToChosenFile (keep, false); }, "Replace preset?" },
        { "the save dialog", [] (QV::PresetSelector& s) { s.showSaveDialog(); }, nullptr },
    };

    auto& desktop = juce::Desktop::getInstance();
    const auto componentsBefore = desktop.getNumComponents();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // The save dialog is only checked where JUCE draws its own; a system dialog belongs to
        // another program.
        if (c.title == nullptr && juce::FileChooser::isPlatformDialogAvailable())
            continue;   // the system's dialog is another program's window

        auto& selector = open().topBar.presetSelector;
        c.openWindow (selector);
        editortest::pumpMessages (50);

        if (c.title != nullptr)
        {
            ASSERT_NE (selector.getMessageWindow(), nullptr);
            EXPECT_EQ (selector.getMessageWindow()->getName(), c.title);
            EXPECT_TRUE (selector.getMessageWindow()->isOnDesktop());
        }

        EXPECT_GT (desktop.getNumComponents(), componentsBefore);

        // Destroying the editor must take the message window or dialog with it.
        editor = nullptr;
        editortest::pumpMessages (100);   // the closed window's answer arrives late, and does nothing

        EXPECT_EQ (desktop.getNumComponents(), componentsBefore);
        EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), 0);
        // Closing the overwrite question with the editor must not overwrite the file.
        EXPECT_EQ (presettest::textOf (keep), presettest::presetText (0.25f));
    }
}
