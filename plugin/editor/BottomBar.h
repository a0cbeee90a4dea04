#pragma once

#include "BottomSlidersLook.h"
#include "LetterButtonsLook.h"
#include "PluginProcessor.h"

/** The master strip along the bottom of the editor: from the left edge, the master input
    auto-compensation toggle "A-", "In" and "OSR"; the band-lock toggle in the middle; "Out" and "Mix"
    on the right. Every control is attached to a parameter, so the strip holds no value of its own.
    A line runs through the strip a little below mid-height, broken around every control.
*/
class BottomBar : public juce::Component
{
public:
    explicit BottomBar (ZontrelAudioProcessor& p);
    ~BottomBar() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The separator's pieces and stroke as last laid out. */
    const juce::Path& getSeparatorPath() const noexcept { return separatorPath; }
    const juce::PathStrokeType& getSeparatorStroke() const noexcept { return separatorStroke; }

private:
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    ZontrelAudioProcessor& processor;

    // Working rectangles of resized(): area is cut into the two halves, what is left is the middle.
    juce::Rectangle<int> area, lockArea, autoCompArea, inputArea, oversampleArea, outputArea, mixArea;

    // Looks before the controls that use them, so every control goes before its look.
    LetterButtonsLook letterLook;
    QV::SimplePathButtonLook lockLook;
    BottomSlidersLook slidersLook;

    juce::ToggleButton lockButton, autoCompButton;
    juce::Slider inputSlider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox },
                 oversampleSlider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox },
                 outputSlider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox },
                 mixSlider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };

    std::unique_ptr<ButtonAttachment> lockAttachment, autoCompAttachment;
    std::unique_ptr<SliderAttachment> inputAttachment, oversampleAttachment, outputAttachment, mixAttachment;

    juce::Path separatorPath;
    juce::PathStrokeType separatorStroke { 1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BottomBar)
};
