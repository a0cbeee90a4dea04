#pragma once

namespace QV
{

/** The maker's brand panel: the logo mark, with a row of two text links under it ("Update" at the
    left, "Bug Report" at the right, a short round-ended divider between them) and an invisible link
    over the mark itself that opens the maker's home page.

    It lays itself out inside whatever bounds it gets; every size is a proportion of those bounds.
    The owner writes the two colours before the component paints. Clicking a link hands its address
    to the default web browser; the component sends no request of its own.
*/
class QVLogo : public juce::Component
{
public:
    /** updateLink is the version-check page (see WebLinks::versionCheck). Only addresses on the
        maker's site are accepted; anything else makes the "Update" link open the home page. */
    explicit QVLogo (const juce::String& updateLink);
    ~QVLogo() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    float linkStripDivisor = 4.2f;     // height of the link row = height / it
    float updateLinkDivisor = 2.55f;   // width of the "Update" link = width / it
    float dividerDivisor = 40.0f;      // divider width = rest of the row / it
    float dividerInsetDivisor = 8.0f;  // divider inset at top and bottom = row height / it
    float logoInsetXDivisor = 18.0f;   // mark's box inset left and right = width / it
    float logoInsetYDivisor = 4.5f;    // mark's box inset top and bottom = height above the row / it
    float linkFontDivisor = 1.05f;     // link font height = row height / it

    // The names the owning panels use for the two divisors they tune.
    float& updateLinkWidthDivisor { updateLinkDivisor };
    float& separatorInsetDivisor { dividerInsetDivisor };

    juce::Rectangle<int> area;              // after resized: the part above the link row
    juce::Rectangle<int> updateLinkArea;
    juce::Rectangle<int> bugReportLinkArea;
    juce::Rectangle<float> logoArea;        // the box both paths of the mark are fitted into
    juce::Rectangle<float> dividerArea;

    juce::Colour textColour { 0xfff1f1f1 };   // the wave of the mark, the divider and the link texts
    juce::Colour accentColour { 0xffe3a74d }; // the full mark under the wave

    juce::HyperlinkButton updateLink;
    juce::HyperlinkButton bugReportLink;
    juce::HyperlinkButton homeLink;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLogo)
};

} // namespace QV
