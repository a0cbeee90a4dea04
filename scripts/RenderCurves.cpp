// Draws the waveshaping curves so people can hold them against their descriptions.
//
//   zontrel_render_curves curves.png                  all 48 curves in one grid, with their names
//   zontrel_render_curves curve.png N [from to]       curve N (1 to 48) alone, optionally only the inputs
//                                                     from..to, with a dot on every table entry

#include <JuceHeader.h>

#include "DistortionFunctions.h"

namespace
{
// The part of a curve to draw: inputs fromX to toX across, outputs -extent to +extent up; the
// defaults cover inputs -5 to 5 and outputs -1 to 1.
struct View
{
    float fromX = -5.0f, toX = 5.0f, extent = 1.0f;
};

// Picks the first step that splits the span into at most 12 intervals: a span of 10 skips 0.02 to
// 0.5 and takes 1.0 (10 lines), a span of 0.5 takes 0.05. Spans wider than 12 get 1.0.
float niceGridStep (float span)
{
    for (float step : { 0.02f, 0.05f, 0.1f, 0.2f, 0.5f, 1.0f })
        if (span / step <= 12.0f)
            return step;

    return 1.0f;
}

void drawCurve (juce::Graphics& g, juce::Rectangle<float> area, const DistortionFunction& curve, const juce::String& title,
                View view, bool showEntries)
{
    g.setColour (juce::Colours::white);
    g.fillRect (area);

    // An 8-pixel margin, with 18 more pixels off the top for the title row drawn below.
    const auto plot = area.reduced (8.0f).withTrimmedTop (18.0f);
    // Maps inputs linearly across the plot and outputs upwards, since screen y grows downwards:
    // -extent lands on the bottom edge, +extent on the top.
    auto toScreen = [&] (float x, float y) {
        return juce::Point<float> (juce::jmap (x, view.fromX, view.toX, plot.getX(), plot.getRight()),
                                   juce::jmap (y, -view.extent, view.extent, plot.getBottom(), plot.getY()));
    };

    // Grid: faint lines at round inputs and at every half of the output range, the axes darker.
    g.setColour (juce::Colour (0xffe4e4e4));
    const float step = niceGridStep (view.toX - view.fromX);

    // Starts at the first multiple of step at or after fromX; the 1e-4 slack keeps the line at toX
    // despite float drift from the repeated additions.
    for (float x = std::ceil (view.fromX / step) * step; x <= view.toX + 1e-4f; x += step)
        g.drawVerticalLine ((int) toScreen (x, 0).x, plot.getY(), plot.getBottom());

    // Five lines: -extent, -extent/2, 0, extent/2 and extent.
    for (float y = -view.extent; y <= view.extent + 1e-4f; y += view.extent / 2)
        g.drawHorizontalLine ((int) toScreen (0, y).y, plot.getX(), plot.getRight());

    g.setColour (juce::Colour (0xff9a9a9a));
    g.drawHorizontalLine ((int) toScreen (0, 0).y, plot.getX(), plot.getRight());

    // The input axis only when input zero lies inside the view.
    if (view.fromX <= 0.0f && view.toX >= 0.0f)
        g.drawVerticalLine ((int) toScreen (0, 0).x, plot.getY(), plot.getBottom());

    g.drawRect (plot);

    // The curve as the audio path reads it: two lookups per pixel.
    juce::Path path;
    // Two samples per horizontal pixel: the 1400-pixel single view leaves a 1384-pixel plot, so
    // 2768 segments.
    const int points = juce::roundToInt (plot.getWidth() * 2.0f);

    for (int i = 0; i <= points; ++i)
    {
        const float x = view.fromX + (view.toX - view.fromX) * (float) i / (float) points;
        const auto p = toScreen (x, curve.processSample (x));
        i == 0 ? path.startNewSubPath (p) : path.lineTo (p);
    }

    g.setColour (juce::Colour (0xff1f5fbf));
    g.strokePath (path, juce::PathStrokeType (1.5f));

    if (showEntries)
    {
        g.setColour (juce::Colour (0xffc03020));

        for (int k = 0; k < DistortionFunction::tableSize; ++k)
        {
            // Entry k is taken to sit at input -5 + 0.02k, so k = 250 is input 0; only entries
            // inside the view, with the same slack, get a dot.
            const float x = -5.0f + 0.02f * (float) k;

            if (x >= view.fromX - 1e-4f && x <= view.toX + 1e-4f)
                g.fillEllipse (juce::Rectangle<float> (4.0f, 4.0f).withCentre (toScreen (x, curve.table[k])));
        }
    }

    g.setColour (juce::Colours::black);
    g.setFont (juce::Font (15.0f, juce::Font::bold));
    g.drawText (title, area.reduced (8.0f, 4.0f).withHeight (18.0f), juce::Justification::centredLeft);

    g.setFont (juce::Font (12.0f));
    g.setColour (juce::Colour (0xff707070));
    // The vertical half-range with no decimals, such as "+-1".
    g.drawText ("+-" + juce::String (view.extent, 0), area.reduced (8.0f, 4.0f).withHeight (18.0f), juce::Justification::centredRight);
}

juce::String titleOf (int index)
{
    // One-based number, two spaces, then the curve's display name.
    return juce::String (index + 1) + "  " + getDistortionDisplayNames()[(size_t) index];
}

// The largest absolute table value; above 1 it is rounded up to a whole number so the curve fits
// (a peak of 1.3 gives 2), otherwise the range stays 1.
float extentOf (const DistortionFunction& curve)
{
    const auto* t = curve.table;
    const float peak = std::abs (*std::max_element (t, t + DistortionFunction::tableSize, [] (float a, float b) { return std::abs (a) < std::abs (b); }));
    return peak > 1.0f ? std::ceil (peak) : 1.0f;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // JUCE's FileOutputStream writes at the end of an existing file, so an old picture would
    // otherwise stay in front of the new data.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}
} // namespace

int main (int argc, char** argv)
{
    // Sets up JUCE's GUI code, which the image, fonts and graphics below rely on.
    juce::ScopedJuceInitialiser_GUI juce;

    const juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : "curves.png");
    juce::Image image;

    // A second argument switches to one curve, numbered from 1 as in the titles.
    if (argc > 2)
    {
        const int n = juce::String (argv[2]).getIntValue();

        if (n < 1 || n > totalNumDistortionFunctions)
        {
            std::cerr << "curve numbers run from 1 to " << totalNumDistortionFunctions << "\n";
            return 2;
        }

        const auto& curve = *allDistortionFunctions[(size_t) n - 1];
        View view;
        view.extent = extentOf (curve);

        // A range needs both ends; a lone third argument is ignored. Both ends are clamped to the
        // inputs -5 to 5.
        if (argc > 4)
        {
            view.fromX = juce::jlimit (-5.0f, 5.0f, (float) juce::String (argv[3]).getDoubleValue());
            view.toX = juce::jlimit (-5.0f, 5.0f, (float) juce::String (argv[4]).getDoubleValue());

            if (view.toX <= view.fromX)
            {
                std::cerr << "the range must run from a smaller to a larger input\n";
                return 2;
            }
        }

        image = juce::Image (juce::Image::RGB, 1400, 800, true);
        juce::Graphics g (image);
        drawCurve (g, image.getBounds().toFloat(), curve, titleOf (n - 1), view, true);
    }
    else
    {
        constexpr int columns = 6, cellWidth = 320, cellHeight = 230;
        // Rounds up so a partial last row still gets space: with 48 curves, 8 rows and a 1920 by
        // 1840 image.
        const int rows = (totalNumDistortionFunctions + columns - 1) / columns;

        image = juce::Image (juce::Image::RGB, columns * cellWidth, rows * cellHeight, true);
        juce::Graphics g (image);
        // This grey shows through the 2-pixel gaps that reduced (2) leaves between cells.
        g.fillAll (juce::Colour (0xffc8c8c8));

        for (int i = 0; i < totalNumDistortionFunctions; ++i)
        {
            const auto cell = juce::Rectangle<int> ((i % columns) * cellWidth, (i / columns) * cellHeight, cellWidth, cellHeight).reduced (2).toFloat();
            const auto& curve = *allDistortionFunctions[(size_t) i];
            View view;
            view.extent = extentOf (curve);
            drawCurve (g, cell, curve, titleOf (i), view, false);
        }
    }

    if (! writePng (image, output))
    {
        std::cerr << "cannot write " << output.getFullPathName() << "\n";
        return 1;
    }

    std::cout << "wrote " << output.getFullPathName() << "\n";
    return 0;
}
