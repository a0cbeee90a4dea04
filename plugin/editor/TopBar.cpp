/*
 * Builds the plug-in's top bar from left to right: the title, the band-count button, two text
 * toggles, the preset selector, the randomize button and the settings button. Clicking the title
 * flips bypassAll. The band-count button cycles numBands from 1 to 4, and numBandsAttachment feeds
 * every change of that parameter, wherever it comes from, back into numActiveBands and the
 * button's icon. paint copies the current theme's colours into every look before the children are
 * painted. resized computes each area and font from the bar's size. PresetSelector converts
 * version 1 presets into the current parameter layout.
 */
#include "TopBar.h"

#include "QV_PathDatas.h"

namespace
{
// numBytes must be the size of the whole table; every caller passes sizeof of the array.
juce::Path loadIcon (const unsigned char* data, size_t numBytes)
{
    juce::Path path;
    path.loadPathFromData (data, numBytes);
    return path;
}

/** The band-layout icon for a band count; any count but 1 to 3 shows four bands. */
juce::Path bandLayoutIcon (int numBands)
{
    switch (numBands)
    {
        case 1:  return loadIcon (QV::PathDatas::bandLayout1, sizeof (QV::PathDatas::bandLayout1));
        case 2:  return loadIcon (QV::PathDatas::bandLayout2, sizeof (QV::PathDatas::bandLayout2));
        case 3:  return loadIcon (QV::PathDatas::bandLayout3, sizeof (QV::PathDatas::bandLayout3));
        default: return loadIcon (QV::PathDatas::bandLayout4, sizeof (QV::PathDatas::bandLayout4));
    }
}

/** Truncating division of an integer size by a float constant, in single precision. */
int divided (int size, float divisor) { return (int) ((float) size / divisor); }

/** Version 1's band suffixes and the bands they became. */
const std::vector<std::pair<juce::String, juce::String>>& version1Bands()
{
    // Built on the first call and shared afterwards. The order pairs Low with Band1, Mid with
    // Band2 and High with Band3.
    static const std::vector<std::pair<juce::String, juce::String>> bands { { "Low", "Band1" }, { "Mid", "Band2" }, { "High", "Band3" } };
    return bands;
}
} // namespace

// Built once during static initialisation by an immediately invoked lambda. Each cutoff entry
// names the lower cutoffs in its first list and the higher ones in its second, and is the only
// kind of entry given 0.1f there; every other entry has empty lists and 0.0f.
const std::vector<QV::Randomizer::RandomizableParam> randomizationSettings = []
{
    std::vector<QV::Randomizer::RandomizableParam> settings;

    settings.push_back ({ "lowBandCutoff", 0.1f, 0.5f, {}, { "midBandCutoff", "highBandCutoff" }, 0.1f, true });
    settings.push_back ({ "midBandCutoff", 0.25f, 0.75f, { "lowBandCutoff" }, { "highBandCutoff" }, 0.1f, true });
    settings.push_back ({ "highBandCutoff", 0.5f, 0.9f, { "lowBandCutoff", "midBandCutoff" }, {}, 0.1f, true });

    // Six entries for each of the four bands give 24 of the 30 entries.
    for (const auto* band : { "Band1", "Band2", "Band3", "Band4" })
    {
        const juce::String suffix (band);
        settings.push_back ({ "mix" + suffix, 0.5f, 1.0f, {}, {}, 0.0f, true });
        settings.push_back ({ "drive" + suffix, 0.0f, 1.0f, {}, {}, 0.0f, true });
        settings.push_back ({ "dynamicsSensitivity" + suffix, 0.25f, 0.75f, {}, {}, 0.0f, true });
        settings.push_back ({ "distIndex" + suffix, 0.0f, 1.0f, {}, {}, 0.0f, true });
        settings.push_back ({ "processAttack" + suffix, 0.0f, 1.0f, {}, {}, 0.0f, true });
        settings.push_back ({ "processRelease" + suffix, 0.0f, 1.0f, {}, {}, 0.0f, true });
    }

    settings.push_back ({ "numBands", 0.0f, 1.0f, {}, {}, 0.0f, true });
    settings.push_back ({ "softerMultibandSlope", 0.0f, 1.0f, {}, {}, 0.0f, true });
    settings.push_back ({ "linearPhase", 0.0f, 1.0f, {}, {}, 0.0f, true });
    return settings;
}();

//==============================================================================
std::vector<juce::String> TopBar::createPresetParamIds()
{
    // The ids a preset stores and recalls: these nine, then 11 bases times 4 bands, which is 44,
    // then three more, 56 in all.
    std::vector<juce::String> ids { "lowBandCutoff", "midBandCutoff", "highBandCutoff", "numBands", "bandLock",
                                    "oversampleRate", "masterMix", "masterInput", "masterOutput" };

    for (const auto* base : { "mix", "drive", "input", "output", "dynamicsSensitivity", "distIndex", "solo", "bypass",
                              "processAttack", "processRelease", "inputAutoComp" })
        for (const auto* band : { "Band1", "Band2", "Band3", "Band4" })
            ids.push_back (juce::String (base) + band);

    for (const auto* id : { "masterInputAutoComp", "softerMultibandSlope", "linearPhase" })
        ids.push_back (id);

    return ids;
}

// presetSelector is given presetParamIds, so presetParamIds must be initialised before it.
TopBar::TopBar (ZontrelAudioProcessor& p, std::function<void()> settingsCallback)
    : processor (p),
      settingsButtonCallback (std::move (settingsCallback)),
      numBandsAttachment (*p.apvts.getParameter ("numBands"),
                          [this] (float value) { updateNumActiveBands ((int) value); }, nullptr),
      randomizer (p.apvts, randomizationSettings, [] {}),
      presetParamIds (createPresetParamIds()),
      presetSelector (p, presetParamIds),
      textButtonsLook (p)
{
    numBandsButton.setLookAndFeel (&numBandsLook);
    addAndMakeVisible (numBandsButton);
    // Sets numActiveBands and the icon from the current parameter value, so the first click cycles
    // from the real band count.
    numBandsAttachment.sendInitialUpdate();
    numBandsButton.onClick = [this] { cycleNumBands(); };

    presetSelector.dropdownLook.labelInsetDivisor = 30.0f;
    presetSelector.dropdownLook.menuTextInsetDivisor = 20.0f;
    presetSelector.dropdownLook.outlineDivisor = 8.5f;
    presetSelector.dropdownLook.cornerDivisor = 7.0f;
    presetSelector.saveButtonLook.outlineDivisor = 8.5f;
    presetSelector.saveButtonLook.cornerDivisor = 7.0f;
    presetSelector.arrowsWidthDivisor = 7.0f;
    presetSelector.arrowsInsetDivisor = 3.3f;
    addAndMakeVisible (presetSelector);

    settingsLook.iconPath = loadIcon (QV::PathDatas::settingsButton, sizeof (QV::PathDatas::settingsButton));
    settingsButton.setLookAndFeel (&settingsLook);
    settingsButton.onClick = [this] { settingsButtonCallback(); };
    addAndMakeVisible (settingsButton);

    // TextButtonsLook reads these ids to choose the text and the colour; any id other than "S"
    // draws as the linear-phase toggle.
    slopeToggle.setComponentID ("S");
    slopeToggle.setLookAndFeel (&textButtonsLook);
    slopeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (p.apvts, "softerMultibandSlope", slopeToggle);
    addAndMakeVisible (slopeToggle);

    linearPhaseToggle.setComponentID ("L");
    linearPhaseToggle.setLookAndFeel (&textButtonsLook);
    linearPhaseAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (p.apvts, "linearPhase", linearPhaseToggle);
    addAndMakeVisible (linearPhaseToggle);

    randomizeLook.iconPath = loadIcon (QV::PathDatas::randomize, sizeof (QV::PathDatas::randomize));
    randomizeButton.setLookAndFeel (&randomizeLook);
    randomizeButton.onClick = [this] { randomizer.randomize(); };
    addAndMakeVisible (randomizeButton);
}

TopBar::~TopBar()
{
    // The looks are members of the bar, so each button is detached from its look before the looks
    // are destroyed.
    for (auto* button : std::initializer_list<juce::Button*> { &numBandsButton, &randomizeButton, &settingsButton, &slopeToggle, &linearPhaseToggle })
        button->setLookAndFeel (nullptr);
}

//==============================================================================
void TopBar::updateNumActiveBands (int numBands)
{
    // The attachment calls this for every change of numBands, including the write made by
    // cycleNumBands.
    numActiveBands = numBands;
    numBandsLook.iconPath = bandLayoutIcon (numBands);
}

void TopBar::cycleNumBands()
{
    // Counts up and wraps from 4 back to 1; for example, 2 becomes 3.
    numActiveBands = numActiveBands == 4 ? 1 : numActiveBands + 1;
    // Written as one complete gesture, so the host records a single change; the attachment's
    // callback then reloads the icon.
    numBandsAttachment.setValueAsCompleteGesture ((float) numActiveBands);
}

void TopBar::mouseUp (const juce::MouseEvent& event)
{
    // titleArea is in the bar's own coordinates, so the release point is converted first; a
    // release anywhere else does nothing.
    if (! titleArea.toFloat().contains (event.getEventRelativeTo (this).position))
        return;

    // A bypassAll of 0 becomes 1, and any other value becomes 0.
    processor.setParamValue ("bypassAll", processor.apvts.getRawParameterValue ("bypassAll")->load() == 0.0f ? 1.0f : 0.0f);
}

void TopBar::paint (juce::Graphics& g)
{
    // JUCE paints a parent before its children, so the colours set here are the ones the buttons
    // and the preset selector use when they are painted next.
    const auto& theme = processor.getCurrentTheme();

    g.setColour (theme.text);
    g.setFont (titleFont);
    g.drawText (JucePlugin_Name, titleArea.toFloat(), juce::Justification::centred, true);

    // The band-count icon uses the text colour when off and the dimmed colour when on.
    numBandsLook.iconColourOff = theme.text;
    numBandsLook.iconColourOn = theme.dimmed;

    presetSelector.textColour = theme.text;
    presetSelector.backgroundColour = theme.background;
    presetSelector.accentColour = theme.accent;
    presetSelector.saveButtonLook.backgroundColour = theme.background;
    presetSelector.saveButtonLook.foregroundColour = theme.text;
    presetSelector.saveButtonLook.onColour = theme.accent;
    presetSelector.dropdownLook.backgroundColour = theme.background;
    presetSelector.dropdownLook.foregroundColour = theme.text;
    presetSelector.prevPresetButton.setColours (theme.text, theme.text, theme.accent);
    presetSelector.nextPresetButton.setColours (theme.text, theme.text, theme.accent);

    for (auto* look : { &settingsLook, &randomizeLook })
    {
        look->iconColourOff = theme.text;
        look->iconColourOn = theme.accent;
    }
}

void TopBar::resized()
{
    const int w = getWidth(), h = getHeight();

    // Moving the top keeps the height: the parts reach below the bar until they are reduced.
    area = { 0, divided (h, 17.0f), w, h };
    titleArea = area.removeFromLeft (divided (w, 4.7f));
    area = area.withY (area.getY() + divided (h, 40.0f));

    // For example, with w 940 and h 170: the title takes 200, the band-count part 134 of the
    // remaining 740, the toggles 86 of 606, the settings 57 of 520, the randomize part another 57,
    // and the presets get the remaining 406.
    auto numBandsPart = area.removeFromLeft (divided (area.getWidth(), 5.5f));
    auto togglePart = area.removeFromLeft (divided (area.getWidth(), 7.0f));
    auto settingsPart = area.removeFromRight (divided (area.getWidth(), 9.0f));
    auto randomizePart = area.removeFromRight (settingsPart.getWidth());
    auto presetPart = area;

    numBandsArea = numBandsPart.reduced (0, divided (h, 6.0f));
    // The second inset is a ninth of the already reduced width and a sixth of the already reduced
    // height.
    numBandsArea = numBandsArea.reduced (divided (numBandsArea.getWidth(), 9.0f), divided (numBandsArea.getHeight(), 6.0f));

    auto toggles = togglePart.reduced (0, divided (h, 5.0f));
    // Shifted left by a tenth of its width.
    toggles = toggles.translated (-divided (toggles.getWidth(), 10.0f), 0);
    // The top half goes to the slope toggle and the remainder to linear phase; for example, a
    // height of 101 splits into 50 and 51.
    slopeArea = toggles.removeFromTop (juce::jmin (toggles.getHeight(), (int) ((float) toggles.getHeight() * 0.5f)));
    linearPhaseArea = toggles;

    presetArea = presetPart.reduced (0, divided (h, 3.5f));
    presetArea = presetArea.translated (-divided (presetArea.getWidth(), 150.0f), 0);

    settingsArea = settingsPart.reduced (divided (settingsPart.getWidth(), 4.4f), divided (h, 4.4f));

    randomizeArea = randomizePart.reduced (divided (randomizePart.getWidth(), 4.4f), (int) ((float) h * 0.25f));
    // Shifted right by 1/3.5 of its width, towards the settings button.
    randomizeArea = randomizeArea.translated (divided (randomizeArea.getWidth(), 3.5f), 0);

    numBandsButton.setBounds (numBandsArea);
    slopeToggle.setBounds (slopeArea);
    linearPhaseToggle.setBounds (linearPhaseArea);

    const auto presetFont = QV::getFontDaysOne ((float) presetArea.getHeight() / 1.45f);
    presetSelector.saveButtonLook.font = presetFont;
    presetSelector.dropdownLook.labelFont = presetFont;
    presetSelector.dropdownLook.menuFont = presetFont;

    // A negative offset of a hundredth of the preset area's width.
    presetSelector.arrowsOffsetX = (float) presetArea.getWidth() / -100.0f;

    presetSelector.setBounds (presetArea);
    settingsButton.setBounds (settingsArea);
    randomizeButton.setBounds (randomizeArea);

    // paint draws the title with this font, so it only takes its size once resized has run.
    titleFont = QV::getFontDaysOne ((float) titleArea.getHeight() / 1.15f);
}

//==============================================================================
juce::String TopBar::TextButtonsLook::textFor (const juce::ToggleButton& button)
{
    // The slope toggle reads "12 dB/oct" while on and "24 dB/oct" while off, always in the text
    // colour. The other toggle keeps its text and is dimmed while off.
    if (button.getComponentID() == "S")
        return juce::String (button.getToggleState() ? "12" : "24") + " dB/oct";

    return "Lin-Phase";
}

juce::Colour TopBar::TextButtonsLook::colourFor (const juce::ToggleButton& button) const
{
    const auto& theme = processor.getCurrentTheme();

    if (button.getComponentID() == "S")
        return theme.text;

    return button.getToggleState() ? theme.text : theme.dimmed;
}

void TopBar::TextButtonsLook::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    g.setColour (colourFor (button));
    g.setFont (QV::getFontDaysOne ((float) button.getHeight() / 1.1f));
    // The text fills the button's whole local bounds; the highlight and down states are not drawn.
    g.drawText (textFor (button), juce::Rectangle<float> ((float) button.getWidth(), (float) button.getHeight()),
                juce::Justification::centred, true);
}

//==============================================================================
TopBar::PresetSelector::PresetSelector (ZontrelAudioProcessor& p, const std::vector<juce::String>& ids)
    : QV::PresetSelector (QV::PresetFiles::defaultFolder (JucePlugin_Manufacturer, JucePlugin_Name), p.apvts, ids,
                          p.presetName, p.presetPath, p.presetId, JucePlugin_VersionString, [] {}, "")
{
    // Captures the processor by reference, so the processor must outlive the selector.
    stateGeneration = [&p] { return p.stateRestoreCount.load(); };
}

bool TopBar::PresetSelector::isVersion1 (const juce::XmlElement& preset)
{
    // A preset with no plugin_version attribute is treated as version 1.
    if (! preset.hasAttribute ("plugin_version"))
        return true;

    // The major number, so that a "10.0" is never taken for a "1".
    return QV::NumberText::readLeadingInt (preset.getStringAttribute ("plugin_version")) == 1;
}

juce::XmlElement TopBar::PresetSelector::toCurrentFormat (const juce::XmlElement& preset) const
{
    // The copy keeps every attribute, lowBandCutoff included; a preset that is not version 1 is
    // returned as it is.
    juce::XmlElement current (preset);

    if (! isVersion1 (preset))
        return current;

    // A number that is missing, or no finite float, counts as the fallback.
    const auto number = [&preset] (const juce::String& attribute, double fallback)
    {
        return (double) QV::readFiniteNumber (preset, attribute).value_or ((float) fallback);
    };

    const bool multiband = preset.getBoolAttribute ("multiband", false);
    // A version 1 multiband preset becomes three bands; any other becomes one band.
    current.setAttribute ("numBands", multiband ? 3.0 : 1.0);

    // The old upper crossover becomes the middle one; the low one keeps its place.
    current.setAttribute ("midBandCutoff", number ("highBandCutoff", 0.5));
    // Version 1 has no third crossover, so the new high cutoff is set to 0.75.
    current.setAttribute ("highBandCutoff", 0.75);

    std::vector<std::pair<juce::String, juce::String>> bands;

    // Multiband presets move Low, Mid and High onto Band1 to Band3; single-band presets move their
    // unsuffixed attributes onto Band1. For example, "driveMid" becomes "driveBand2".
    if (multiband)
        bands = version1Bands();
    else
        bands = { { "", "Band1" } };

    for (const auto& [oldSuffix, newSuffix] : bands)
    {
        for (const auto* base : { "mix", "drive", "input", "output" })
            current.setAttribute (base + newSuffix, number (base + oldSuffix, 0.0));

        const auto curve = "distIndex" + oldSuffix;
        current.setAttribute ("distIndex" + newSuffix,
                              preset.hasAttribute (curve) ? QV::NumberText::readLeadingInt (preset.getStringAttribute (curve)) : 1);

        // Boolean settings are written as 1 or 0, and absent ones count as 0.
        for (const auto* base : { "inputAutoComp", "solo", "bypass", "processAttack", "processRelease" })
            current.setAttribute (base + newSuffix, preset.getBoolAttribute (base + oldSuffix, false) ? 1 : 0);
    }

    // Converted once: the element now reads as a current preset.
    current.setAttribute ("plugin_version", JucePlugin_VersionString);
    return current;
}
