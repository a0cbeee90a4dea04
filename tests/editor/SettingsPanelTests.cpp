/*
 * Tests a SettingsPanel built over a real processor and a fresh PreferencesManager, with a
 * temporary home so that the preferences file lands in a private folder. The fixture's open()
 * rebuilds the store and the panel, sizes and shows the panel, then pumps the message loop so
 * queued box selections arrive before any check. click and choose do the same after each user
 * action. Each test compares three things: the processor's fields, the panel's members, and the
 * XML file read back key by key. Later tests pin layout rectangles at two sizes, the tick-box
 * geometry, the failed-save label and painting in each theme.
 */
#include "SettingsPanel.h"
#include "SettingsTestSupport.h"
#include "LookTestHelpers.h"

#include <unistd.h>

using Rect = juce::Rectangle<int>;

namespace
{
/** A processor, a private home folder and (on demand) a settings panel at 800 x 400 whose asynchronous
    box selections have been delivered. */
struct SettingsFixture : ::testing::Test
{
    // Declared first, so it is constructed before every other member and destroyed after them; the
    // panel and its store are gone before the temporary home is.
    editortest::TempHome home;
    ZontrelAudioProcessor processor;
    std::unique_ptr<QV::PreferencesManager> preferences;
    std::unique_ptr<SettingsPanel> panel;
    // Counts calls of the callback that open() hands to each panel; the shown tests only set it
    // up.
    int customThemeChanges = 0;

    // The path under the temporary home where the store is expected to write; stored() parses it
    // afresh on every call, so each check sees the file as it is on disk at that moment.
    juce::File userFile() const { return settingstest::userPreferencesFile (home); }
    juce::StringPairArray stored() const { return settingstest::storedPreferences (userFile()); }

    /** Opens a panel as a new editor does: a store of its own, the panel over the window. */
    SettingsPanel& open (int width = 800, int height = 400)
    {
        // The old panel goes before its store is replaced, so it never outlives the
        // PreferencesManager it was built with.
        panel.reset();
        // A new store on every open, as each new editor has one of its own.
        preferences = std::make_unique<QV::PreferencesManager>();
        panel = std::make_unique<SettingsPanel> (processor, *preferences, [this] { ++customThemeChanges; });
        panel->setSize (width, height);
        panel->setVisible (true); // as the editor shows it
        // Thirty turns of the message loop let the boxes' asynchronous selection callbacks run, so
        // the stored values are applied before the caller checks anything.
        editortest::pumpMessages (30);
        return *panel;
    }

    // Triggers the button, then pumps so any notification it queued has been handled before the
    // next assertion.
    static void click (juce::Button& b)
    {
        b.triggerClick();
        editortest::pumpMessages (20);
    }

    // Selecting by id notifies asynchronously, so the loop is pumped before the caller reads the
    // effect.
    static void choose (juce::ComboBox& box, int id)
    {
        box.setSelectedId (id);
        editortest::pumpMessages (20);
    }
};
} // namespace

//==============================================================================
TEST_F (SettingsFixture, FirstOpenStoresTheDefaultsAndShowsThem)
{
    // Both stored values are combo-box ids, not the values they stand for: theme id 1 maps to
    // processor theme index 0, and fps id 2 maps to the second entry, 60.
    auto& p = open();

    EXPECT_EQ (stored()["theme"], "1");
    EXPECT_EQ (stored()["fps"], "2");
    EXPECT_FALSE (stored().containsKey ("animDistFuncs")); // read with its default, written on a click only
    EXPECT_EQ ((int) processor.themeIndex, 0);
    EXPECT_EQ (p.refreshRate, 60);
    EXPECT_TRUE (p.animDistFuncs);
    EXPECT_TRUE (p.animDistFuncsToggle.getToggleState());
    EXPECT_FALSE (p.hardClipToggle.getToggleState());

    EXPECT_EQ (p.versionLabel.getText(), juce::String ("v") + JucePlugin_VersionString);
    // Eleven themes, with Custom last at index 10, which is id 11; the gear tests below rely on
    // that id.
    EXPECT_EQ (p.themeBox.getNumItems(), 11);
    EXPECT_EQ (p.themeBox.getItemText (10), "Custom");
    EXPECT_EQ (p.fpsBox.getItemText (0), "30");
    EXPECT_EQ (p.fpsBox.getItemText (1), "60");
    EXPECT_EQ (p.fpsBox.getItemText (2), "144");
    EXPECT_EQ (p.guiLabel.getText(), "GUI");
    EXPECT_EQ (p.fpsLabel.getText(), "FPS");
    EXPECT_EQ (p.animDistFuncsLabel.getText(), "Anim Dist Funcs");
    EXPECT_EQ (p.hardClipLabel.getText(), "0dBFS Hard Clip");
    EXPECT_FALSE (p.customThemeMenu.isVisible());
    EXPECT_FALSE (p.saveStatusLabel.isVisible());
}

TEST_F (SettingsFixture, ChoicesTakeEffectAreStoredAndSurviveAReopen)
{
    auto& p = open();

    // Theme id 5 is stored as "5" and reaches the processor as index 4: the index is always the id
    // minus one.
    choose (p.themeBox, 5);
    EXPECT_EQ (stored()["theme"], "5");
    EXPECT_EQ ((int) processor.themeIndex, 4);

    // Fps id 3 is the third entry, so the refresh rate becomes 144.
    choose (p.fpsBox, 3);
    EXPECT_EQ (stored()["fps"], "3");
    EXPECT_EQ (p.refreshRate, 144);

    click (p.animDistFuncsToggle);
    EXPECT_FALSE (p.animDistFuncs);
    EXPECT_EQ (stored()["animDistFuncs"], "0");

    // A new editor over another instance: the stored choices, once the boxes have reported them.
    ZontrelAudioProcessor other;
    preferences = std::make_unique<QV::PreferencesManager>();
    // A second panel over a new processor and a new store; only the file links it to the first
    // one.
    SettingsPanel next (other, *preferences, [] {});
    // Straight after construction it still shows the default 60; the stored choice arrives only
    // once the box reports it through the message loop.
    EXPECT_EQ (next.refreshRate, 60);
    editortest::pumpMessages (30);

    EXPECT_EQ ((int) other.themeIndex, 4);
    EXPECT_EQ (next.themeBox.getSelectedId(), 5);
    EXPECT_EQ (next.refreshRate, 144);
    EXPECT_FALSE (next.animDistFuncs);
    EXPECT_FALSE (next.animDistFuncsToggle.getToggleState());
}

TEST_F (SettingsFixture, TheGearIsThereOnlyForTheCustomTheme)
{
    auto& p = open();

    // Custom (11) comes up twice, after 1 and after 10, so both hiding the gear and showing it
    // again are exercised.
    for (int id : { 11, 1, 10, 11, 3 })
    {
        SCOPED_TRACE (id);
        choose (p.themeBox, id);
        const auto custom = id == 11;

        bool self = false, children = false;
        // Whether the gear takes clicks, for itself and for its children; both must follow its
        // visibility.
        p.editButton.getInterceptsMouseClicks (self, children);
        EXPECT_EQ (p.editButton.isVisible(), custom);
        EXPECT_EQ (self, custom);
        EXPECT_EQ (children, custom);
        EXPECT_EQ (p.themeBoxLook.drawArrow, ! custom);
        // The gear area (499,107,17,17 at 800 x 400) lies inside the theme box (351..524 by
        // 101..130). So when the gear is hidden, the hit test at its centre must land on the box
        // or one of the box's children.
        auto* hit = p.getComponentAt (p.editButtonArea.getCentre());
        EXPECT_EQ (hit == &p.editButton, custom);
        EXPECT_EQ (hit == &p.themeBox || p.themeBox.isParentOf (hit), ! custom);
    }
}

TEST_F (SettingsFixture, TheGearOpensTheCustomThemeMenuWhichClosesBeforeThePanel)
{
    auto& p = open();
    choose (p.themeBox, 11);
    // The gear is only visible and clickable with the Custom theme, so the theme must be chosen
    // first.
    click (p.editButton);

    EXPECT_TRUE (p.customThemeMenu.isVisible());
    // The open menu covers the whole panel, so even the theme box's centre now hits the menu.
    EXPECT_EQ (p.getComponentAt (p.themeBoxArea.getCentre()), &p.customThemeMenu);

    // Outside both panels: the first press closes the menu only, the second the settings panel.
    EXPECT_EQ (settingstest::pressAt (p, { 20.0f, 20.0f }), &p.customThemeMenu);
    EXPECT_FALSE (p.customThemeMenu.isVisible());
    EXPECT_TRUE (p.isVisible());

    // With the menu hidden, the same point falls through to the settings panel itself, which then
    // hides.
    EXPECT_EQ (settingstest::pressAt (p, { 20.0f, 20.0f }), &p);
    EXPECT_FALSE (p.isVisible());
}

TEST_F (SettingsFixture, HardClipGoesToTheProcessorAndNotToThePreferences)
{
    auto& p = open();
    // A snapshot of the file before any toggling, to show later that the hard-clip setting never
    // reaches it.
    const auto before = userFile().loadFileAsString();

    // A known starting state, so the first click must turn it on.
    processor.hardClipOut = false;
    click (p.hardClipToggle);
    EXPECT_TRUE (p.hardClipToggle.getToggleState());
    EXPECT_TRUE (processor.hardClipOut.load());

    click (p.hardClipToggle);
    EXPECT_FALSE (processor.hardClipOut.load());
    EXPECT_EQ (userFile().loadFileAsString(), before);
}

TEST_F (SettingsFixture, HandEditedPreferencesFallBackToTheDefaultsAndAreMended)
{
    // Every theme here lies outside ids 1..11 or is not a whole number, and every fps lies outside
    // ids 1..3, is not a whole number or is empty.
    const struct { const char* theme; const char* fps; } cases[] {
        { "99", "-1" }, { "0", "4" }, { "abc", "0" }, { "-3", "2.5e9" }, { "12", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.theme) + " / " + c.fps);
        // A non-default index, so reading 0 afterwards proves the default was applied and not
        // simply left standing.
        processor.themeIndex = 6;
        juce::StringPairArray values;
        values.set ("theme", c.theme);
        values.set ("fps", c.fps);
        // The file is written before open(), as a previous session or a hand edit would have left
        // it.
        settingstest::storePreferences (userFile(), values);

        auto& p = open();

        EXPECT_EQ ((int) processor.themeIndex, 0);
        EXPECT_EQ (p.refreshRate, 60);
        // The defaults are written back over the bad values, not only used in memory.
        EXPECT_EQ (stored()["theme"], "1");
        EXPECT_EQ (stored()["fps"], "2");
    }
}

TEST_F (SettingsFixture, LaysOutTheWorkedFigures)
{
    struct Case
    {
        int width, height;
        // Empty rectangles in the wider case are never compared: those areas are checked at 800
        // wide only.
        Rect panelArea, version, guiLabel, themeBox, editButton, fpsLabel, fpsBox, animLabel, animTick, clipLabel, clipTick, logo;
        float captionFont, boxFont;
    };

    const Case cases[] {
        { 800, 400, { 250, 28, 300, 344 }, { 250, 28, 300, 68 }, { 270, 96, 85, 39 }, { 351, 101, 173, 29 },
          { 499, 107, 17, 17 }, { 270, 135, 85, 39 }, { 351, 140, 173, 29 }, { 270, 176, 250, 39 },
          { 504, 185, 21, 21 }, { 270, 213, 250, 39 }, { 504, 222, 21, 21 }, { 300, 262, 200, 86 },
          39.0f / 1.7f, 29.0f / 1.3f },
        { 1500, 750, { 468, 53, 564, 644 }, { 468, 53, 564, 128 }, {}, { 660, 191, 323, 53 },
          { 935, 201, 33, 33 }, {}, {}, {}, { 948, 349, 37, 37 }, {}, { 948, 418, 37, 37 }, { 562, 492, 376, 160 },
          73.0f / 1.7f, 53.0f / 1.3f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        auto& p = open (c.width, c.height);

        EXPECT_EQ (p.panelArea, c.panelArea);
        EXPECT_EQ (p.versionArea, c.version);
        EXPECT_EQ (p.themeBoxArea, c.themeBox);
        EXPECT_EQ (p.editButtonArea, c.editButton);
        EXPECT_EQ (p.animDistFuncsTickArea, c.animTick);
        EXPECT_EQ (p.hardClipTickArea, c.clipTick);
        EXPECT_EQ (p.logoArea, c.logo);
        EXPECT_FLOAT_EQ (p.guiLabel.getFont().getHeight(), c.captionFont);
        EXPECT_FLOAT_EQ (p.themeBoxLook.labelFont.getHeight(), c.boxFont);
        EXPECT_FLOAT_EQ (p.fpsBoxLook.menuFont.getHeight(), c.boxFont);
        // Both sizes scale with height only: 400 gives a corner of 10 and an outline of about
        // 6.15, 750 gives 18.75 and about 11.5.
        EXPECT_FLOAT_EQ (p.cornerSize, (float) c.height / 40.0f);
        EXPECT_FLOAT_EQ (p.outlineThickness, (float) c.height / 65.0f);

        // Label areas and the version font are only pinned for the smaller worked case.
        if (c.width == 800)
        {
            EXPECT_EQ (p.guiLabelArea, c.guiLabel);
            EXPECT_EQ (p.fpsLabelArea, c.fpsLabel);
            EXPECT_EQ (p.fpsBoxArea, c.fpsBox);
            EXPECT_EQ (p.animDistFuncsLabelArea, c.animLabel);
            EXPECT_EQ (p.hardClipLabelArea, c.clipLabel);
            EXPECT_FLOAT_EQ (p.versionLabel.getFont().getHeight(), 34.0f);
        }

        // Each child sits in its area; the menu covers the whole panel.
        EXPECT_EQ (p.versionLabel.getBounds(), p.versionArea);
        EXPECT_EQ (p.themeBox.getBounds(), p.themeBoxArea);
        EXPECT_EQ (p.editButton.getBounds(), p.editButtonArea);
        EXPECT_EQ (p.fpsBox.getBounds(), p.fpsBoxArea);
        EXPECT_EQ (p.animDistFuncsToggle.getBounds(), p.animDistFuncsTickArea);
        EXPECT_EQ (p.hardClipToggle.getBounds(), p.hardClipTickArea);
        EXPECT_EQ (p.logo.getBounds(), p.logoArea);
        // The menu spans the entire component, not just panelArea; the press test above relies on
        // this.
        EXPECT_EQ (p.customThemeMenu.getBounds(), Rect (0, 0, c.width, c.height));
        EXPECT_FLOAT_EQ (p.logo.updateLinkWidthDivisor, 2.45f);
        EXPECT_FLOAT_EQ (p.logo.separatorInsetDivisor, 6.0f);
    }
}

TEST_F (SettingsFixture, LinksLeadToTheMakersPagesForThisProductAndVersion)
{
    auto& p = open();
    // Every expected URL is built on this site, so the test holds whatever it returns.
    const auto site = QV::WebLinks::site();

    // The update check carries the plugin's name, prefixed "Plugin-", and its version as query
    // values; toString (true) keeps the query in the compared text.
    EXPECT_EQ (p.logo.updateLink.getURL().toString (true),
               site + "/plugin-version-check/?product-tag=Plugin-" + JucePlugin_Name + "&product-version=" + JucePlugin_VersionString);
    EXPECT_EQ (p.logo.bugReportLink.getURL().toString (true), site + "/bug-report");
    EXPECT_EQ (p.logo.homeLink.getURL().toString (true), site);
}

TEST_F (SettingsFixture, AFailedSaveIsShownUntilASaveSucceeds)
{
    // Two ways a user's settings folder refuses writes: a file where the maker's folder belongs (refused
    // even to root), and a folder without write permission (refused to everyone else).
    const auto makersFolder = userFile().getParentDirectory();
    // Root ignores folder permissions, so the read-only case cannot fail for it and is skipped
    // below.
    const bool asRoot = geteuid() == 0;

    for (const bool readOnlyFolder : { false, true })
    {
        SCOPED_TRACE (readOnlyFolder ? "read-only folder" : "file in the way");

        // Only the file-in-the-way case runs as root.
        if (readOnlyFolder && asRoot)
            continue;

        if (readOnlyFolder)
        {
            // Any folder left by an earlier run is cleared so the new one starts empty and then
            // loses write permission.
            makersFolder.deleteRecursively();
            ASSERT_TRUE (makersFolder.createDirectory());
            ASSERT_TRUE (makersFolder.setReadOnly (true));
        }
        else
        {
            // The parent must exist so that a plain file can take the folder's name.
            makersFolder.getParentDirectory().createDirectory();
            ASSERT_TRUE (makersFolder.replaceWithText ("not a folder"));
        }

        auto& p = open(); // its first choices cannot be written

        // The first save happens during open(), so the failure is already recorded when it
        // returns.
        EXPECT_TRUE (preferences->saveFailed());
        EXPECT_TRUE (p.saveStatusLabel.isVisible());
        EXPECT_EQ (p.saveStatusLabel.getText(), "Settings could not be saved");
        // The label fills the bottom 22 pixels of the version area (250,28,300,68): 74 + 22 = 96 =
        // 28 + 68.
        EXPECT_EQ (p.saveStatusLabel.getBounds(), Rect (250, 74, 300, 22));

        // The values stay for this editor and the next write succeeds once the folder can be written.
        if (readOnlyFolder)
            makersFolder.setReadOnly (false);
        else
            makersFolder.deleteFile();

        // Fps id 1 is 30; this choice triggers the first save after the folder became writable.
        choose (p.fpsBox, 1);
        EXPECT_EQ (p.refreshRate, 30);
        EXPECT_FALSE (preferences->saveFailed());
        EXPECT_FALSE (p.saveStatusLabel.isVisible());
        EXPECT_EQ (stored()["fps"], "1");
        // The theme, never re-chosen, reaches the file on this save as well, so the save writes
        // the values held in memory and not only the changed key.
        EXPECT_EQ (stored()["theme"], "1");

        // The panel goes before the folder is removed, so nothing it does on teardown writes into
        // the next iteration's setup.
        panel.reset();
        makersFolder.deleteRecursively();
    }
}

TEST_F (SettingsFixture, PaintsInTheCurrentTheme)
{
    auto& p = open();

    // A built-in theme at each end and Custom (11), each checked against the processor's current
    // theme after selection.
    for (int id : { 1, 6, 11 })
    {
        SCOPED_TRACE (id);
        choose (p.themeBox, id);
        const auto& theme = processor.getCurrentTheme();
        const auto image = looktest::render (p);

        // A tolerance of 8 per channel allows for antialiasing.
        EXPECT_TRUE (looktest::pixelIs (image, 400, 40, theme.background, 8));  // the panel, above the version
        EXPECT_TRUE (looktest::pixelIs (image, 258, 100, theme.background, 8)); // the panel's left margin
        EXPECT_EQ (p.tickBoxLook.tickBoxColour, theme.text);
        EXPECT_EQ (p.customThemeMenu.displayColours.accent, theme.accent);
        EXPECT_EQ (p.themeBoxLook.foregroundColour, theme.text);
        EXPECT_EQ (p.logo.accentColour, theme.accent);

        // The animation tick box (on) shows its tick in the text colour inside the frame.
        const auto inside = image.getClippedImage (p.animDistFuncsTickArea.reduced (5));
        EXPECT_GT (looktest::countPixels (inside, theme.text, 40), 5);
    }
}

//==============================================================================
TEST (TickBoxLook, FitsTheFrameToTheButtonAndTheTickInsideIt)
{
    // Design shapes in their own units: the frame a 19-unit square, the tick a 9.5 x 8.9 box
    // nudged 0.2 up and left.
    const auto frameDesign = juce::Rectangle<float> (0.0f, 0.0f, 19.0f, 19.0f);
    const auto tickDesign = juce::Rectangle<float> (-0.2f, -0.2f, 9.5f, 8.9f);

    const auto fitted = [] (juce::Rectangle<float> design, juce::Rectangle<float> area)
    {
        // A uniform scale that fits both sides, then centred. For 60 x 20 the scale is min(60/19,
        // 20/19) = 20/19, which gives a 20 x 20 square centred at x 30, so it starts at x 20.
        const auto scale = juce::jmin (area.getWidth() / design.getWidth(), area.getHeight() / design.getHeight());
        return juce::Rectangle<float> (design.getWidth() * scale, design.getHeight() * scale).withCentre (area.getCentre());
    };

    for (const auto& [w, h] : { std::pair { 21.0f, 21.0f }, { 60.0f, 20.0f }, { 37.0f, 37.0f } })
    {
        SCOPED_TRACE (juce::String (w) + " x " + juce::String (h));
        // The tick's margin is a third and a half of the height: at 21 x 21, d = 6 leaves a 9 x 9
        // area. Its scale is min(9/9.5, 9/8.9), about 0.947.
        const auto d = h / 3.5f;

        EXPECT_TRUE (looktest::rectNear (SettingsPanel::TickBoxLook::getFramePath (w, h).getBounds(),
                                         fitted (frameDesign, { 0.0f, 0.0f, w, h }), 1e-3f));
        EXPECT_TRUE (looktest::rectNear (SettingsPanel::TickBoxLook::getTickPath (w, h).getBounds(),
                                         fitted (tickDesign, { d, d, w - 2 * d, h - 2 * d }), 1e-3f));
    }

    // A wide, low box: the frame as high as the button, in the middle.
    EXPECT_TRUE (looktest::rectNear (SettingsPanel::TickBoxLook::getFramePath (60.0f, 20.0f).getBounds(), { 20.0f, 0.0f, 20.0f, 20.0f }, 1e-3f));
}

TEST (TickBoxLook, DrawsFrameAndTickInItsColourAndNothingWithoutRoom)
{
    SettingsPanel::TickBoxLook look;
    look.tickBoxColour = juce::Colour (0xff40c0f0);
    juce::ToggleButton button;

    const auto draw = [&] (int w, int h, bool on)
    {
        button.setSize (w, h);
        button.setToggleState (on, juce::dontSendNotification);
        // The button is drawn into a 40 x 40 image, so anything spilling past the button's own
        // size would show in inkBounds.
        return looktest::renderWith (40, 40, [&] (juce::Graphics& g) { look.drawToggleButton (g, button, true, true); });
    };

    const auto off = draw (21, 21, false);
    const auto on = draw (21, 21, true);
    EXPECT_TRUE (looktest::pixelIs (off, 1, 10, look.tickBoxColour));  // the frame's left side
    EXPECT_TRUE (looktest::pixelIs (off, 10, 10, looktest::pageColour)); // the hole
    EXPECT_TRUE (looktest::pixelIs (on, 1, 10, look.tickBoxColour));
    EXPECT_FALSE (looktest::pixelIs (on, 10, 11, looktest::pageColour, 40)); // the tick
    // The ink fills exactly the 21 x 21 button, with no stroke bleeding outside it.
    EXPECT_EQ (looktest::inkBounds (on), juce::Rectangle<int> (0, 0, 21, 21));

    // No area, or no room for the tick: nothing of that part spills out at its design size.
    EXPECT_FALSE (looktest::inkBounds (draw (0, 0, true)).has_value());
    EXPECT_FALSE (looktest::inkBounds (draw (20, 0, true)).has_value());
    // At 5 x 20, d is about 5.7, so the tick area's width, 5 - 2d, is negative and no tick path is
    // made.
    EXPECT_TRUE (SettingsPanel::TickBoxLook::getTickPath (5.0f, 20.0f).isEmpty());
    // The frame is still drawn, but all of its ink stays within the 5 x 20 button.
    const auto narrow = looktest::inkBounds (draw (5, 20, true));
    ASSERT_TRUE (narrow.has_value());
    EXPECT_TRUE (juce::Rectangle<int> (0, 0, 5, 20).contains (*narrow));
}

TEST_F (SettingsFixture, AWindowWithoutWidthLeavesTheGearEmptyInItsRow)
{
    // No width for the theme box either: the gear's square must not come from a division of nothing by nothing.
    auto& p = open (0, 400);

    // Zero width leaves the theme box zero wide at x 0, while its row keeps its 101/29 vertical
    // placement.
    EXPECT_EQ (p.themeBoxArea, Rect (0, 101, 0, 29));
    // The gear keeps the row's full 39-pixel height from y 96, but with zero width, at x 0.
    EXPECT_EQ (p.editButtonArea, Rect (0, 96, 0, 39));
    EXPECT_EQ (p.editButton.getBounds(), p.editButtonArea);
}
