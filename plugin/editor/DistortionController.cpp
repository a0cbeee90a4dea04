#include "DistortionController.h"

#include "BandShaping.h"

#include "QV_PathDatas.h"

namespace
{
int bandIndexFor (const juce::String& suffix)
{
    if (suffix == "Band1") return 0;
    if (suffix == "Band2") return 1;
    if (suffix == "Band3") return 2;
    return 3;
}

/** size / divisor in single precision, truncated toward zero: the layout's one rounding rule. */
int fraction (int size, float divisor)
{
    return (int) ((float) size / divisor);
}

std::atomic<float>* rawValue (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* value = state.getRawParameterValue (id);
    jassert (value != nullptr);
    return value;
}
} // namespace

//==============================================================================
DistortionController::DistortionController (ZontrelAudioProcessor& p, const juce::String& band, Distortion& d, bool& animateCurves)
    : processor (p),
      distortion (d),
      bandSuffix (band),
      bandIndex (bandIndexFor (band)),
      raw { rawValue (p.apvts, "drive" + band), rawValue (p.apvts, "mix" + band), rawValue (p.apvts, "distIndex" + band),
            rawValue (p.apvts, "inputAutoComp" + band), rawValue (p.apvts, "input" + band), rawValue (p.apvts, "output" + band),
            rawValue (p.apvts, "solo" + band), rawValue (p.apvts, "bypass" + band),
            rawValue (p.apvts, "processAttack" + band), rawValue (p.apvts, "processRelease" + band) },
      mixAttachment (parameter ("mix"),
                     [this] (float mix)
                     {
                         markerPosition.y = padArea.getY() + (1.0f - mix) * padArea.getHeight();
                         repaint();
                     }),
      driveAttachment (parameter ("drive"),
                       [this] (float drive)
                       {
                           markerPosition.x = padArea.getX() + drive * padArea.getWidth();
                           repaint();
                       }),
      bandCountAttachment (*p.apvts.getParameter ("numBands"),
                           [this] (float)
                           {
                               // The band went away under the pointer (automation, a preset): the drag
                               // ends here, and the rest of it moves nothing the user can no longer see.
                               if (! bandInUse())
                                   endPadGestures();
                           }),
      animate (animateCurves)
{
    auto& state = processor.apvts;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    const auto attachSlider = [&] (QV::BasicLinearSlider& slider, const juce::String& baseName)
    {
        slider.look.lineThumb = true;
        slider.look.thumbScale = 1.085f;
        // A press on the track leaves the value alone; a drag moves it from where it was.
        slider.slider.setSliderSnapsToMousePosition (false);
        slider.attachment = std::make_unique<SliderAttachment> (state, baseName + bandSuffix, slider.slider);
    };

    attachSlider (inputSlider, "input");
    addAndMakeVisible (inputSlider);
    attachSlider (outputSlider, "output");
    addAndMakeVisible (outputSlider);
    attachSlider (sensitivitySlider, "dynamicsSensitivity");
    sensitivitySlider.setInterceptsMouseClicks (false, false); // until a dynamics mode is on
    addAndMakeVisible (sensitivitySlider);

    // Item IDs count up from 1 in the order of the curve list, so an item's ID is its "distIndex" value.
    int itemId = 1;

    for (const auto& name : distortionNames[0])
        curveBox.addItem (name, itemId++);

    for (size_t group = 1; group < distortionNames.size(); ++group)
    {
        juce::PopupMenu category;

        for (const auto& name : distortionNames[group])
            category.addItem (itemId++, name);

        curveBox.getRootMenu()->addSubMenu (distortionCategories[group - 1], category, true);
    }

    jassert (itemId == totalNumDistortionFunctions + 1);

    curveBox.setLookAndFeel (&curveBoxLook);
    curveBox.onChange = [this] { processor.repaintRequested = true; };
    addAndMakeVisible (curveBox);
    curveBoxAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, "distIndex" + bandSuffix, curveBox);
    curveBox.setScrollWheelEnabled (true);

    attackLook.iconPath.loadPathFromData (QV::PathDatas::processAttack, sizeof (QV::PathDatas::processAttack));
    releaseLook.iconPath.loadPathFromData (QV::PathDatas::processRelease, sizeof (QV::PathDatas::processRelease));

    attackButton.onStateChange = [this] { updateDynamicsMode(); };
    releaseButton.onStateChange = [this] { updateDynamicsMode(); };

    autoGainButton.setComponentID ("A");
    soloButton.setComponentID ("S");
    bypassButton.setComponentID ("B");

    for (auto* letter : { &autoGainButton, &soloButton, &bypassButton })
        letter->setLookAndFeel (&letterLook);

    attackButton.setLookAndFeel (&attackLook);
    releaseButton.setLookAndFeel (&releaseLook);

    autoGainAttachment = std::make_unique<ButtonAttachment> (state, "inputAutoComp" + bandSuffix, autoGainButton);
    soloAttachment = std::make_unique<ButtonAttachment> (state, "solo" + bandSuffix, soloButton);
    bypassAttachment = std::make_unique<ButtonAttachment> (state, "bypass" + bandSuffix, bypassButton);
    attackAttachment = std::make_unique<ButtonAttachment> (state, "processAttack" + bandSuffix, attackButton);
    releaseAttachment = std::make_unique<ButtonAttachment> (state, "processRelease" + bandSuffix, releaseButton);

    for (auto* toggle : { &autoGainButton, &soloButton, &bypassButton, &attackButton, &releaseButton })
        addAndMakeVisible (toggle);

    juce::Path arrow;
    arrow.loadPathFromData (QV::PathDatas::rightArrow, sizeof (QV::PathDatas::rightArrow));
    nextButtonLook.iconPath = arrow;
    previousButtonLook.iconPath = arrow;
    previousButtonLook.iconPath.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::pi));

    previousButton.setLookAndFeel (&previousButtonLook);
    previousButton.onClick = [this] { stepCurve (-1); };
    addAndMakeVisible (previousButton);
    nextButton.setLookAndFeel (&nextButtonLook);
    nextButton.onClick = [this] { stepCurve (1); };
    addAndMakeVisible (nextButton);
}

DistortionController::~DistortionController()
{
    // A host must never be left with an open gesture, even when the editor closes in the middle of a drag.
    endPadGestures();

    for (auto* button : std::initializer_list<juce::Button*> { &autoGainButton, &soloButton, &bypassButton, &attackButton,
                                                                &releaseButton, &previousButton, &nextButton })
        button->setLookAndFeel (nullptr);

    curveBox.setLookAndFeel (nullptr);
}

juce::RangedAudioParameter& DistortionController::parameter (const juce::String& baseName) const
{
    auto* found = processor.apvts.getParameter (baseName + bandSuffix);
    jassert (found != nullptr); // every per-band ID exists for the four suffixes
    return *found;
}

//==============================================================================
void DistortionController::stepCurve (int direction)
{
    // Wraps around: previous on the first curve gives the last one, next on the last gives the first.
    auto& distIndex = parameter ("distIndex");
    const auto& range = distIndex.getNormalisableRange();
    const auto first = juce::roundToInt (range.start), last = juce::roundToInt (range.end);
    const auto current = juce::roundToInt (distIndex.convertFrom0to1 (distIndex.getValue()));

    auto next = current + direction;

    if (next < first)
        next = last;
    else if (next > last)
        next = first;

    // A click is one complete gesture, as a choice in the box is: hosts record it as one undo step.
    distIndex.beginChangeGesture();
    distIndex.setValueNotifyingHost (distIndex.convertTo0to1 ((float) next));
    distIndex.endChangeGesture();
}

void DistortionController::updateDynamicsMode()
{
    dynamicsModeActive = attackButton.getToggleState() || releaseButton.getToggleState();
    // Sensitivity only means something while a dynamics mode is on; until then the slider ignores the mouse.
    sensitivitySlider.setInterceptsMouseClicks (dynamicsModeActive, dynamicsModeActive);
    processor.repaintRequested = true;
}

//==============================================================================
void DistortionController::resized()
{
    auto bounds = getLocalBounds();
    const auto sideWidth = fraction (getWidth(), 12.9f);
    inputArea = bounds.removeFromLeft (sideWidth);
    outputArea = bounds.removeFromRight (sideWidth);
    const auto middleWidth = bounds.getWidth();

    const auto boxHeight = fraction (getHeight(), 6.0f);
    curveBoxArea = bounds.removeFromBottom (boxHeight).reduced (0, fraction (boxHeight, 15.0f));

    const auto sensitivityHeight = fraction (bounds.getHeight(), 6.2f);
    sensitivityArea = bounds.removeFromBottom (sensitivityHeight).reduced (0, fraction (sensitivityHeight, 10.0f));

    const auto buttonsHeight = fraction (bounds.getHeight(), 4.7f);
    buttonsArea = bounds.removeFromTop (buttonsHeight).reduced (0, fraction (buttonsHeight, 12.0f));
    displayArea = bounds;

    // The side sliders start at the top of the display.
    inputArea.removeFromTop (buttonsHeight);
    outputArea.removeFromTop (buttonsHeight);

    const auto gap = fraction (middleWidth, 25.0f);
    displayArea = displayArea.reduced (gap, 0);
    buttonsArea = buttonsArea.reduced (gap, 0);
    sensitivityArea = sensitivityArea.reduced (gap, 0);
    curveBoxArea = curveBoxArea.reduced (gap, 0);

    auto block = displayArea.toFloat();
    const auto displayHeight = block.getHeight();
    block.removeFromBottom (juce::jmin (displayHeight, displayHeight / 20.0f));
    frameCorner = block.getHeight() / 10.0f;
    frameThickness = block.getHeight() / 19.0f;
    curveArea = block.reduced (frameThickness / 2.0f);
    padArea = curveArea.reduced (frameThickness);

    markerSize = curveArea.getWidth() / 12.0f;
    markerCorner = curveArea.getWidth() / 40.0f;
    markerOutline = curveArea.getWidth() / 45.0f;
    shadowOffset = curveArea.getWidth() / 55.0f;
    curveStroke.setStrokeThickness (curveArea.getHeight() / 25.0f);

    const auto box = curveBoxArea.toFloat();
    const auto arrowsWidth = juce::jmin (box.getWidth(), box.getWidth() / 3.5f);
    auto arrows = juce::Rectangle<float> (box.getRight() - arrowsWidth, box.getY(), arrowsWidth, box.getHeight())
                      .reduced (arrowsWidth / 10.0f, box.getHeight() / 3.3f);
    previousButton.setBounds (arrows.removeFromLeft (arrows.getWidth() / 2.0f).toNearestInt());
    nextButton.setBounds (arrows.toNearestInt());

    inputSlider.setBounds (inputArea);
    outputSlider.setBounds (outputArea);
    sensitivitySlider.setBounds (sensitivityArea);

    curveBoxLook.labelFont = QV::getFontDaysOne ((float) curveBoxArea.getHeight() / 1.35f);
    curveBoxLook.menuFont = curveBoxLook.labelFont;
    curveBoxLook.outlineDivisor = 6.5f;
    curveBoxLook.cornerDivisor = 5.5f;
    curveBoxLook.labelInsetDivisor = 17.0f;
    curveBoxLook.menuTextInsetDivisor = 17.0f;
    curveBox.setBounds (curveBoxArea);

    // Five slots of about a fifth each, every one cut from what the previous cuts left; the icons are
    // shorter than the letters.
    auto toggles = buttonsArea;
    const auto iconInset = fraction (buttonsArea.getHeight(), 4.4f);
    autoGainButton.setBounds (toggles.removeFromLeft (fraction (toggles.getWidth(), 5.0f)));
    soloButton.setBounds (toggles.removeFromLeft ((int) ((float) toggles.getWidth() * 0.25f)));
    bypassButton.setBounds (toggles.removeFromLeft (fraction (toggles.getWidth(), 3.0f)));
    attackButton.setBounds (toggles.removeFromLeft ((int) ((float) toggles.getWidth() * 0.5f)).reduced (0, iconInset));
    releaseButton.setBounds (toggles.reduced (0, iconInset));

    mixAttachment.sendInitialUpdate();
    driveAttachment.sendInitialUpdate();
}

//==============================================================================
void DistortionController::mouseDown (const juce::MouseEvent& e)
{
    // A second pointer pressed during a drag must not open the gestures a second time. A band out of use
    // takes no press, even before the editor's next tick stops the panel taking clicks.
    if (dragging || ! bandInUse() || ! curveArea.contains (e.getPosition().toFloat()))
        return;

    mixAttachment.beginGesture();
    driveAttachment.beginGesture();
    dragging = true;
    applyPadPosition (e.getPosition());
    repaint();
}

void DistortionController::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    applyPadPosition (e.getPosition());
    repaint();
}

void DistortionController::mouseUp (const juce::MouseEvent&)
{
    endPadGestures();
}

void DistortionController::mouseDoubleClick (const juce::MouseEvent& e)
{
    // JUCE delivers a double-click after the second press has been released, so the reset is a gesture
    // of its own on each parameter: one undo step, never an unbalanced gesture.
    if (! bandInUse() || ! curveArea.contains (e.getPosition().toFloat()))
        return;

    driveAttachment.setValueAsCompleteGesture (0.0f);
    mixAttachment.setValueAsCompleteGesture (0.0f);
}

bool DistortionController::bandInUse() const
{
    return bandIndex < (int) processor.apvts.getRawParameterValue ("numBands")->load();
}

void DistortionController::applyPadPosition (juce::Point<int> position)
{
    // The pad is entered through curveArea but mapped through padArea, so the frame's inner margin gives
    // exactly 0 or 1.
    const auto p = padArea.getConstrainedPoint (position.toFloat());
    markerPosition = p;

    const auto drive = padArea.getWidth() > 0.0f ? (p.x - padArea.getX()) / padArea.getWidth() : 0.0f;
    const auto mix = padArea.getHeight() > 0.0f ? 1.0f - (p.y - padArea.getY()) / padArea.getHeight() : 1.0f;

    driveAttachment.setValueAsPartOfGesture (drive);
    mixAttachment.setValueAsPartOfGesture (mix);
}

void DistortionController::endPadGestures()
{
    if (! dragging)
        return;

    dragging = false;
    mixAttachment.endGesture();
    driveAttachment.endGesture();
}

void DistortionController::paintOverChildren (juce::Graphics& g)
{
    if (inactive)
        g.fillAll (processor.getCurrentTheme().background.withAlpha ((juce::uint8) 0xbf));
}
