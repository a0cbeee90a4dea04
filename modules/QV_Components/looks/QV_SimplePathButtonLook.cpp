namespace QV
{

void SimplePathButtonLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool, bool shouldDrawButtonAsDown)
{
    drawButton (g, button.getLocalBounds().toFloat(), shouldDrawButtonAsDown, pressedScale);
}

void SimplePathButtonLook::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    // A toggle shows its state, never the mouse press, so pressedScale does not apply to it.
    drawButton (g, button.getLocalBounds().toFloat(), button.getToggleState(), 1.0f);
}

void SimplePathButtonLook::drawButton (juce::Graphics& g, juce::Rectangle<float> area, bool active, float activeScale)
{
    // A button without area shows nothing; the icon keeps its last fit.
    if (area.isEmpty())
        return;

    const float height = area.getHeight();

    if (mode == withBackground)
    {
        const float thickness = height / outlineDivisor;
        const float corner = height / cornerDivisor;
        area = area.reduced (thickness * 0.5f);

        if (! area.isEmpty()) // stroking a collapsed rectangle would still paint a bar
        {
            g.setColour (active ? backgroundColourOn : backgroundColourOff);
            g.fillRoundedRectangle (area, corner);
            g.setColour (outlineColour);
            g.drawRoundedRectangle (area, corner, thickness);
        }
    }

    const float strokeThickness = height / iconInsetDivisor;

    if (mode == outlinedIcon)
        area = area.reduced (strokeThickness * 0.5f);

    g.setColour (active ? iconColourOn : iconColourOff);

    const float scale = iconScale * (active ? activeScale : 1.0f);
    const auto target = area.withSizeKeepingCentre (area.getWidth() * scale, area.getHeight() * scale);

    if (target.isEmpty()) // nowhere to fit the icon; drawing it where it last was would be wrong
        return;

    // Refitting the stored path itself keeps repeated draws of the same size stable; a path without
    // width or height gets the identity and stays where it is.
    iconPath.applyTransform (iconPath.getTransformToScaleToFit (target, true, juce::Justification::centred));
    g.fillPath (iconPath);

    if (mode == outlinedIcon)
    {
        g.setColour (outlineColour);
        g.strokePath (iconPath, juce::PathStrokeType (strokeThickness, juce::PathStrokeType::curved,
                                                      juce::PathStrokeType::rounded));
    }
}

} // namespace QV
