#pragma once

namespace QV
{

/** Look of an icon button: one vector path fitted into the button (proportions kept, centred) and
    filled in the colour of the button's state.

    "Active" means toggled on for a toggle button and held down for any other button; hovering never
    changes the drawing. The owner loads iconPath and writes the colours (usually from the current
    theme in its own paint); every draw reads the fields afresh. One look serves one button, because
    each draw refits iconPath in place to the button it draws.
*/
class SimplePathButtonLook : public juce::LookAndFeel_V4
{
public:
    enum Mode
    {
        iconOnly = 0,       // the icon alone, filling the whole button
        withBackground = 1, // a rounded, outlined background with the icon inside it
        outlinedIcon = 2    // the icon in a slightly smaller area, filled and then stroked
    };

    SimplePathButtonLook() = default;
    ~SimplePathButtonLook() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** Draws the whole button into area; activeScale scales the icon while active. */
    void drawButton (juce::Graphics&, juce::Rectangle<float> area, bool active, float activeScale);

    juce::Path iconPath;
    juce::Colour iconColourOff { 0xfff1f1f1 };
    juce::Colour iconColourOn { 0xff292929 };
    juce::Colour outlineColour { 0xff292929 };
    juce::Colour backgroundColourOff { 0xffbebebe };
    juce::Colour backgroundColourOn { 0xfff24f4f };
    float pressedScale = 1.0f;     // extra icon scale while a plain button is held down
    float iconScale = 1.0f;        // icon scale applied always
    float outlineDivisor = 8.0f;   // withBackground: outline thickness = height / outlineDivisor
    float cornerDivisor = 5.0f;    // withBackground: corner size = height / cornerDivisor
    float iconInsetDivisor = 5.0f; // outlinedIcon: stroke thickness = height / iconInsetDivisor
    int mode = iconOnly;           // any value other than 1 or 2 draws as iconOnly

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimplePathButtonLook)
};

} // namespace QV
