namespace QV
{

void SimpleButtonLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool, bool shouldDrawButtonAsDown)
{
    drawButton (g, button, shouldDrawButtonAsDown);
}

void SimpleButtonLook::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    drawButton (g, button, button.getToggleState());
}

void SimpleButtonLook::drawButton (juce::Graphics& g, juce::Button& button, bool isOn)
{
    const float h = (float) button.getHeight();
    const float thickness = h / outlineDivisor;
    const float corner = h / cornerDivisor;
    const auto area = button.getLocalBounds().toFloat().reduced (thickness * 0.5f);

    // A button thinner than its outline has no area left: stroking the collapsed rectangle would
    // still paint a bar, so draw no box at all.
    if (! area.isEmpty())
    {
        g.setColour (isOn ? onColour : (style == solid ? foregroundColour : backgroundColour));
        g.fillRoundedRectangle (area, corner);

        if (style == outlined)
        {
            g.setColour (foregroundColour);
            g.drawRoundedRectangle (area, corner, thickness);
        }
    }

    g.setColour (isOn || style == solid ? backgroundColour : foregroundColour);
    g.setFont (font);
    g.drawText (useComponentIdAsText ? button.getComponentID() : text, area, juce::Justification::centred, true);
}

} // namespace QV
