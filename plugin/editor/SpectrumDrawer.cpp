#include "SpectrumDrawer.h"

// Neighbouring crossovers pushed apart when the band count grows keep the distance a typed entry keeps.
static constexpr auto minimumSpacing = CutoffLabel::minimumSpacing;

static std::vector<juce::RangedAudioParameter*> cutoffParameters (ZontrelAudioProcessor& processor)
{
    return { processor.apvts.getParameter ("lowBandCutoff"), processor.apvts.getParameter ("midBandCutoff"),
             processor.apvts.getParameter ("highBandCutoff") };
}

SpectrumDrawer::CutoffSlider::CutoffSlider (ZontrelAudioProcessor& p, const juce::String& paramId,
                                            std::function<void (float)> onParameterChange)
    : parameter (*p.apvts.getParameter (paramId)),
      label (p, &parameter),
      attachment (parameter, std::move (onParameterChange), nullptr)
{
}

//==============================================================================
SpectrumDrawer::SpectrumDrawer (ZontrelAudioProcessor& p)
    : processor (p),
      visualizer ([&queue = p.spectrumQueue] (float& sample) { return queue.tryDequeue (sample); }),
      pushes (cutoffParameters (p)),
      lowSlider (p, "lowBandCutoff", [this] (float value) { onCutoffChanged (lowSlider, value); }),
      midSlider (p, "midBandCutoff", [this] (float value) { onCutoffChanged (midSlider, value); }),
      highSlider (p, "highBandCutoff", [this] (float value) { onCutoffChanged (highSlider, value); }),
      numBandsAttachment (*p.apvts.getParameter ("numBands"),
                          [this] (float value) { updateSlidersVisibility ((int) value); }, nullptr)
{
    for (auto* slider : { &lowSlider, &midSlider, &highSlider })
        slider->attachment.sendInitialUpdate();

    numBandsAttachment.sendInitialUpdate();

    addAndMakeVisible (visualizer);

    for (auto* slider : { &lowSlider, &midSlider, &highSlider })
        addAndMakeVisible (slider->label);

    // Making the labels visible above undid what the initial update hid.
    updateSlidersVisibility ((int) processor.apvts.getRawParameterValue ("numBands")->load());
}

SpectrumDrawer::~SpectrumDrawer()
{
    // Closing the editor in the middle of a drag still ends the host's gesture.
    endDrag();
}

int SpectrumDrawer::xOfValue (float value) const
{
    return (int) (area.getX() + area.getWidth() * value);
}

int SpectrumDrawer::xOfParameter (const CutoffSlider& slider) const
{
    return xOfValue (slider.parameter.getValue());
}

void SpectrumDrawer::limitSliderMovement (CutoffSlider* slider, int& x)
{
    const auto g = minGapPixels;
    const auto left = juce::roundToInt (area.getX());
    const auto right = left + juce::roundToInt (area.getWidth());
    const auto n = currentNumBands;

    int lower = 0, upper = 0, roomStart = 0, roomEnd = 0;

    if (slider == &lowSlider)
    {
        lower = left + g;
        upper = n >= 3 ? xOfParameter (midSlider) - g : right - g;
        roomStart = left + g;
        roomEnd = n >= 3 ? right - 2 * g : right - g;
    }
    else if (slider == &midSlider)
    {
        lower = xOfParameter (lowSlider) + g;
        upper = n >= 4 ? xOfParameter (highSlider) - g : right - g;
        roomStart = left + 2 * g;
        roomEnd = n >= 4 ? right - 2 * g : right - g;
    }
    else
    {
        lower = xOfParameter (midSlider) + g;
        upper = right - g;
        roomStart = left + 2 * g;
        roomEnd = right - g;
    }

    // The limits themselves stay inside the handle's room, so that neighbours whose values crowd it
    // still leave it a place.
    auto intoRoom = [roomStart, roomEnd] (int limit) { return limit < roomStart ? roomStart : (limit > roomEnd ? roomEnd : limit); };
    lower = intoRoom (lower);
    upper = intoRoom (upper);

    if (x < lower)
        x = lower;
    else if (x > upper)
        x = upper;
}

void SpectrumDrawer::onCutoffChanged (CutoffSlider& slider, float value)
{
    if (! hasBeenSized)
        return;

    // A push lands after the band count's own placing, and moves the limits of the pushed handle's
    // neighbours too.
    if (pushes.isWriting())
        placeAllSliders();
    else
        placeSlider (slider, xOfValue (value));
}

void SpectrumDrawer::placeSlider (CutoffSlider& slider, int x)
{
    limitSliderMovement (&slider, x);

    const auto w = area.getWidth();
    const auto h = area.getHeight();
    const auto labelWidth = (int) (w / 20.0f);
    const auto labelHeight = (int) (h / 6.5f);
    const auto barWidth = (int) (w / 150.0f);
    const auto top = (int) area.getY();

    slider.labelBounds = { x - labelWidth / 2, top, labelWidth, labelHeight };
    slider.handleBounds = { x - barWidth / 2, top + labelHeight, barWidth, (int) h - labelHeight };
    slider.label.setBounds (slider.labelBounds);
    repaint();
}

void SpectrumDrawer::placeAllSliders()
{
    for (auto* slider : { &lowSlider, &midSlider, &highSlider })
        placeSlider (*slider, xOfParameter (*slider));
}

float SpectrumDrawer::upcomingValue (const CutoffSlider& slider) const
{
    return pushes.upcomingValue (slider.parameter);
}

void SpectrumDrawer::pushDown (CutoffSlider& slider, float highestValue)
{
    // The handle follows when the write is made, through its attachment.
    if (upcomingValue (slider) > highestValue)
        pushes.write (slider.parameter, juce::jlimit (0.0f, 1.0f, highestValue), DeferredParameterWriter::Gesture::complete);
}

void SpectrumDrawer::updateSlidersVisibility (int numBands)
{
    currentNumBands = numBands;
    lowSlider.active = numBands >= 2;
    midSlider.active = numBands >= 3;
    highSlider.active = numBands >= 4;

    for (auto* slider : { &lowSlider, &midSlider, &highSlider })
    {
        slider->label.setVisible (slider->active);
        slider->label.setInterceptsMouseClicks (slider->active, slider->active);
    }

    // Automation took the dragged handle out of use: its gesture closes now, and the rest of the drag
    // writes nothing.
    if (draggedSlider != nullptr && ! draggedSlider->active)
        endDrag();

    // With four bands the low cutoff makes room below the high one for the mid one as well. Pushes still
    // owed from an earlier change count as made.
    if (numBands == 3)
    {
        pushDown (lowSlider, upcomingValue (midSlider) - minimumSpacing);
    }
    else if (numBands != 1 && numBands != 2)
    {
        pushDown (lowSlider, upcomingValue (highSlider) - 2.0f * minimumSpacing);
        pushDown (midSlider, upcomingValue (highSlider) - minimumSpacing);
    }

    // Which neighbours limit a handle depends on the band count: a handle held back by a neighbour that
    // is no longer in use goes back to where its value says.
    if (hasBeenSized)
        placeAllSliders();

    repaint();
}

void SpectrumDrawer::mouseDown (const juce::MouseEvent& e)
{
    // Another button pressed during a drag: the drag so far stays one closed gesture.
    endDrag();

    const auto position = e.getPosition();
    const auto reach = (int) (1.5f * (float) lowSlider.handleBounds.getWidth());

    for (auto* slider : { &lowSlider, &midSlider, &highSlider })
    {
        const auto bar = slider->handleBounds;
        const juce::Rectangle<int> hitZone (bar.getX() - reach, bar.getY(),
                                            juce::jmax (0, bar.getWidth() + 2 * reach), juce::jmax (0, bar.getHeight()));

        if (slider->active && hitZone.contains (position))
        {
            draggedSlider = slider;
            slider->attachment.beginGesture();
            return;
        }
    }
}

void SpectrumDrawer::mouseDrag (const juce::MouseEvent& e)
{
    if (draggedSlider == nullptr || ! (area.getWidth() > 0.0f))
        return;

    auto& slider = *draggedSlider;
    auto x = e.getPosition().x;
    limitSliderMovement (&slider, x);

    const auto value = juce::jlimit (0.0f, 1.0f, ((float) x - area.getX()) / area.getWidth());

    if (! juce::approximatelyEqual (value, slider.parameter.getValue()))
        slider.attachment.setValueAsPartOfGesture (value);

    // Placed last: a changed parameter's own callback placed the handle from the value, which can truncate
    // a pixel short of where the mouse put it.
    placeSlider (slider, x);
}

void SpectrumDrawer::mouseUp (const juce::MouseEvent&)
{
    endDrag();
}

void SpectrumDrawer::endDrag()
{
    if (draggedSlider != nullptr)
    {
        draggedSlider->attachment.endGesture();
        draggedSlider = nullptr;
    }
}

void SpectrumDrawer::paint (juce::Graphics&)
{
    visualizer.curveColour = processor.getCurrentTheme().accent;
}

void SpectrumDrawer::paintOverChildren (juce::Graphics& g)
{
    g.setColour (processor.getCurrentTheme().text);
    const auto corner = 0.5f * (float) lowSlider.handleBounds.getWidth();

    for (auto* slider : { &lowSlider, &midSlider, &highSlider })
        if (slider->active)
            g.fillRoundedRectangle (slider->handleBounds.toFloat(), corner);
}

void SpectrumDrawer::resized()
{
    area = getLocalBounds().toFloat();
    hasBeenSized = true;
    minGapPixels = (int) ((float) getWidth() * 0.04f) + 1;

    placeAllSliders();

    visualizer.strokeDivisor = 40.0f;
    visualizer.minSegmentDivisor = 150.0f;
    visualizer.setBounds (0, (int) ((float) getHeight() / 40.0f * 0.5f + 0.5f), getWidth(), getHeight());
}
