#pragma once

#include "PluginProcessor.h"

/** The settings overlay of the editor window: the version, the colour theme (with a gear that opens the
    custom theme menu while "Custom" is chosen), the refresh rate, the curve animation and the output hard
    clip, and the maker's logo with its links.

    It keeps "theme", "fps" and "animDistFuncs" in the preferences, writes the processor's theme index and
    hard-clip flag, and publishes refreshRate and animDistFuncs for the editor's timer. The stored theme
    and rate take effect asynchronously, once the boxes' change actions have run after construction.
    While the preferences cannot be written it says so under the version.

    The editor owns it, gives it the whole window, keeps it hidden and click-through at start and shows or
    hides it; a press on the veil outside the panel hides it too. Message thread only.
*/
class SettingsPanel : public QV::OverlayPanel
{
public:
    /** Draws a toggle button as a rounded square frame, with a tick inside while it is on; no text. */
    class TickBoxLook : public juce::LookAndFeel_V4
    {
    public:
        TickBoxLook() = default;
        ~TickBoxLook() override = default;

        void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        /** The frame fitted (proportions kept, centred) into a button of the given size; empty when the
            button has no area. */
        static juce::Path getFramePath (float width, float height);

        /** The tick fitted into the button's bounds less 2/7 of its height on every side; empty when that
            leaves no area. */
        static juce::Path getTickPath (float width, float height);

        juce::Colour tickBoxColour { 0xff292929 };

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TickBoxLook)
    };

    SettingsPanel (ZontrelAudioProcessor&, QV::PreferencesManager&, std::function<void()> customThemeChangedCallback);
    ~SettingsPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;

    /** The preference values that select a theme, a refresh rate and the defaults used for anything else. */
    static constexpr int defaultThemeId = 1;
    static constexpr int defaultFpsId = 2;

    /** The text shown while a change of the preferences could not be written. */
    static const char* const saveFailedText;

    int refreshRate = 60;       // Hz; the editor's timer follows it
    bool animDistFuncs = true;  // the editor's timer copies it to the band panels

    QV::CustomThemeMenu customThemeMenu;

private:
    ZontrelAudioProcessor& processorRef;
    QV::PreferencesManager& preferencesManager;

public:
    const std::array<int, 3> refreshRateChoices { 30, 60, 144 };

    juce::Rectangle<int> versionArea, guiLabelArea, themeBoxArea, editButtonArea, fpsLabelArea, fpsBoxArea,
                         animDistFuncsLabelArea, animDistFuncsTickArea, hardClipLabelArea, hardClipTickArea,
                         logoArea, saveStatusArea;

    juce::Label versionLabel;
    juce::Label saveStatusLabel;
    QV::SimpleDropdownLook themeBoxLook { QV::SimpleDropdownLook::outlined, juce::Justification::left, true };
    QV::SimpleDropdownLook fpsBoxLook { QV::SimpleDropdownLook::outlined, juce::Justification::left, true };
    TickBoxLook tickBoxLook;
    juce::ToggleButton animDistFuncsToggle;
    juce::ToggleButton hardClipToggle;
    juce::ComboBox themeBox;
    juce::ComboBox fpsBox;
    juce::Label guiLabel;
    juce::Label fpsLabel;
    juce::Label animDistFuncsLabel;
    juce::Label hardClipLabel;
    QV::SimplePathButtonLook editButtonLook;
    juce::TextButton editButton;
    QV::QVLogo logo;

private:
    void themeChanged();
    void rateChanged();
    void storePreference (const char* key, const juce::var& value);
    void updateSaveStatus();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPanel)
};
