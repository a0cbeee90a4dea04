namespace QV
{

namespace
{
    void strokeSegment (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float thickness)
    {
        juce::Path line;
        line.startNewSubPath (from);
        line.lineTo (to);
        g.strokePath (line, { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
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

    // Everything below is laid out along the track: the vertical slider runs bottom (p = 0) to top.
    juce::Point<float> trackStart, trackEnd, barStart, barEnd;
    juce::Rectangle<float> thumb;
    float track, shadowOffset;

    if (sliderStyle == juce::Slider::LinearVertical)
    {
        shadowOffset = W / thumbDivisor;
        const float length = juce::jmax (H - shadowOffset, 0.0f);
        const float thumbH = Wp / 2.0f;
        const float top = length - (thumbH + p * (length - thumbH));
        const float x = Wp / 2.0f;

        track = Wp / trackDivisor;
        trackStart = { x, track / 2.0f };
        trackEnd = { x, length - track / 2.0f };
        barStart = { x, length / 2.0f }; // the bar always grows from the middle
        barEnd = { x, top + thumbH / 2.0f };
        thumb = { 0.0f, top, Wp, thumbH };
    }
    else
    {
        shadowOffset = H / thumbDivisor;
        const float used = juce::jmax (H - shadowOffset, 0.0f);
        const float thumbW = used / 2.0f;
        const float left = p * (Wp - thumbW);
        const float y = used / 2.0f;

        track = used / trackDivisor;
        trackStart = { track / 2.0f, y };
        trackEnd = { Wp - track / 2.0f, y };
        barStart = lineThumb ? juce::Point<float> (Wp / 2.0f, y) : trackStart;
        barEnd = { left + thumbW / 2.0f, y };
        thumb = { left, 0.0f, thumbW, used };
    }

    const float thumbSize = juce::jmin (thumb.getWidth(), thumb.getHeight());
    const float corner = thumbSize / 3.0f;
    const float outline = thumbSize / 3.7f;

    g.setColour (trackColour);
    strokeSegment (g, trackStart, trackEnd, track);

    g.setColour (valueColour);
    if (lineThumb)
        g.drawLine ({ barStart, barEnd }, track * thumbScale);
    else
        strokeSegment (g, barStart, barEnd, track * thumbScale);

    g.setColour (trackColour.withAlpha ((juce::uint8) 0x33));
    g.fillRoundedRectangle (thumb.translated (0.0f, shadowOffset), corner);

    const auto face = thumb.reduced (outline / 2.0f);
    g.setColour (valueColour);
    g.fillRoundedRectangle (face, corner);
    g.setColour (trackColour);
    g.drawRoundedRectangle (face, corner, outline);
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
