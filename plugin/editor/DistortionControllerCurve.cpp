// The band panel's painting: the transfer curve with the meter band, the pad marker, the hover
// information, the frame, and the theme's colours handed to the children's looks.

#include "BandShaping.h"
#include "DistortionController.h"

void DistortionController::buildTransferCurve (juce::Path& path) const
{
    const auto& curve = getDistortionFunction (BandShaping::read (raw.distIndex, 1.0f));
    const auto autoComp = BandShaping::read (raw.inputAutoComp) != 0.0f;
    const auto gains = BandShaping::gainsFor (curve, BandShaping::read (raw.drive), BandShaping::read (raw.input),
                                              autoComp, BandShaping::read (raw.output));

    // With animation on, the blend follows the band's dynamics as the audio path applies it. The amount
    // is read once, so that one curve shows one moment.
    const auto amount = animate ? juce::jlimit (0.0f, 1.0f, BandShaping::read (&distortion.dynamicsAmount, 1.0f)) : 1.0f;
    const auto wet = amount * BandShaping::read (raw.mix);

    const auto left = curveArea.getX(), bottom = curveArea.getBottom();
    const auto width = curveArea.getWidth(), height = curveArea.getHeight();

    // The path is a reused member, so it is cleared first; on the early return below it stays
    // empty and paint strokes nothing.
    path.clear();

    // Written as a negated comparison so that a zero, negative or NaN width all leave the path
    // empty, and so step below never divides by zero.
    if (! (width > 0.0f))
        return;

    // About two points per pixel of width; x accumulates in single precision, so the last point lies just
    // below 1.
    const auto step = 1.0f / width;
    // Three values are reserved per point. The x range spans 2, so there are about 2 × width steps
    // plus the start point, with one point spare; a width of 200 gives a step of 0.005 and
    // reserves 3 × 402 values.
    path.preallocateSpace (3 * ((int) (2.0f * width) + 2));

    const auto pointFor = [&] (float x)
    {
        const auto out = BandShaping::shape (curve, gains, x, wet);
        // Maps curve space onto the curve area: x = -1 lands on the left edge and x = 1 on the
        // right, while out = 1 lands on the top (bottom - height). With a width of 200, x = 0 maps
        // to left + 100.
        return juce::Point<float> (left + (x + 1.0f) * width / 2.0f, bottom - (out + 1.0f) * height / 2.0f);
    };

    // The start point is placed exactly at -1, so the loop begins one step in and never duplicates
    // it.
    path.startNewSubPath (pointFor (-1.0f));

    for (float x = -1.0f + step; x <= 1.0f; x += step)
        path.lineTo (pointFor (x));
}

juce::Rectangle<float> DistortionController::getMeterBand() const
{
    // Each peak is clamped to its own half, negative to -1..0 and positive to 0..1. The band
    // therefore always spans the centre line and never leaves the curve area.
    const auto negative = juce::jlimit (-1.0f, 0.0f, BandShaping::read (processor.negativePeaks[(size_t) bandIndex]));
    const auto positive = juce::jlimit (0.0f, 1.0f, BandShaping::read (processor.positivePeaks[(size_t) bandIndex]));
    // Uses the same x mapping as the curve, so a level lines up with the matching input on the
    // curve. With peaks of -0.5 and 0.25 and a width of 200, the band runs from left + 50 to left
    // + 125.
    const auto xFor = [this] (float level) { return curveArea.getX() + (level + 1.0f) * curveArea.getWidth() / 2.0f; };

    return juce::Rectangle<float>::leftTopRightBottom (xFor (negative), curveArea.getY(), xFor (positive), curveArea.getBottom());
}

void DistortionController::paint (juce::Graphics& g)
{
    const auto& theme = processor.getCurrentTheme();

    {
        const juce::Graphics::ScopedSaveState clipped (g);
        // Insets the clip by one fiftieth of the height, for example 2 px at a height of 100. This
        // keeps the curve, meter band and overlay inside the frame drawn after this scope.
        g.reduceClipRegion (curveArea.reduced (curveArea.getHeight() / 50.0f).toNearestInt());

        buildTransferCurve (curvePath);

        // The meter band is drawn only with animation on, and before the curve, so the curve lies
        // on top of it.
        if (animate)
        {
            // Forced fully opaque, whatever the theme's text alpha.
            g.setColour (theme.text.withAlpha (1.0f));
            g.fillRect (getMeterBand());
        }

        // Stroked into a member so that its storage is reused from paint to paint.
        curveStroke.createStrokedPath (strokedCurve, curvePath, {}, g.getInternalContext().getPhysicalPixelScaleFactor());
        g.setColour (theme.dimmed);
        g.fillPath (strokedCurve);

        // The marker comes after the curve so it sits on top, and before the overlay so the
        // overlay veils it.
        drawMarker (g, theme);

        // The overlay is chosen afresh at each paint from the pointer state, so repainting alone
        // makes it follow hovering.
        updateInformationOverlay();

        if (informationOverlay.active)
        {
            // The veil is a partly transparent theme background, so the curve stays faintly
            // visible under the text.
            g.setColour (theme.background.withAlpha ((juce::uint8) 0xbf));
            g.fillRoundedRectangle (curveArea, frameCorner);

            juce::String text;
            informationOverlay.textFunction (text);
            g.setFont (QV::getFontDaysOne (curveArea.getHeight() / 4.5f));
            g.setColour (theme.text);
            // The final true shortens the text with an ellipsis when it is too long for the curve
            // area.
            g.drawText (text, curveArea, juce::Justification::centred, true);
        }
    }

    // The frame straddles the edge of the curve area, outside the clip.
    g.setColour (theme.text);
    g.drawRoundedRectangle (curveArea, frameCorner, frameThickness);

    // Runs at the end of the panel's own paint. Children paint after their parent, so they already
    // draw with this frame's theme colours.
    pushThemeToLooks (theme);
}

void DistortionController::drawMarker (juce::Graphics& g, const QV::ThemeManager::Theme& theme) const
{
    const auto c = markerPosition;
    const auto square = juce::Rectangle<float> (markerSize, markerSize).withCentre (c);
    // The halo grows by half the outline on each side, so it matches the outer edge of the stroked
    // square.
    const auto halo = square.expanded (markerOutline / 2.0f);

    // A quarter-turn rotation about the marker's centre turns the rounded square into a diamond
    // without moving it.
    const auto turn = juce::AffineTransform::rotation (juce::MathConstants<float>::pi / 4.0f, c.x, c.y);
    // The translation is applied after the rotation, so the shadow moves straight down on screen
    // rather than along the diamond's axis.
    const auto shadowTurn = turn.translated (0.0f, shadowOffset);

    juce::Path squarePath, haloPath;
    squarePath.addRoundedRectangle (square, markerCorner);
    haloPath.addRoundedRectangle (halo, markerCorner);

    g.setColour (theme.text.withAlpha ((juce::uint8) 0x33));
    g.fillPath (haloPath, shadowTurn);

    g.setColour (theme.accent);
    g.fillPath (squarePath, turn);

    g.setColour (theme.text);
    g.strokePath (squarePath, { markerOutline, juce::PathStrokeType::curved, juce::PathStrokeType::rounded }, turn);
}

void DistortionController::updateInformationOverlay()
{
    // isMouseOverOrDragging keeps a slider's information showing during a drag even after the
    // pointer leaves the slider.
    chooseInformation ([] (juce::Component& c) { return c.isMouseOverOrDragging(); });
}

void DistortionController::chooseInformation (const std::function<bool (juce::Component&)>& isPointerOn)
{
    const auto valueText = [this] (const juce::String& label, const juce::String& baseName)
    {
        // The parameter is looked up once per choice, but its value is read each time the text is
        // built, so the text tracks changes while hovering.
        return [label, &param = parameter (baseName)] (juce::String& text)
        {
            text = label + param.getText (param.getValue(), 128);
        };
    };

    const auto switchText = [] (const juce::String& label, const std::atomic<float>* value)
    {
        return [label, value] (juce::String& text)
        {
            // Any non-zero published value reads as On.
            text = label + (BandShaping::read (value) != 0.0f ? "On" : "Off");
        };
    };

    // In order of precedence; the curve box, the arrows and the display have no information.
    if (isPointerOn (inputSlider.slider))
        informationOverlay.activate (valueText ("Input: ", "input"));
    else if (isPointerOn (outputSlider.slider))
        informationOverlay.activate (valueText ("Output: ", "output"));
    else if (isPointerOn (sensitivitySlider.slider))
        informationOverlay.activate (valueText ("Sensitivity: ", "dynamicsSensitivity"));
    else if (isPointerOn (autoGainButton))
        informationOverlay.activate (switchText ("Auto Gain: ", raw.inputAutoComp));
    else if (isPointerOn (soloButton))
        informationOverlay.activate (switchText ("Solo: ", raw.solo));
    else if (isPointerOn (bypassButton))
        informationOverlay.activate (switchText ("Bypass: ", raw.bypass));
    else if (isPointerOn (attackButton))
        informationOverlay.activate (switchText ("Attack Only: ", raw.processAttack));
    else if (isPointerOn (releaseButton))
        informationOverlay.activate (switchText ("Release Only: ", raw.processRelease));
    else
        informationOverlay.active = false;
}

void DistortionController::pushThemeToLooks (const QV::ThemeManager::Theme& theme)
{
    for (auto* slider : { &inputSlider, &outputSlider })
    {
        slider->look.trackColour = theme.text;
        slider->look.valueColour = theme.accent;
    }

    sensitivitySlider.look.trackColour = theme.text;
    // The sensitivity value is shown in the accent colour only while dynamics mode is active, and
    // dimmed otherwise.
    sensitivitySlider.look.valueColour = dynamicsModeActive ? theme.accent : theme.dimmed;

    curveBoxLook.backgroundColour = theme.background;
    curveBoxLook.foregroundColour = theme.text;

    const auto setIconColours = [] (QV::SimplePathButtonLook& look, juce::Colour off, juce::Colour on)
    {
        look.iconColourOff = off;
        look.iconColourOn = on;
        // Only the looks' other modes draw these; fixed so that every look of the panel is fully set.
        look.outlineColour = juce::Colour (0xff292929);
        look.backgroundColourOff = juce::Colour (0xffbebebe);
        look.backgroundColourOn = juce::Colour (0xfff24f4f);
    };

    setIconColours (previousButtonLook, theme.text, theme.accent);
    setIconColours (nextButtonLook, theme.text, theme.accent);
    // The attack and release toggles use dimmed icons when off and text-coloured icons when on.
    // The arrows use text when off and accent when on.
    setIconColours (attackLook, theme.dimmed, theme.text);
    setIconColours (releaseLook, theme.dimmed, theme.text);
}
