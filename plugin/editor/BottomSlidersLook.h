#pragma once

#include "PluginProcessor.h"

#include <array>
#include <optional>

/** Look of the bottom strip's four rotary controls: no knob, only a label at the left and the
    parameter's current value text centred in the rest, both in the current theme's text colour.
    The user changes the value by dragging over the text.

    A slider is known by its component ID; any other slider given this look draws nothing.
*/
class BottomSlidersLook : public juce::LookAndFeel_V4
{
public:
    /** One control of the strip: its component ID, the parameter it shows, its label, the label's
        width as the slider's width / labelWidthDivisor, and how many pixels of drag cross its whole
        range (0 keeps JUCE's default). */
    struct Control
    {
        const char* componentID;
        const char* parameterID;
        const char* label;
        float labelWidthDivisor;
        int dragSensitivity;
    };

    // Gains get a slow drag for fine trims; the four oversampling steps a short one.
    static constexpr std::array<Control, 4> controls { {
        { "In", "masterInput", "In:", 4.5f, 800 },
        { "OSR", "oversampleRate", "OSR:", 1.7f, 100 },
        { "Out", "masterOutput", "Out:", 3.15f, 800 },
        { "Mix", "masterMix", "Mix:", 2.5f, 0 },
    } };

    /** What one slider shows. */
    struct Texts
    {
        juce::String label;
        float labelWidth = 0.0f;
        juce::String value;
    };

    explicit BottomSlidersLook (ZontrelAudioProcessor& p);
    ~BottomSlidersLook() override;

    /** The label, its width and the value text for a slider of the strip at its current size and
        parameter value; nothing for a slider whose component ID is not one of the strip's. */
    std::optional<Texts> getTexts (const juce::Slider& slider) const;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    ZontrelAudioProcessor& processor; // not owned; outlives the look

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BottomSlidersLook)
};
