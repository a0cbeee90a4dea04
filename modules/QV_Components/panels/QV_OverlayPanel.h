#pragma once

namespace QV
{

/** A dimming overlay over its parent with a centred panel with rounded corners: the base of the settings
    overlay and of the custom theme menu.

    It takes its parent's whole area, veils everything under it and draws the panel inside margins that are
    proportions of its own size. A press on the veil outside the panel hides it and lets clicks through to
    what lies below, until its owner shows it again with setVisible (true) and
    setInterceptsMouseClicks (true, true). It never shows itself.

    Subclasses set the colours in their paint and the two sizes in their resized, perform the base layout
    first and lay their children out inside contentArea.
*/
class OverlayPanel : public juce::Component
{
public:
    OverlayPanel (float marginXDivisor, float marginYDivisor);
    ~OverlayPanel() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The colour of the veil over whatever lies below the overlay. */
    static constexpr juce::uint32 veilColour = 0xbf292929;

    juce::Rectangle<int> contentArea; // the area inside the margins; subclasses take their rows from it
    juce::Rectangle<int> panelArea;   // the centred panel: drawn, and the area where presses stay inside

    juce::Colour fillColour { 0xffffffff };
    juce::Colour outlineColour { 0xff000000 };
    float cornerSize = 0.0f;
    float outlineThickness = 0.0f;

    float marginXDivisor; // horizontal margin = width / it
    float marginYDivisor; // vertical margin = height / it

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverlayPanel)
};

} // namespace QV
