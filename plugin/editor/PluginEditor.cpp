#include "PluginEditor.h"

namespace
{
/** trunc (size / divisor) in single precision, as every proportional amount of the layout. */
int divided (int size, float divisor) noexcept
{
    return (int) ((float) size / divisor);
}

int multiplied (int size, float factor) noexcept
{
    return (int) ((float) size * factor);
}
} // namespace

//==============================================================================
ZontrelAudioProcessorEditor::ZontrelAudioProcessorEditor (ZontrelAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processorRef (p),
      bypassAllAttachment (*p.apvts.getParameter ("bypassAll"), [this] (float v) { onBypassAllChanged (v); }, nullptr)
{
    const auto storedWidth = sanitisedWidth (preferencesManager.getUserSettings()->getValue ("width", juce::String (defaultWidth)));

    // The constrainer first, so that the corner resizer is made with it. The maximum height stays
    // unlimited: the ratio bounds it.
    sizeConstrainer.setFixedAspectRatio (2.0);
    sizeConstrainer.setSizeLimits (minimumWidth, minimumHeight, maximumWidth, sizeConstrainer.getMaximumHeight());
    setConstrainer (&sizeConstrainer);
    setResizable (true, true);

    // Nothing has sized the window yet: this first sizing is the first one stored.
    setSize (storedWidth, (int) ((double) storedWidth * 0.5));

    startTimerHz (currentRefreshRate);

    for (auto* child : std::initializer_list<juce::Component*> { &distortionController1, &distortionController2, &distortionController3, &distortionController4,
                                                                  &spectrumAnalyzer, &topBar, &bottomBar, &settingsPanel })
        addAndMakeVisible (child);

    settingsPanel.setVisible (false);
    settingsPanel.setInterceptsMouseClicks (false, false);

    bypassAllAttachment.sendInitialUpdate();

    // The custom theme menu edits what the preferences hold; its rows show it as "#RRGGBB".
    auto& menu = settingsPanel.customThemeMenu;
    menu.customColours = updateCustomTheme();
    const auto& c = menu.customColours;

    for (const auto& [row, colour] : { std::pair { 0, c.background }, { 1, c.text }, { 2, c.dimmed }, { 3, c.accent } })
        menu.colourEditors[(size_t) row].setLabelValue (colour.toString());
}

ZontrelAudioProcessorEditor::~ZontrelAudioProcessorEditor() = default;

void ZontrelAudioProcessorEditor::SizeConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                                                const juce::Rectangle<int>&, bool isStretchingTop, bool isStretchingLeft,
                                                                bool, bool)
{
    const auto ratio = getFixedAspectRatio();
    jassert (ratio > 0.0);

    // Widest first, then the height that goes with it, truncated as the stored width's own sizing is.
    auto width = juce::jmin (bounds.getWidth(), (int) ((double) bounds.getHeight() * ratio));
    width = juce::jlimit (getMinimumWidth(), getMaximumWidth(), width);
    auto height = (int) ((double) width / ratio);

    if (height < getMinimumHeight() || height > getMaximumHeight())
    {
        height = juce::jlimit (getMinimumHeight(), getMaximumHeight(), height);
        width = juce::roundToInt ((double) height * ratio);
    }

    // A drag of the top or left edge keeps the opposite edges where they were.
    const auto x = isStretchingLeft ? previousBounds.getRight() - width : bounds.getX();
    const auto y = isStretchingTop ? previousBounds.getBottom() - height : bounds.getY();
    bounds = { x, y, width, height };
}

int ZontrelAudioProcessorEditor::sanitisedWidth (const juce::String& storedText)
{
    // A hand-edited file must never give a window of zero size, nor be stored back as one.
    const auto width = storedText.trim().getIntValue();

    if (width <= 0)
        return defaultWidth;

    return juce::jlimit (minimumWidth, maximumWidth, width);
}

//==============================================================================
void ZontrelAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (processorRef.getCurrentTheme().background);
}

void ZontrelAudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    if (! bypassed)
        return;

    const auto& theme = processorRef.getCurrentTheme();
    g.fillAll (theme.background.withAlpha ((juce::uint8) 0x80));

    // The title again, where and as the top bar draws it.
    const auto titleArea = topBar.titleArea;
    const auto titleFont = topBar.titleFont;

    g.setColour (theme.text);
    g.setFont (titleFont);
    g.drawText (JucePlugin_Name, titleArea.toFloat() + topBarArea.getPosition().toFloat(), juce::Justification::centred, true);
}

void ZontrelAudioProcessorEditor::resized()
{
    layoutArea = getLocalBounds();
    const auto W = getWidth();

    preferencesManager.getUserSettings()->setValue ("width", W);
    preferencesManager.saveIfNeeded();

    settingsPanel.setBounds (getLocalBounds());

    layoutArea.removeFromBottom (divided (layoutArea.getHeight(), 35.0f));

    bottomBarArea = layoutArea.removeFromBottom (divided (layoutArea.getHeight(), 14.0f));
    bottomBar.setBounds (bottomBarArea);

    auto strip = layoutArea.removeFromBottom (divided (layoutArea.getHeight(), 2.5f)).reduced (divided (W, 50.0f), 0);
    const auto stripHeight = strip.getHeight();
    const auto columnTop = strip.getY() - divided (stripHeight, 15.0f) + divided (stripHeight, 20.0f);
    const auto columnHeight = juce::jmax (0, stripHeight - 2 * divided (stripHeight, 20.0f));

    const auto cutColumn = [&] (int width)
    {
        const auto column = strip.removeFromLeft (width).withY (columnTop).withHeight (columnHeight);
        return column.reduced (divided (column.getWidth(), 14.0f), 0);
    };

    band1Area = cutColumn (multiplied (strip.getWidth(), 0.25f));
    band2Area = cutColumn (divided (strip.getWidth(), 3.0f));
    band3Area = cutColumn (multiplied (strip.getWidth(), 0.5f));
    band4Area = cutColumn (strip.getWidth());

    distortionController1.setBounds (band1Area);
    distortionController2.setBounds (band2Area);
    distortionController3.setBounds (band3Area);
    distortionController4.setBounds (band4Area);

    spectrumArea = layoutArea.removeFromBottom (divided (layoutArea.getHeight(), 1.3f));
    spectrumArea = spectrumArea.reduced (divided (W, 80.0f), divided (spectrumArea.getHeight(), 12.0f));
    spectrumAnalyzer.setBounds (spectrumArea);

    layoutArea = layoutArea.reduced (divided (W, 60.0f), 0);
    topBarArea = layoutArea.translated (0, divided (layoutArea.getHeight(), 25.0f));
    topBar.setBounds (topBarArea);
}

//==============================================================================
void ZontrelAudioProcessorEditor::timerCallback()
{
    // 1. Once per editor as soon as the processor has been prepared, and again after every state the host
    //    sets while the editor is open (its preset menu, undo, A/B compare): bring back what the state
    //    restored (preset selection, band-lock snapshot, hard-clip switch). The count is read first, so a
    //    state set during the re-sync is caught by the next tick.
    const auto stateRestores = processorRef.stateRestoreCount.load();

    if ((! initialised || stateRestores != stateRestoresSeen) && processorRef.ready.load())
    {
        initialised = true;
        stateRestoresSeen = stateRestores;
        topBar.presetSelector.restoreSelectedPreset();
        lockManager.saveLockValues();
        settingsPanel.hardClipToggle.setToggleState (processorRef.hardClipOut.load(), juce::dontSendNotification);
    }

    auto& visualizer = spectrumAnalyzer.spectrumDrawer.visualizer;

    // 2. Refresh rate. A rate of 0 or less would stop JUCE's timer for good and freeze the window.
    const auto wantedRate = settingsPanel.refreshRate;

    if (wantedRate > 0 && wantedRate != currentRefreshRate)
    {
        currentRefreshRate = wantedRate;
        visualizer.setRefreshRate (wantedRate);
        startTimerHz (wantedRate);
    }

    // 3. Sample rate of the spectrum; a NaN never equals, so it counts as a change (the analyser keeps its
    //    last good rate for one that is not).
    const auto sampleRate = processorRef.uiSampleRate.load();

    if (! (sampleRate == lastSampleRate))
    {
        lastSampleRate = sampleRate;
        visualizer.analyzer.reset (sampleRate);
        visualizer.resized();
    }

    // 4. Curve animation: every tick repaints the band panels, which read the live dynamics and meters.
    animateDistFuncs = settingsPanel.animDistFuncs;

    for (auto* panel : bandPanels())
        panel->repaint();

    // 5. Spectrum: drain what the audio thread queued and analyse the latest window.
    visualizer.updateSpectrum();

    // 6. A repaint the panels asked for (a curve change).
    if (processorRef.repaintRequested.exchange (false))
        repaint();

    // 7. Band count.
    const auto numBands = (int) processorRef.apvts.getRawParameterValue ("numBands")->load();

    if (numBands != cachedNumBands)
        applyBandCount (numBands);
}

void ZontrelAudioProcessorEditor::applyBandCount (int numBands)
{
    cachedNumBands = numBands;
    int band = 1;

    for (auto* panel : bandPanels())
    {
        const auto active = band++ <= numBands || numBands < 1 || numBands > 4;
        panel->inactive = ! active;
        panel->repaint();
        panel->setInterceptsMouseClicks (active, active);
    }

    repaint();
}

std::array<DistortionController*, 4> ZontrelAudioProcessorEditor::bandPanels()
{
    return { &distortionController1, &distortionController2, &distortionController3, &distortionController4 };
}

//==============================================================================
QV::CustomThemeMenu::ColourSet ZontrelAudioProcessorEditor::updateCustomTheme()
{
    // A colour set starts at the custom theme's own defaults; what the preferences hold replaces them.
    QV::CustomThemeMenu::ColourSet set;
    auto* settings = preferencesManager.getUserSettings();
    const std::array<juce::Colour*, 4> fields { &set.background, &set.text, &set.dimmed, &set.accent };

    for (size_t i = 0; i < fields.size(); ++i)
        *fields[i] = juce::Colour::fromString (settings->getValue (QV::CustomThemeMenu::preferenceKeys[i], fields[i]->toString()));

    auto& custom = processorRef.themes.back();
    custom.background = set.background;
    custom.text = set.text;
    custom.dimmed = set.dimmed;
    custom.accent = set.accent;

    repaint();
    return set;
}

void ZontrelAudioProcessorEditor::toggleSettingsPanel()
{
    // From the overlay's visibility now: it may have hidden itself after a press outside its panel.
    const auto show = ! settingsPanel.isVisible();
    settingsPanel.setVisible (show);
    settingsPanel.setInterceptsMouseClicks (show, show);
}

bool ZontrelAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    return QV::TextFieldFocus::forwardToOpenField (*this, key);
}

void ZontrelAudioProcessorEditor::onBypassAllChanged (float value)
{
    bypassed = value != 0.0f;
    repaint();
}
