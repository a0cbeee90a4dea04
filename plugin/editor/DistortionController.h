#pragma once

#include "LetterButtonsLook.h"
#include "PluginProcessor.h"

#include <functional>

/** The controls of one frequency band: five toggles (input auto-compensation, solo, bypass, attack-only,
    release-only), the curve display that doubles as a drive (horizontal) and mix (vertical) pad, the
    input and output gain sliders down the sides, the dynamics sensitivity slider and the curve chooser
    with previous and next arrows.

    Every control is tied to one of the band's parameters; the panel keeps no value of its own. Painting
    recomputes the transfer curve from the current parameter values, the band's dynamics amount and its
    meters every time, so the editor's refresh timer animates it simply by repainting.
*/
class DistortionController : public juce::Component
{
public:
    DistortionController (ZontrelAudioProcessor& processor, const juce::String& band, Distortion& distortion, bool& animate);
    ~DistortionController() override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    /** The transfer curve for the band's current values, as paint strokes it: input -1..1 from the left
        to the right of the curve area, output -1..1 from its bottom to its top. */
    void buildTransferCurve (juce::Path& path) const;

    /** The span of the band's signal behind the curve, from its negative to its positive peak, over the
        curve area's full height. */
    juce::Rectangle<float> getMeterBand() const;

    /** Set by the editor's refresh timer while the band lies above the band count: the panel is veiled. */
    bool inactive = false;

    /** Hover information over the curve display: while the pointer is over one of the sliders or
        toggles, textFunction names that control and its current value. */
    struct InformationOverlay
    {
        std::function<void (juce::String&)> textFunction = [] (juce::String&) {};
        bool active = false;

        void activate (const std::function<void (juce::String&)>& newTextFunction)
        {
            textFunction = newTextFunction;
            active = true;
        }
    };

private:
    friend class BandPanelProbe; // tests read the layout and reach the children through it

    juce::RangedAudioParameter& parameter (const juce::String& baseName) const;

    void stepCurve (int direction);
    void updateDynamicsMode();
    bool bandInUse() const;
    void applyPadPosition (juce::Point<int> position);
    void endPadGestures();   // closes the drag's two gestures, if a drag is open

    void updateInformationOverlay();
    void chooseInformation (const std::function<bool (juce::Component&)>& isPointerOn);
    void drawMarker (juce::Graphics&, const QV::ThemeManager::Theme&) const;
    void pushThemeToLooks (const QV::ThemeManager::Theme&);

    InformationOverlay informationOverlay;

    ZontrelAudioProcessor& processor;
    Distortion& distortion;
    const juce::String bandSuffix;
    const int bandIndex;

    // The band's values as the tree publishes them, looked up once; read afresh at every paint.
    struct RawValues
    {
        std::atomic<float>* drive; std::atomic<float>* mix; std::atomic<float>* distIndex;
        std::atomic<float>* inputAutoComp; std::atomic<float>* input; std::atomic<float>* output;
        std::atomic<float>* solo; std::atomic<float>* bypass;
        std::atomic<float>* processAttack; std::atomic<float>* processRelease;
    };
    const RawValues raw;

    juce::Point<float> markerPosition;
    juce::ParameterAttachment mixAttachment;
    juce::ParameterAttachment driveAttachment;
    juce::ParameterAttachment bandCountAttachment;   // ends a pad drag when the band goes out of use
    float markerSize = 0.0f, markerCorner = 0.0f, markerOutline = 0.0f, shadowOffset = 0.0f;
    bool dragging = false;
    bool dynamicsModeActive = false;
    bool& animate;

    QV::SimplePathButtonLook previousButtonLook, nextButtonLook;
    juce::TextButton previousButton, nextButton;

    juce::PathStrokeType curveStroke { 1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    juce::Path curvePath, strokedCurve; // rebuilt at every paint; kept only so that their storage is reused

    QV::BasicLinearSlider inputSlider { QV::BasicLinearSlider::vertical, 3.3f };
    QV::BasicLinearSlider outputSlider { QV::BasicLinearSlider::vertical, 3.3f };
    QV::BasicLinearSlider sensitivitySlider { QV::BasicLinearSlider::horizontal, 3.3f };

    QV::SimpleDropdownLook curveBoxLook { QV::SimpleDropdownLook::outlined, juce::Justification::left, false };
    juce::ComboBox curveBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> curveBoxAttachment;

    LetterButtonsLook letterLook { processor };
    QV::SimplePathButtonLook attackLook, releaseLook;
    juce::ToggleButton autoGainButton, soloButton, bypassButton, attackButton, releaseButton;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> autoGainAttachment, soloAttachment,
                                                                            bypassAttachment, attackAttachment,
                                                                            releaseAttachment;

    juce::Rectangle<int> displayArea, buttonsArea, inputArea, outputArea, sensitivityArea, curveBoxArea;
    juce::Rectangle<float> curveArea, padArea;
    float frameCorner = 0.0f, frameThickness = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DistortionController)
};
