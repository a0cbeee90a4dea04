/*
 * Builds and lays out the settings overlay: a theme box, a refresh-rate box, an edit button for
 * the custom theme, two tick boxes, the logo, the version and a save-failure label, over the
 * custom theme menu. Each user choice goes through storePreference, which writes the preferences
 * file at once and shows or hides the failure label. The editor's timer polls the public
 * refreshRate, animDistFuncs and hardClipToggle; the hard-clip switch goes to the processor only.
 * paint() copies the current theme's colours into every look and label before drawing, and
 * resized() derives all areas from the content area in proportion to the panel's size.
 */
#include "SettingsPanel.h"

#include "QV_PathDatas.h"

//==============================================================================
namespace
{
// The frame: a rounded square ring about 3 units wide in a 19 x 19 design square (y downward). The outer
// contour runs from (14.5, 19) round the corners of radius 4.5; the inner one, traced the other way so
// that it cuts the hole under the non-zero winding rule, spans (3, 3) to (16.1, 16).
constexpr unsigned char boxPathData[] = {
    110, 109, 0, 0, 104, 65, 0, 0, 152, 65, 108, 0, 0, 144, 64, 0, 0, 152,
    65, 98, 0, 0, 0, 64, 0, 0, 152, 65, 0, 0, 0, 0, 0, 0, 136, 65,
    0, 0, 0, 0, 0, 0, 104, 65, 108, 0, 0, 0, 0, 0, 0, 144, 64, 98,
    0, 0, 0, 0, 0, 0, 0, 64, 0, 0, 0, 64, 0, 0, 0, 0, 0, 0,
    144, 64, 0, 0, 0, 0, 108, 154, 153, 105, 65, 0, 0, 0, 0, 98, 0, 0,
    136, 65, 0, 0, 0, 0, 0, 0, 152, 65, 0, 0, 0, 64, 0, 0, 152, 65,
    0, 0, 144, 64, 108, 0, 0, 152, 65, 154, 153, 105, 65, 98, 0, 0, 152, 65,
    0, 0, 136, 65, 0, 0, 136, 65, 0, 0, 152, 65, 0, 0, 104, 65, 0, 0,
    152, 65, 99, 109, 0, 0, 144, 64, 0, 0, 64, 64, 98, 205, 204, 108, 64, 0,
    0, 64, 64, 0, 0, 64, 64, 205, 204, 108, 64, 0, 0, 64, 64, 0, 0, 144,
    64, 108, 0, 0, 64, 64, 154, 153, 105, 65, 98, 0, 0, 64, 64, 102, 102, 118,
    65, 205, 204, 108, 64, 0, 0, 128, 65, 0, 0, 144, 64, 0, 0, 128, 65, 108,
    154, 153, 105, 65, 0, 0, 128, 65, 98, 102, 102, 118, 65, 0, 0, 128, 65, 205,
    204, 128, 65, 205, 204, 116, 65, 205, 204, 128, 65, 0, 0, 104, 65, 108, 205, 204,
    128, 65, 0, 0, 144, 64, 98, 0, 0, 128, 65, 205, 204, 108, 64, 102, 102, 118,
    65, 0, 0, 64, 64, 0, 0, 104, 65, 0, 0, 64, 64, 108, 0, 0, 144, 64,
    0, 0, 64, 64, 99, 101, 0, 0,
};

// The tick: one closed outline with rounded ends, from the short stroke's end near (0.5, 6) down to
// (4.1, 8.7) and up to the long stroke's end near (8.4, 0.2); bounds (-0.2, -0.2) to (9.3, 8.7).
constexpr unsigned char tickPathData[] = {
    110, 109, 51, 51, 131, 64, 51, 51, 11, 65, 98, 205, 204, 108, 64, 51, 51, 11,
    65, 154, 153, 89, 64, 154, 153, 9, 65, 102, 102, 70, 64, 205, 204, 4, 65, 108,
    0, 0, 0, 63, 0, 0, 192, 64, 98, 205, 204, 204, 189, 205, 204, 172, 64, 205,
    204, 76, 190, 0, 0, 144, 64, 205, 204, 204, 62, 154, 153, 121, 64, 98, 0, 0,
    128, 63, 51, 51, 83, 64, 51, 51, 243, 63, 205, 204, 76, 64, 0, 0, 32, 64,
    51, 51, 115, 64, 108, 51, 51, 115, 64, 205, 204, 156, 64, 108, 205, 204, 204, 64,
    51, 51, 51, 63, 98, 154, 153, 217, 64, 0, 0, 0, 0, 102, 102, 246, 64, 205,
    204, 76, 190, 102, 102, 6, 65, 205, 204, 76, 62, 98, 154, 153, 17, 65, 154, 153,
    25, 63, 205, 204, 20, 65, 205, 204, 204, 63, 102, 102, 14, 65, 51, 51, 19, 64,
    108, 205, 204, 172, 64, 0, 0, 0, 65, 98, 51, 51, 163, 64, 102, 102, 6, 65,
    102, 102, 150, 64, 154, 153, 9, 65, 154, 153, 137, 64, 51, 51, 11, 65, 98, 102,
    102, 134, 64, 51, 51, 11, 65, 102, 102, 134, 64, 51, 51, 11, 65, 51, 51, 131,
    64, 51, 51, 11, 65, 99, 101, 0, 0,
};

// Loads a stored path and scales it, keeping its proportions, to fit centred in the area.
juce::Path loadFitted (const unsigned char* data, size_t size, juce::Rectangle<float> area)
{
    // Nothing to draw into: an unfitted path would spill over the button at its design size.
    if (area.isEmpty())
        return {};

    juce::Path path;
    path.loadPathFromData (data, size);

    // A path with no extent has no size to scale from, so it is returned as loaded.
    if (! path.getBounds().isEmpty())
        path.applyTransform (path.getTransformToScaleToFit (area, true, juce::Justification::centred));

    return path;
}
} // namespace

juce::Path SettingsPanel::TickBoxLook::getFramePath (float width, float height)
{
    return loadFitted (boxPathData, sizeof (boxPathData), { 0.0f, 0.0f, width, height });
}

// Example: a 14 x 14 box gives d = 4 and a tick area of (4, 4, 6, 6). If the box is narrower than
// 2d, jmax keeps the width at 0, and loadFitted then returns an empty path.
juce::Path SettingsPanel::TickBoxLook::getTickPath (float width, float height)
{
    // Both margins come from the height: in a square box the tick fills the middle 3/7.
    const auto d = height / 3.5f;
    return loadFitted (tickPathData, sizeof (tickPathData),
                       { d, d, juce::jmax (0.0f, width - 2.0f * d), juce::jmax (0.0f, height - 2.0f * d) });
}

// The highlight and pressed flags are ignored. The frame is always drawn and the tick only when
// the button is on, both in tickBoxColour, which paint() sets to the theme's text colour.
void SettingsPanel::TickBoxLook::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();

    g.setColour (tickBoxColour);
    g.fillPath (getFramePath (w, h));

    if (button.getToggleState())
        g.fillPath (getTickPath (w, h));
}

//==============================================================================
const char* const SettingsPanel::saveFailedText = "Settings could not be saved";

namespace
{
/** A stored item ID, or the default when the stored text is not one of the box's IDs (a hand-edited
    file): the box would otherwise report no selection. */
int storedId (juce::PropertySet& settings, const char* key, int numIds, int defaultId)
{
    // Text that is not a number reads as 0 and so also falls back. With 5 themes, a stored 7 gives
    // defaultId.
    const auto id = settings.getIntValue (key, defaultId);
    return id >= 1 && id <= numIds ? id : defaultId;
}
} // namespace

SettingsPanel::SettingsPanel (ZontrelAudioProcessor& p, QV::PreferencesManager& preferences,
                              std::function<void()> customThemeChangedCallback)
    : QV::OverlayPanel (3.2f, 14.0f),
      customThemeMenu (40.0f, 65.0f, 1.0f, 1.0f, preferences,
                       [this, onChange = std::move (customThemeChangedCallback)]
                       {
                           // The menu has already written the new colours to the preferences. The
                           // editor's callback copies them into the last theme, and the status is
                           // then refreshed because that write may have failed.
                           if (onChange != nullptr)
                               onChange();

                           updateSaveStatus();
                       },
                       true),
      processorRef (p),
      preferencesManager (preferences),
      logo (QV::WebLinks::versionCheck (JucePlugin_Name, JucePlugin_VersionString))
{
    // The stored choices are read once, here; after that each change is written back through
    // storePreference.
    auto& settings = *preferencesManager.getUserSettings();
    const auto& theme = processorRef.getCurrentTheme();

    versionLabel.setText (juce::String ("v") + JucePlugin_VersionString, juce::dontSendNotification);
    versionLabel.setColour (juce::Label::textColourId, theme.text);
    versionLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (versionLabel);

    // IDs start at 1 because a JUCE ComboBox treats 0 as no selection. Item i is therefore theme i
    // - 1, and the last item is the custom theme.
    int id = 1;

    for (const auto& t : processorRef.themes)
        themeBox.addItem (t.name, id++);

    themeBox.setLookAndFeel (&themeBoxLook);
    themeBox.onChange = [this] { themeChanged(); };
    // Async, so themeChanged runs after construction rather than inside this call. It then writes
    // the choice back, sets the processor's theme index and shows the edit button if the custom
    // theme is chosen.
    themeBox.setSelectedId (storedId (settings, "theme", (int) processorRef.themes.size(), defaultThemeId),
                            juce::sendNotificationAsync);
    addAndMakeVisible (themeBox);

    auto addCaption = [this, &theme] (juce::Label& label, const char* text)
    {
        label.setText (text, juce::dontSendNotification);
        label.setColour (juce::Label::textColourId, theme.text);
        label.setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (label);
    };

    addCaption (guiLabel, "GUI");

    // Same scheme: ID i + 1 stands for refreshRateChoices[i].
    for (size_t i = 0; i < refreshRateChoices.size(); ++i)
        fpsBox.addItem (juce::String (refreshRateChoices[i]), (int) i + 1);

    fpsBox.setLookAndFeel (&fpsBoxLook);
    fpsBox.onChange = [this] { rateChanged(); };
    fpsBox.setSelectedId (storedId (settings, "fps", (int) refreshRateChoices.size(), defaultFpsId),
                          juce::sendNotificationAsync);
    addAndMakeVisible (fpsBox);

    addCaption (fpsLabel, "FPS");

    editButtonLook.iconPath.loadPathFromData (QV::PathDatas::settingsButton, sizeof (QV::PathDatas::settingsButton));
    editButton.setLookAndFeel (&editButtonLook);
    editButton.onClick = [this]
    {
        // The menu is hidden and ignores clicks until this button opens it.
        customThemeMenu.setVisible (true);
        customThemeMenu.setInterceptsMouseClicks (true, true);
    };
    addAndMakeVisible (editButton);
    // Hidden until themeChanged selects the last, custom theme.
    editButton.setVisible (false);
    editButton.setInterceptsMouseClicks (false, false);

    addCaption (animDistFuncsLabel, "Anim Dist Funcs");

    animDistFuncsToggle.setLookAndFeel (&tickBoxLook);
    animDistFuncsToggle.onClick = [this]
    {
        // The editor copies this flag on every timer tick to decide whether the band curves
        // animate.
        animDistFuncs = animDistFuncsToggle.getToggleState();
        storePreference ("animDistFuncs", animDistFuncs);
    };
    // A missing key leaves animation on.
    animDistFuncs = settings.getBoolValue ("animDistFuncs", true);
    animDistFuncsToggle.setToggleState (animDistFuncs, juce::dontSendNotification);
    addAndMakeVisible (animDistFuncsToggle);

    addCaption (hardClipLabel, "0dBFS Hard Clip");

    hardClipToggle.setLookAndFeel (&tickBoxLook);
    // This switch lives in the processor, not in the preferences. Its shown state is set by the
    // editor's re-sync from processor.hardClipOut, not here.
    hardClipToggle.onClick = [this] { processorRef.hardClipOut.store (hardClipToggle.getToggleState()); };
    addAndMakeVisible (hardClipToggle);

    addAndMakeVisible (logo);

    // Under the version, in its row: only seen while a change could not be written.
    saveStatusLabel.setText (saveFailedText, juce::dontSendNotification);
    saveStatusLabel.setJustificationType (juce::Justification::centred);
    saveStatusLabel.setInterceptsMouseClicks (false, false);
    // Added hidden; updateSaveStatus decides whether it shows.
    addChildComponent (saveStatusLabel);

    customThemeMenu.font = QV::getFontDaysOne (20.0f);
    addAndMakeVisible (customThemeMenu);
    customThemeMenu.setVisible (false);
    customThemeMenu.setInterceptsMouseClicks (false, false);

    // Shows a save failure that happened before this panel existed.
    updateSaveStatus();
}

SettingsPanel::~SettingsPanel() = default;

void SettingsPanel::themeChanged()
{
    const auto id = themeBox.getSelectedId();

    // No item chosen (an ID the box does not hold): nothing to store, and no theme to index.
    if (id < 1 || id > (int) processorRef.themes.size())
        return;

    // Stored before it is applied, so even a re-selection of the same theme is written again.
    storePreference ("theme", id);
    processorRef.themeIndex = id - 1;

    // The custom theme is always the last one. Example: with 5 themes, ID 5 selects the custom
    // theme; the combo arrow is then dropped to make room for the edit button.
    const auto custom = id == (int) processorRef.themes.size();
    themeBoxLook.drawArrow = ! custom;
    editButton.setVisible (custom);
    editButton.setInterceptsMouseClicks (custom, custom);

    // The new colours reach the looks only in paint(), so a repaint is needed here.
    repaint();
}

void SettingsPanel::rateChanged()
{
    const auto id = fpsBox.getSelectedId();

    if (id < 1 || id > (int) refreshRateChoices.size())
        return;

    storePreference ("fps", id);
    // Example: ID 2 gives refreshRateChoices[1]. The editor applies the new rate on its next tick
    // and ignores rates of 0 or less.
    refreshRate = refreshRateChoices[(size_t) id - 1];
}

void SettingsPanel::storePreference (const char* key, const juce::var& value)
{
    // Every choice is saved at once, not when the panel closes.
    preferencesManager.getUserSettings()->setValue (key, value);
    preferencesManager.saveIfNeeded();
    updateSaveStatus();
}

void SettingsPanel::updateSaveStatus()
{
    // Shown while the last save failed and hidden again once a later save succeeds.
    saveStatusLabel.setVisible (preferencesManager.saveFailed());
}

void SettingsPanel::visibilityChanged()
{
    // The editor writes preferences too (its width): show their state whenever the panel opens.
    if (isVisible())
        updateSaveStatus();
}

void SettingsPanel::paint (juce::Graphics& g)
{
    // Colours are pushed into every look and label on each paint, so any repaint after a theme
    // change shows the new theme.
    const auto& theme = processorRef.getCurrentTheme();

    fillColour = theme.background;
    outlineColour = theme.dimmed;

    for (auto* look : { &themeBoxLook, &fpsBoxLook })
    {
        look->backgroundColour = theme.background;
        look->foregroundColour = theme.text;
    }

    versionLabel.setColour (juce::Label::textColourId, theme.dimmed);
    // The failure must be read: the dimmed colour is too faint for small text in the light themes.
    saveStatusLabel.setColour (juce::Label::textColourId, theme.text);

    for (auto* label : { &guiLabel, &fpsLabel, &animDistFuncsLabel, &hardClipLabel })
        label->setColour (juce::Label::textColourId, theme.text);

    logo.textColour = theme.text;
    logo.accentColour = theme.accent;
    tickBoxLook.tickBoxColour = theme.text;

    customThemeMenu.fillColour = theme.background;
    customThemeMenu.outlineColour = theme.dimmed;
    customThemeMenu.displayColours = { theme.background, theme.text, theme.dimmed, theme.accent };

    editButtonLook.iconColourOff = theme.text;
    editButtonLook.iconColourOn = theme.accent;
    // These button colours are fixed and do not follow the theme.
    editButtonLook.outlineColour = juce::Colour (0xff292929);
    editButtonLook.backgroundColourOff = juce::Colour (0xffbebebe);
    editButtonLook.backgroundColourOn = juce::Colour (0xfff24f4f);

    // Called last, so that it draws with the fill and outline colours set above.
    QV::OverlayPanel::paint (g);
}

void SettingsPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    auto trunc = [] (float a, float b) { return (int) (a / b); };

    // Example: H = 400 gives a corner of 10 and an outline of about 6.15.
    cornerSize = (float) H / 40.0f;
    outlineThickness = (float) H / 65.0f;

    // contentArea is read only after the base class's resized().
    QV::OverlayPanel::resized();

    customThemeMenu.rowsMarginXDivisor = 10.0f;
    customThemeMenu.rowsMarginYDivisor = 4.5f;
    customThemeMenu.rowPaddingDivisor = 2.0f;

    for (auto& row : customThemeMenu.colourEditors)
        row.fontHeightDivisor = 1.2f;

    customThemeMenu.setBounds (0, 0, W, H);

    auto area = contentArea;
    // The version row takes the top fifth of the content; the rows below share what is left.
    versionArea = area.removeFromTop (trunc ((float) area.getHeight(), 5.0f));
    versionLabel.setFont (QV::getFontDaysOne ((float) versionArea.getHeight() * 0.5f));

    // The bottom third of the version row, under the version text.
    saveStatusArea = versionArea.withTrimmedTop (versionArea.getHeight() - versionArea.getHeight() / 3);
    saveStatusLabel.setFont (QV::getFontDaysOne ((float) saveStatusArea.getHeight() / 1.3f));

    const int w = area.getWidth();
    const int d60 = trunc ((float) w, 60.0f);
    const int d12 = trunc ((float) w, 12.0f);
    // Each of the four setting rows is a seventh of the remaining height.
    const int rowH = juce::jmin (trunc ((float) area.getHeight(), 7.0f), area.getHeight());

    const auto captionFont = QV::getFontDaysOne ((float) rowH / 1.7f);

    for (auto* label : { &guiLabel, &fpsLabel, &animDistFuncsLabel, &hardClipLabel })
        label->setFont (captionFont);

    // Each call takes the next row from the top and shifts it left by w / 60.
    const auto nextRow = [&] { return area.removeFromTop (rowH).translated (-d60, 0); };

    const auto themeRow = nextRow();
    const int x0 = themeRow.getX(), y1 = themeRow.getY();
    // Example: w = 350 gives a 100-pixel caption column and a 250-pixel box column; each box is
    // inset by 25 horizontally and by rowH / 7 vertically.
    const int lw = juce::jmin (trunc ((float) w, 3.5f), w);
    const int rw = w - lw;

    guiLabelArea = { x0 + d12, y1, lw, rowH };
    themeBoxArea = juce::Rectangle<int> (x0 + lw, y1, rw, rowH).reduced (trunc ((float) rw, 10.0f), trunc ((float) rowH, 7.0f));

    const auto fpsRow = nextRow();
    const int y2 = fpsRow.getY(), h2 = fpsRow.getHeight();
    fpsLabelArea = { x0 + d12, y2, lw, h2 };
    fpsBoxArea = juce::Rectangle<int> (x0 + lw, y2, rw, h2).reduced (trunc ((float) rw, 10.0f), trunc ((float) h2, 7.0f));

    // A caption at the left and a square tick box near the right end of the row.
    const auto layOutTickRow = [&] (juce::Rectangle<int> row, juce::Rectangle<int>& labelArea, juce::Rectangle<int>& tickArea)
    {
        // Example: w = 350 and a 50-pixel row give w27 = 12, s = 50 and q = 12. The tick box is 26
        // x 26 at x0 + 300, and the caption is 288 wide, shifted right by 29.
        const int rowHeight = row.getHeight();
        const int w27 = juce::jmin (trunc ((float) w, 27.0f), w);
        const int s = juce::jmin (rowHeight, w - w27);
        const int q = (int) ((float) s * 0.25f);

        tickArea = juce::Rectangle<int> (x0 + w - w27 - s, row.getY(), s, rowHeight).reduced (q, q);
        labelArea = juce::Rectangle<int> (x0, row.getY(), w - w27 - s, rowHeight).translated (d12, 0);
    };

    auto animRow = nextRow();
    // The animation row is moved down by a fifteenth of its height; the hard-clip row below it is
    // not.
    animRow.translate (0, trunc ((float) animRow.getHeight(), 15.0f));
    layOutTickRow (animRow, animDistFuncsLabelArea, animDistFuncsTickArea);
    layOutTickRow (nextRow(), hardClipLabelArea, hardClipTickArea);

    // The logo takes whatever lies below the four rows, inset on all sides and raised slightly.
    logoArea = area.reduced (trunc ((float) area.getWidth(), 6.0f), trunc ((float) area.getHeight(), 7.0f));
    logoArea.translate (0, -trunc ((float) logoArea.getHeight(), 12.0f));

    logo.updateLinkWidthDivisor = 2.45f;
    logo.separatorInsetDivisor = 6.0f;

    {
        const int xr = x0 + w;
        // The edit button is a square at the right end of the theme row, inset by m from the right
        // edge.
        const int m = trunc ((float) rw, 11.5f);
        // Without width the division is 0 / 0, whose conversion to int is undefined.
        const int s = rw > 0 ? juce::jmin ((int) ((float) rw / ((float) rw / (float) rowH)), rw) : 0;
        const int e = trunc ((float) s, 3.5f);
        editButtonArea = juce::Rectangle<int> (xr - m - s, y1, s, rowH).reduced (e);
    }

    for (auto* look : { &themeBoxLook, &fpsBoxLook })
    {
        // Both boxes share these divisors and a font derived from the theme box's height, so the
        // two look the same.
        look->arrowWidthDivisor = 2.0f;
        look->arrowHeightDivisor = 2.4f;
        look->arrowAreaDivisor = 5.5f;
        look->outlineDivisor = 7.4f;
        look->cornerDivisor = 5.0f;
        look->labelInsetDivisor = 17.0f;
        look->menuTextInsetDivisor = 17.0f;
        look->labelFont = QV::getFontDaysOne ((float) themeBoxArea.getHeight() / 1.3f);
        look->menuFont = look->labelFont;
    }

    // Bounds are applied only after every area has been computed.
    versionLabel.setBounds (versionArea);
    saveStatusLabel.setBounds (saveStatusArea);
    guiLabel.setBounds (guiLabelArea);
    themeBox.setBounds (themeBoxArea);
    editButton.setBounds (editButtonArea);
    fpsLabel.setBounds (fpsLabelArea);
    fpsBox.setBounds (fpsBoxArea);
    animDistFuncsLabel.setBounds (animDistFuncsLabelArea);
    animDistFuncsToggle.setBounds (animDistFuncsTickArea);
    hardClipLabel.setBounds (hardClipLabelArea);
    hardClipToggle.setBounds (hardClipTickArea);
    logo.setBounds (logoArea);
}
