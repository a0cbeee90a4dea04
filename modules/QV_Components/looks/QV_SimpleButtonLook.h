#pragma once

namespace QV
{

/** Look of a flat text button: a rounded rectangle, filled (solid) or outlined, with one centred line
    of text that ends in an ellipsis when it does not fit.

    Only the pressed state (plain buttons) or the toggle state (toggle buttons) changes the drawing;
    hovering does not. The text is the button's component ID, or the field text when
    useComponentIdAsText is false; a TextButton that uses this look keeps its own button text empty,
    since JUCE still draws that on top.
*/
class SimpleButtonLook : public juce::LookAndFeel_V4
{
public:
    enum Style
    {
        solid = 0,
        outlined = 1
    };

    SimpleButtonLook() = default;
    ~SimpleButtonLook() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** Draws the whole button; isOn is the pressed or toggled state. */
    void drawButton (juce::Graphics&, juce::Button&, bool isOn);

    juce::Font font;
    juce::String text;                             // drawn when useComponentIdAsText is false
    int style = outlined;
    juce::Colour backgroundColour { 0xfff1f1f1 };  // outlined fill; text of solid buttons and when on
    juce::Colour foregroundColour { 0xff0f0b0c };  // solid fill; outline and text of outlined buttons
    juce::Colour onColour { 0xffbd3b3b };          // fill while on
    float outlineDivisor = 8.0f;                   // outline thickness = height / it
    float cornerDivisor = 5.0f;                    // corner size = height / it
    bool useComponentIdAsText = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleButtonLook)
};

} // namespace QV
