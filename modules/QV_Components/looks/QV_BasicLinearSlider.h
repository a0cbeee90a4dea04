#pragma once

namespace QV
{

/** A linear slider without a text box, drawn as a rounded track, a value bar and a rounded thumb with
    a faint drop shadow, all proportioned from the slider's size.

    The owner reaches the inner slider directly, ties it to a parameter by creating the attachment in
    the attachment slot, and pushes its colours into the look before each paint.
*/
class BasicLinearSlider : public juce::Component
{
public:
    enum Style
    {
        horizontal = 0,
        vertical = 1 // any value other than horizontal is vertical
    };

    class LinearSlidersLook : public juce::LookAndFeel_V4
    {
    public:
        LinearSlidersLook() = default;
        ~LinearSlidersLook() override = default;

        /** Draws from the slider's own size and value; the position arguments are not used. */
        void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                               float sliderPos, float minSliderPos, float maxSliderPos,
                               juce::Slider::SliderStyle, juce::Slider&) override;

        juce::Colour trackColour { 0xfff1f1f1 }; // track, thumb outline and (faint) shadow
        juce::Colour valueColour { 0xff292929 }; // value bar and thumb fill
        bool lineThumb = false;    // true: the value bar is a plain line from the track's middle
        float trackDivisor = 3.3f; // track thickness = the track's cross size / it
        float thumbDivisor = 7.0f; // shadow offset = cross size / it; that strip stays free for the shadow
        float thumbScale = 1.0f;   // value bar thickness = track thickness * it

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearSlidersLook)
    };

    BasicLinearSlider (Style style, float trackDivisor);
    ~BasicLinearSlider() override;

    void resized() override;

    LinearSlidersLook look;
    juce::Slider slider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BasicLinearSlider)
};

} // namespace QV
