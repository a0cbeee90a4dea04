namespace QV
{

namespace
{
    juce::PathStrokeType roundStroke (float thickness)
    {
        return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    }

    void strokeSegment (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float thickness)
    {
        juce::Path line;
        line.startNewSubPath (from);
        line.lineTo (to);
        g.strokePath (line, roundStroke (thickness));
    }
}

void BasicLinearSlider::LinearSlidersLook::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                                             juce::Slider::SliderStyle sliderStyle, juce::Slider& s)
{
    const float W = (float) s.getWidth(), H = (float) s.getHeight();
    const float Wp = juce::jmax (W, 0.0f);

    // Linear in the value between the range's ends: the range's skew is deliberately not applied.
    const auto range = s.getRange();
    float p = (float) (s.getValue() - range.getStart()) / (float) range.getLength();

    if (! std::isfinite (p)) // an empty range has no position; sit at the start
        p = 0.0f;

    const auto shadowColour = trackColour.withAlpha ((juce::uint8) 0x33);

    if (sliderStyle == juce::Slider::LinearVertical)
    {
        const float shadow = W / thumbDivisor;
        const float length = juce::jmax (H - shadow, 0.0f);
        const float track = Wp / trackDivisor;
        const float bar = track * thumbScale;
        const float thumbH = Wp / 2.0f;
        const float corner = thumbH / 3.0f;
        const float outline = thumbH / 3.7f;
        const float top = length - (thumbH + p * (length - thumbH));
        const float x = Wp / 2.0f;

        g.setColour (trackColour);
        strokeSegment (g, { x, track / 2.0f }, { x, length - track / 2.0f }, track);

        g.setColour (valueColour);
        if (lineThumb)
            g.drawLine (x, length / 2.0f, x, top + Wp / 4.0f, bar);
        else
            strokeSegment (g, { x, length / 2.0f }, { x, top + Wp / 4.0f }, bar);

        g.setColour (shadowColour);
        g.fillRoundedRectangle (0.0f, top + shadow, Wp, thumbH, corner);

        const auto thumb = juce::Rectangle<float> (0.0f, top, Wp, thumbH).reduced (outline / 2.0f);
        g.setColour (valueColour);
        g.fillRoundedRectangle (thumb, corner);
        g.setColour (trackColour);
        g.drawRoundedRectangle (thumb, corner, outline);
    }
    else
    {
        const float shadow = H / thumbDivisor;
        const float used = juce::jmax (H - shadow, 0.0f);
        const float track = used / trackDivisor;
        const float bar = track * thumbScale;
        const float thumbW = used / 2.0f;
        const float corner = thumbW / 3.0f;
        const float outline = thumbW / 3.7f;
        const float left = p * (Wp - thumbW);
        const float y = used / 2.0f;

        g.setColour (trackColour);
        strokeSegment (g, { track / 2.0f, y }, { Wp - track / 2.0f, y }, track);

        g.setColour (valueColour);
        if (lineThumb)
            g.drawLine (Wp / 2.0f, y, left + used / 4.0f, y, bar);
        else
            strokeSegment (g, { track / 2.0f, y }, { left + used / 4.0f, y }, bar);

        g.setColour (shadowColour);
        g.fillRoundedRectangle (left, shadow, thumbW, used, corner);

        const auto thumb = juce::Rectangle<float> (left, 0.0f, thumbW, used).reduced (outline / 2.0f);
        g.setColour (valueColour);
        g.fillRoundedRectangle (thumb, corner);
        g.setColour (trackColour);
        g.drawRoundedRectangle (thumb, corner, outline);
    }
}

//==============================================================================
BasicLinearSlider::BasicLinearSlider (Style style, float trackDivisor)
{
    addAndMakeVisible (slider);
    slider.setSliderStyle (style != horizontal ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    look.trackDivisor = trackDivisor;
    slider.setLookAndFeel (&look);
}

BasicLinearSlider::~BasicLinearSlider()
{
    // The parameter link goes before the slider it drives; the slider lets go of its look before the
    // look goes.
    attachment.reset();
    slider.setLookAndFeel (nullptr);
}

void BasicLinearSlider::resized()
{
    slider.setBounds (getLocalBounds());
}

} // namespace QV
