#pragma once

#include "PluginProcessor.h"

#include <functional>
#include <memory>
#include <vector>

/** The randomizer's entries: the three crossovers (kept in order by their neighbours), six controls of
    each band, the band count, the slope and linear phase. Built once at load time. */
extern const std::vector<QV::Randomizer::RandomizableParam> randomizationSettings;

/** The strip along the top of the editor: the title (a click toggles the global bypass), the band-count
    button, the slope and linear-phase toggles, the preset selector, the randomize and settings buttons.

    Message thread only.
*/
class TopBar : public juce::Component
{
public:
    TopBar (ZontrelAudioProcessor& processor, std::function<void()> settingsButtonCallback);
    ~TopBar() override;

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Stores the band count and loads its icon (shown at the button's next repaint). */
    void updateNumActiveBands (int numBands);

    /** The band-count button's click: 4 -> 1 -> 2 -> 3 -> 4, one complete gesture. */
    void cycleNumBands();

    /** The 56 parameters a preset stores, in file order: everything but "bypassAll". */
    static std::vector<juce::String> createPresetParamIds();

    /** Look of the slope and linear-phase toggles: a word in Days One, no box. */
    class TextButtonsLook : public juce::LookAndFeel_V4
    {
    public:
        explicit TextButtonsLook (ZontrelAudioProcessor& p) : processor (p) {}

        void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;

        /** What a toggle shows: "12 dB/oct" or "24 dB/oct" for the slope ("S"), "Lin-Phase" otherwise. */
        static juce::String textFor (const juce::ToggleButton&);

        /** The slope reads its state in words and stays in the text colour; linear phase dims while off. */
        juce::Colour colourFor (const juce::ToggleButton&) const;

        ZontrelAudioProcessor& processor;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButtonsLook)
    };

    /** The preset selector of this product: converts presets written by version 1 (one band, or three
        bands named Low, Mid and High) to the current layout as they are read. */
    class PresetSelector : public QV::PresetSelector
    {
    public:
        /** The selector on the product's presets folder, keeping the processor's preset fields and
            following the states it restores. */
        PresetSelector (ZontrelAudioProcessor& processor, const std::vector<juce::String>& paramIds);

        /** True when a preset was written by version 1: its "plugin_version" has the major number 1, or
            it has none. */
        static bool isVersion1 (const juce::XmlElement& preset);

    protected:
        juce::XmlElement toCurrentFormat (const juce::XmlElement& preset) const override;
    };

    ZontrelAudioProcessor& processor;
    std::function<void()> settingsButtonCallback;
    int numActiveBands = 4;

    juce::Rectangle<int> area, titleArea, numBandsArea, presetArea, slopeArea, linearPhaseArea, settingsArea, randomizeArea;

    QV::SimplePathButtonLook numBandsLook;
    juce::TextButton numBandsButton;
    juce::ParameterAttachment numBandsAttachment;

    QV::Randomizer randomizer;
    QV::SimplePathButtonLook randomizeLook;
    juce::TextButton randomizeButton;

    juce::Font titleFont;

    std::vector<juce::String> presetParamIds;
    PresetSelector presetSelector;

    QV::SimplePathButtonLook settingsLook;
    juce::TextButton settingsButton;

    TextButtonsLook textButtonsLook;
    juce::ToggleButton slopeToggle;
    juce::ToggleButton linearPhaseToggle;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> slopeAttachment, linearPhaseAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopBar)
};
