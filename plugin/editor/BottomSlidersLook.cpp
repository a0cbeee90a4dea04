/*
 * Draws the bottom strip's rotary sliders as a label and a value text, with no knob. getTexts()
 * looks up the slider's entry in controls by component ID and measures the label.
 * drawRotarySlider() only paints that result, ignoring the slider position and angles it is
 * passed.
 */
#include "BottomSlidersLook.h"

BottomSlidersLook::BottomSlidersLook (ZontrelAudioProcessor& p) : processor (p) {}

BottomSlidersLook::~BottomSlidersLook() = default;

std::optional<BottomSlidersLook::Texts> BottomSlidersLook::getTexts (const juce::Slider& slider) const
{
    const auto& id = slider.getComponentID();

    for (const auto& control : controls)
    {
        if (id != control.componentID)
            continue;

        // A parameter ID the state does not know yields nothing, so the slider draws blank.
        auto* parameter = processor.apvts.getParameter (control.parameterID);

        if (parameter == nullptr)
            return std::nullopt;

        const auto width = (float) slider.getWidth();
        // jmin keeps the label within the slider when a divisor is below 1. For width 90, "In:"
        // gets 90 / 4.5 = 20 px. The value text is the parameter's own text, at most 128
        // characters.
        return Texts { control.label, juce::jmin (width, width / control.labelWidthDivisor),
                       parameter->getText (parameter->getValue(), 128) };
    }

    return std::nullopt;
}

void BottomSlidersLook::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& slider)
{
    const auto texts = getTexts (slider);

    if (! texts.has_value())
        return;

    const auto width = (float) slider.getWidth();
    const auto height = (float) slider.getHeight();

    // The font size follows the slider's height, so both texts scale with the layout.
    g.setFont (QV::getFontDaysOne (height / 1.65f));
    g.setColour (processor.getCurrentTheme().text);
    g.drawText (texts->label, juce::Rectangle<float> (0.0f, 0.0f, texts->labelWidth, height), juce::Justification::left, true);
    g.drawText (texts->value, juce::Rectangle<float> (texts->labelWidth, 0.0f, width - texts->labelWidth, height),
                juce::Justification::centred, true);
}
