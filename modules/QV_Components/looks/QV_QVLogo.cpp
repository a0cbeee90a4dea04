/*
 * Lays out and draws the brand panel. resized() splits the bounds into a link row at the bottom
 * and the area above it. Across that row it sizes the update link, the divider and the bug-report
 * link from the divisors, and it puts the home link over the mark's box. paint() reads the
 * rectangles that resized() stored: it fits both vector paths of the mark into logoArea, strokes
 * the divider and pushes textColour into the two text links.
 */
namespace QV
{

// homeLink has no text; it is only a click area over the mark.
QVLogo::QVLogo (const juce::String& updateAddress)
    : updateLink ("Update", juce::URL (WebLinks::isOnSite (updateAddress) ? updateAddress : WebLinks::home())),
      bugReportLink ("Bug Report", juce::URL (WebLinks::bugReport())),
      homeLink ({}, juce::URL (WebLinks::home()))
{
    addAndMakeVisible (updateLink);
    addAndMakeVisible (bugReportLink);
    addAndMakeVisible (homeLink);
}

QVLogo::~QVLogo() = default;

void QVLogo::resized()
{
    const int W = getWidth(), H = getHeight();

    area = getLocalBounds();
    // Example: with H = 210 and linkStripDivisor 4.2, the row is 50 px high. The jmin only matters
    // for divisors below 1.
    const int strip = juce::jmin ((int) ((float) H / linkStripDivisor), H);
    const auto stripArea = area.removeFromBottom (strip);

    const int updateWidth = juce::jmin ((int) ((float) W / updateLinkDivisor), W);
    updateLinkArea = stripArea.withWidth (updateWidth);

    // The divider's width comes from what the update link leaves. With W = 255 and the default
    // divisors, updateWidth is 100 and the divider is 155 / 40 = 3 px after truncation.
    const int dividerWidth = juce::jmin ((int) ((float) (W - updateWidth) / dividerDivisor), W - updateWidth);
    const int dividerInset = (int) ((float) strip / dividerInsetDivisor);
    // The jmax keeps the height at zero rather than negative when the two insets exceed the row.
    dividerArea = juce::Rectangle<int> (updateWidth, stripArea.getY() + dividerInset,
                                        dividerWidth, juce::jmax (strip - 2 * dividerInset, 0)).toFloat();

    // The bug-report link takes the rest of the row, right of the divider.
    bugReportLinkArea = stripArea.withTrimmedLeft (updateWidth + dividerWidth);

    logoArea = area.toFloat().reduced ((float) W / logoInsetXDivisor, (float) (H - strip) / logoInsetYDivisor);
    homeLink.setBounds (logoArea.toNearestInt());

    // Copying the shared font into linkFont keeps this height even if another caller of
    // getFontDaysOne changes it.
    const auto linkFont = getFontDaysOne ((float) updateLinkArea.getHeight() / linkFontDivisor);
    updateLink.setFont (linkFont, false, juce::Justification::centred);
    bugReportLink.setFont (linkFont, false, juce::Justification::centred);

    updateLink.setBounds (updateLinkArea);
    bugReportLink.setBounds (bugReportLinkArea);
}

void QVLogo::paint (juce::Graphics& g)
{
    auto loadFitted = [this] (const unsigned char* data, size_t size)
    {
        juce::Path path;
        path.loadPathFromData (data, size);
        path.applyTransform (path.getTransformToScaleToFit (logoArea, true, juce::Justification::centred));
        return path;
    };

    // Both paths are rebuilt from their data on every paint, so they always fit the current
    // logoArea.
    const auto wave = loadFitted (PathDatas::logoWave, sizeof (PathDatas::logoWave));
    const auto full = loadFitted (PathDatas::logoFull, sizeof (PathDatas::logoFull));

    g.setColour (accentColour);
    g.fillPath (full);
    g.setColour (textColour);
    g.fillPath (wave);

    juce::Path divider;
    divider.startNewSubPath (dividerArea.getCentreX(), dividerArea.getY());
    divider.lineTo (dividerArea.getCentreX(), dividerArea.getBottom());
    // The stroke width is the divider area's width, and it paints in textColour, still set from
    // the wave.
    g.strokePath (divider, juce::PathStrokeType (dividerArea.getWidth(), juce::PathStrokeType::curved,
                                                 juce::PathStrokeType::rounded));

    // Setting the link colours here lets a change the owner makes to textColour reach the links on
    // the next paint.
    updateLink.setColour (juce::HyperlinkButton::textColourId, textColour);
    bugReportLink.setColour (juce::HyperlinkButton::textColourId, textColour);
}

} // namespace QV
