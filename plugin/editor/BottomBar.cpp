/*
 * Builds the bottom strip by binding two toggles and four rotary sliders to their parameters, then
 * lays them out and draws a broken separator line. The constructor pairs each slider with the
 * entry of BottomSlidersLook::controls at the same index, so the order of the local array is what
 * binds a slider to its parameter and label. resized() cuts the bounds into a left half, a right
 * half and a middle, then derives the separator's pieces from the resulting control rectangles.
 * paint() only strokes that stored path and hands the theme's colours to the lock look, so the
 * path must have been rebuilt by resized() first.
 */
#include "BottomBar.h"

#include "QV_PathDatas.h"

BottomBar::BottomBar (ZontrelAudioProcessor& p)
    : processor (p),
      letterLook (p),
      slidersLook (p)
{
    autoCompButton.setComponentID ("A-");
    autoCompButton.setLookAndFeel (&letterLook);
    autoCompAttachment = std::make_unique<ButtonAttachment> (processor.apvts, "masterInputAutoComp", autoCompButton);
    addAndMakeVisible (autoCompButton);

    juce::Path lockPath;
    // sizeof gives the byte count of the path data array, which loadPathFromData needs.
    lockPath.loadPathFromData (QV::PathDatas::lockLink, sizeof (QV::PathDatas::lockLink));
    lockAttachment = std::make_unique<ButtonAttachment> (processor.apvts, "bandLock", lockButton);
    lockLook.iconPath = lockPath;
    lockButton.setLookAndFeel (&lockLook);
    addAndMakeVisible (lockButton);

    // The order here must match BottomSlidersLook::controls; the static_assert below checks only
    // that the counts agree.
    const std::array<std::pair<juce::Slider*, std::unique_ptr<SliderAttachment>*>, 4> sliders { {
        { &inputSlider, &inputAttachment },
        { &oversampleSlider, &oversampleAttachment },
        { &outputSlider, &outputAttachment },
        { &mixSlider, &mixAttachment },
    } };

    static_assert (std::tuple_size<decltype (sliders)>::value == BottomSlidersLook::controls.size());

    for (size_t i = 0; i < sliders.size(); ++i)
    {
        const auto& control = BottomSlidersLook::controls[i];
        auto& slider = *sliders[i].first;

        *sliders[i].second = std::make_unique<SliderAttachment> (processor.apvts, control.parameterID, slider);

        if (control.dragSensitivity > 0)
            slider.setMouseDragSensitivity (control.dragSensitivity);

        // The look finds this slider's label and parameter by this ID; a slider without a matching
        // ID is drawn blank.
        slider.setComponentID (control.componentID);
        slider.setLookAndFeel (&slidersLook);
        addAndMakeVisible (slider);
    }
}

BottomBar::~BottomBar() = default;

void BottomBar::paint (juce::Graphics& g)
{
    const auto& theme = processor.getCurrentTheme();

    g.setColour (theme.dimmed);
    // Before the first resized() the path is empty and nothing is stroked.
    g.strokePath (separatorPath, separatorStroke);

    // The lock toggle paints after this, in the same pass, with these colours.
    lockLook.iconColourOff = theme.dimmed;
    lockLook.iconColourOn = theme.text;
}

void BottomBar::resized()
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    area = getLocalBounds();
    // Worked numbers for width 650: half is 650 / 2.17 = 299.5, truncated to 299, and pad is 650 /
    // 12 = 54.1, truncated to 54, which leaves a middle of 52.
    const auto half = (int) (width / 2.17f);
    const auto pad = (int) (width / 12.0f);

    auto left = area.removeFromLeft (half);
    auto right = area.removeFromRight (half);
    lockArea = area;

    left.removeFromLeft (pad);
    left.removeFromRight (pad);
    // With width 650 the left half, less both pads, is 191. inputPart is 191 / 2.15 = 88. The
    // auto-comp button takes 88 / 5.5 = 16 of that, leaving input 72. Oversampling takes half of
    // the remaining 103, which is 51.
    auto inputPart = left.removeFromLeft ((int) ((float) left.getWidth() / 2.15f));
    autoCompArea = inputPart.removeFromLeft ((int) ((float) inputPart.getWidth() / 5.5f)).reduced (0, (int) (height / 5.3f));
    inputArea = inputPart;
    oversampleArea = left.removeFromRight ((int) ((float) left.getWidth() * 0.5f));

    right.removeFromRight (pad);
    right.removeFromLeft (pad);
    // With 191 on the right, output is 191 / 2.25 = 84, and mix is 107 / 1.7 = 62, taken from the
    // far end.
    outputArea = right.removeFromLeft ((int) ((float) right.getWidth() / 2.25f));
    mixArea = right.removeFromRight ((int) ((float) right.getWidth() / 1.7f));

    // The line breaks around every control; the gap after a control is a little narrower than the
    // one before it, except around the lock, which stands apart.
    separatorStroke.setStrokeThickness (height / 8.8f);
    separatorPath.clear();

    const auto u = width / 65.0f;
    // For height 40 the line sits at 20 + (int) 2.2 = 22.
    const auto lineY = 0.5f * height + (float) (int) (height / 18.0f);
    const auto addPiece = [this, lineY] (float startX, float endX)
    {
        separatorPath.startNewSubPath (startX, lineY);
        separatorPath.lineTo (endX, lineY);
    };

    // u is width / 65, so 10 for width 650; the outer pieces stop 1.5u short of the edges.
    addPiece (1.5f * u, (float) autoCompArea.getX() - u);
    addPiece ((float) inputArea.getRight() + 0.7f * u, (float) oversampleArea.getX() - u);
    addPiece ((float) oversampleArea.getRight() + 0.7f * u, (float) lockArea.getX() - u);
    addPiece ((float) lockArea.getRight() + u, (float) outputArea.getX() - u);
    addPiece ((float) outputArea.getRight() + 0.7f * u, (float) mixArea.getX() - u);
    addPiece ((float) mixArea.getRight() + 0.7f * u, width - 1.5f * u);

    // The lock is narrowed only after the separator is built, so the gap around it spans the full
    // middle. For a middle of 52, the inset is 4 on each side.
    lockArea = lockArea.reduced ((int) ((float) lockArea.getWidth() / 11.0f), 0);

    autoCompButton.setBounds (autoCompArea);
    inputSlider.setBounds (inputArea);
    oversampleSlider.setBounds (oversampleArea);
    outputSlider.setBounds (outputArea);
    mixSlider.setBounds (mixArea);
    lockButton.setBounds (lockArea);
}
