namespace QV
{

OverlayPanel::OverlayPanel (float marginXDivisorToUse, float marginYDivisorToUse)
    : marginXDivisor (marginXDivisorToUse),
      marginYDivisor (marginYDivisorToUse)
{
}

OverlayPanel::~OverlayPanel() = default;

void OverlayPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const int mx = (int) ((float) W / marginXDivisor);
    const int my = (int) ((float) H / marginYDivisor);

    contentArea = getLocalBounds().reduced (mx, my);
    panelArea = contentArea;
}

void OverlayPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (veilColour));

    const auto panel = panelArea.toFloat();
    g.setColour (fillColour);
    g.fillRoundedRectangle (panel, cornerSize);

    g.setColour (outlineColour);
    g.drawRoundedRectangle (panel, cornerSize, outlineThickness);
}

void OverlayPanel::mouseDown (const juce::MouseEvent& e)
{
    // Left and top edges belong to the panel, right and bottom edges do not; before the first layout the
    // panel is empty, so any press hides the overlay.
    if (panelArea.toFloat().contains (e.getEventRelativeTo (this).position))
        return;

    setVisible (false);
    setInterceptsMouseClicks (false, false);
}

} // namespace QV
