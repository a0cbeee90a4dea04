/*
 * Gives the band panel tests one DistortionController for a band of a ZontrelAudioProcessor, a
 * probe that reads the panel's private geometry and reaches its child controls, and a helper that
 * builds left-button mouse events. Tests call open() first. It replaces any earlier panel and
 * binds a fresh probe to the new one. Parameters go in through set() in plain units and come back
 * through value(). press, drag and release hand the synthetic events straight to the panel's
 * handlers, with no real pointer or hit test involved.
 */
#pragma once

#include "DistortionController.h"
#include "EditorTestSupport.h"

// Shared by the band panel tests: a processor with one panel, pointer events, and a window on the
// panel's private parts.

/** Reads the panel's layout and reaches its children (a friend of DistortionController). */
class BandPanelProbe
{
public:
    // Holds a reference only, so the probe must not outlive the panel it was built for.
    explicit BandPanelProbe (DistortionController& p) : panel (p) {}

    // Each accessor returns a copy of the stored geometry, so a test sees the panel's layout as it
    // stood at the moment of the call.
    juce::Rectangle<int> inputArea() const       { return panel.inputArea; }
    juce::Rectangle<int> outputArea() const      { return panel.outputArea; }
    juce::Rectangle<int> buttonsArea() const     { return panel.buttonsArea; }
    juce::Rectangle<int> displayArea() const     { return panel.displayArea; }
    juce::Rectangle<int> sensitivityArea() const { return panel.sensitivityArea; }
    juce::Rectangle<int> curveBoxArea() const    { return panel.curveBoxArea; }
    juce::Rectangle<float> curveArea() const     { return panel.curveArea; }
    juce::Rectangle<float> padArea() const       { return panel.padArea; }
    float frameCorner() const                    { return panel.frameCorner; }
    float frameThickness() const                 { return panel.frameThickness; }
    float strokeThickness() const                { return panel.curveStroke.getStrokeThickness(); }
    float labelFontHeight() const                { return panel.curveBoxLook.labelFont.getHeight(); }
    juce::Point<float> markerPosition() const    { return panel.markerPosition; }
    bool dynamicsModeActive() const              { return panel.dynamicsModeActive; }

    // Plain references to the panel's own controls, so tests can click them, read their bounds or
    // check their state directly.
    juce::ToggleButton& autoGainButton() { return panel.autoGainButton; }
    juce::ToggleButton& soloButton()     { return panel.soloButton; }
    juce::ToggleButton& bypassButton()   { return panel.bypassButton; }
    juce::ToggleButton& attackButton()   { return panel.attackButton; }
    juce::ToggleButton& releaseButton()  { return panel.releaseButton; }
    juce::TextButton& previousButton()   { return panel.previousButton; }
    juce::TextButton& nextButton()       { return panel.nextButton; }
    juce::ComboBox& curveBox()           { return panel.curveBox; }
    // The input, output and sensitivity widgets wrap a juce::Slider in their member slider. These
    // three reach through to that inner slider, while sensitivityWidget returns the wrapper
    // itself.
    juce::Slider& inputSlider()          { return panel.inputSlider.slider; }
    juce::Slider& outputSlider()         { return panel.outputSlider.slider; }
    juce::Slider& sensitivitySlider()    { return panel.sensitivitySlider.slider; }
    QV::BasicLinearSlider& sensitivityWidget() { return panel.sensitivitySlider; }

    /** The text the hover information would show with the pointer over the given control ("" for none). */
    juce::String informationFor (const juce::Component* hovered)
    {
        // The predicate matches by address only, so a null or unrelated pointer matches no
        // control.
        panel.chooseInformation ([hovered] (juce::Component& c) { return &c == hovered; });

        // No chosen control leaves the overlay inactive, which reads as an empty string.
        if (! panel.informationOverlay.active)
            return {};

        juce::String text;
        // The text is produced now through textFunction rather than cached, so it reflects
        // parameter values at this call.
        panel.informationOverlay.textFunction (text);
        return text;
    }

private:
    // Declared as a reference, which is why open() resets the probe before replacing the panel.
    DistortionController& panel;
};

namespace bandpaneltest
{

/** A pointer event at a position in the panel, as JUCE's mouse source delivers it. */
inline juce::MouseEvent pointerAt (juce::Component& component, juce::Point<float> position, int clicks = 1, bool dragged = false)
{
    // One timestamp serves as both the event time and the mouse-down time.
    const auto now = juce::Time::getCurrentTime();
    // The component serves as both event component and originator, and the position doubles as the
    // mouse-down position, so each event looks as if the press happened where it lands.
    return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys::leftButtonModifier,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
             &component, &component, now, position, now, clicks, dragged };
}

/** A processor with a panel for one band. */
struct PanelFixture : ::testing::Test
{
    // Declared first, so it is destroyed last: the probe goes first, then the panel, and both
    // still find the processor alive.
    ZontrelAudioProcessor processor;
    // Handed to each panel's constructor, so it must be set before open() to reach that panel.
    bool animate = false;
    std::unique_ptr<DistortionController> panel;
    std::unique_ptr<BandPanelProbe> probe;

    // The default 176 x 198 is the size most expected coordinates in the tests are worked out for.
    DistortionController& open (int width = 176, int height = 198, const juce::String& band = "Band1", int bandIndex = 0)
    {
        // Cleared before the panel is replaced, so the probe never refers to a destroyed panel.
        probe.reset();
        // bandIndex picks the processor.bandDistortions entry. Callers keep it consistent with the
        // band name, as "Band3" goes with 2.
        panel = std::make_unique<DistortionController> (processor, band, processor.bandDistortions[(size_t) bandIndex], animate);
        // setSize makes JUCE call resized, so the layout fields are filled before the probe reads
        // them.
        panel->setSize (width, height);
        panel->setVisible (true);
        probe = std::make_unique<BandPanelProbe> (*panel);
        return *panel;
    }

    // Takes a plain, unnormalised value and passes it to processor.setParamValue.
    void set (const juce::String& id, float plain) { processor.setParamValue (id, plain); }
    // Reads the parameter's raw atomic value, in the same plain units that set() takes.
    float value (const juce::String& id) const     { return processor.apvts.getRawParameterValue (id)->load(); }

    // The events bypass JUCE's dispatch. A drag is flagged as dragged, while a press and a release
    // are not.
    void press (juce::Point<float> p)   { panel->mouseDown (pointerAt (*panel, p)); }
    void drag (juce::Point<float> p)    { panel->mouseDrag (pointerAt (*panel, p, 1, true)); }
    void release (juce::Point<float> p) { panel->mouseUp (pointerAt (*panel, p)); }

    // Rendering the snapshot with children (true) runs paint, which tests use to trigger
    // paint-time state such as colours.
    juce::Image snapshot() { return panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f); }
};

} // namespace bandpaneltest
