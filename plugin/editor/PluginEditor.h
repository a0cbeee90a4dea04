#pragma once

#include "PluginProcessor.h"
#include "BottomBar.h"
#include "DistortionController.h"
#include "SpectrumAnalyzer.h"
#include "SettingsPanel.h"
#include "TopBar.h"
#include "LockManager.h"
#include "ParameterRules.h"
#include "X11ErrorGuard.h"

/** The plug-in's window: the top bar, the spectrum display, four band panels and the bottom master strip,
    with the settings overlay over all of them. It keeps a 2:1 aspect ratio between 500 and 1500 pixels wide,
    remembers its width in the user's preferences, polls the processor on a timer (the processor never calls
    the editor) and veils itself with the product name while the global bypass is on.

    Every panel is a member held by value; they are built in declaration order and destroyed in reverse, so
    each one's references (the processor, the preferences store, the animation switch) outlive it.

    Hosts build and delete it with the message manager locked, not always on JUCE's message thread: JUCE's
    Linux VST3 wrapper does both on the host's own thread until the host attaches it to its run loop, and
    some hosts make and release a view only to learn whether there is one. What its construction and
    destruction reach may rely on the lock, never on the thread.
*/
class ZontrelAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::Timer
{
public:
    explicit ZontrelAudioProcessorEditor (ZontrelAudioProcessor&);
    ~ZontrelAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    /** Keys that reach the window while a text field is open go to that field. */
    bool keyPressed (const juce::KeyPress&) override;

    /** One refresh: the steps that follow the processor (see the definition for their order). Public so
        that tests and the snapshot tool can step the editor without waiting for the timer. */
    void timerCallback() override;

    /** The four colours of the user's own theme, read from the preferences into the last theme. */
    QV::CustomThemeMenu::ColourSet updateCustomTheme();

    /** Shows the settings overlay when it is hidden and hides it when it is shown. */
    void toggleSettingsPanel();

    static constexpr int defaultWidth = 800, minimumWidth = 500, maximumWidth = 1500, minimumHeight = 251;

    /** The window's size rule, for every size asked of it (a host's window, the corner resizer, the
        Standalone's window): the largest size of the fixed aspect ratio, within the limits, that fits
        inside the size asked for; only a size below the minimum gives a larger one, the minimum.
        JUCE's own rule may widen the window to keep the ratio, past what a host offered: the host then
        cuts the right of the editor off and the wider width is stored as the user's. */
    class SizeConstrainer : public juce::ComponentBoundsConstrainer
    {
    public:
        void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                          const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                          bool isStretchingBottom, bool isStretchingRight) override;
    };

    /** The width to open at for a stored "width" text: 800 for anything that is not a positive number,
        else the number within 500..1500. */
    static int sanitisedWidth (const juce::String& storedText);

    //==============================================================================
    // First: in place before any child window exists, and removed after the last one is gone.
    X11ErrorGuard xErrorGuard;

    ZontrelAudioProcessor& processorRef;

    bool initialised = false;
    int currentRefreshRate = 60;
    bool animateDistFuncs = true;
    float lastSampleRate = 0.0f;
    juce::uint32 stateRestoresSeen = 0;   // the processor's state restore count the last re-sync acted on

    DistortionController distortionController1 { processorRef, "Band1", processorRef.bandDistortions[0], animateDistFuncs };
    DistortionController distortionController2 { processorRef, "Band2", processorRef.bandDistortions[1], animateDistFuncs };
    DistortionController distortionController3 { processorRef, "Band3", processorRef.bandDistortions[2], animateDistFuncs };
    DistortionController distortionController4 { processorRef, "Band4", processorRef.bandDistortions[3], animateDistFuncs };
    SpectrumAnalyzer spectrumAnalyzer { processorRef };
    QV::PreferencesManager preferencesManager;
    LockManager lockManager { processorRef };
    TopBar topBar { processorRef, [this] { toggleSettingsPanel(); } };
    BottomBar bottomBar { processorRef };
    SettingsPanel settingsPanel { processorRef, preferencesManager, [this] { updateCustomTheme(); } };

    int cachedNumBands = 4;

    juce::Rectangle<int> layoutArea, band1Area, band2Area, band3Area, band4Area, spectrumArea, topBarArea, bottomBarArea;

    // The rules between band parameters act while an editor exists, whatever changes the parameters.
    using BandSoloDisabler = ::BandSoloDisabler;
    using DynamicsButtonsController = ::DynamicsButtonsController;
    BandSoloDisabler bandSoloDisabler { processorRef };
    DynamicsButtonsController dynamicsButtonsController { processorRef };

    juce::ParameterAttachment bypassAllAttachment;
    bool bypassed = false;

private:
    void onBypassAllChanged (float value);
    void applyBandCount (int numBands);
    std::array<DistortionController*, 4> bandPanels();

    SizeConstrainer sizeConstrainer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZontrelAudioProcessorEditor)
};
