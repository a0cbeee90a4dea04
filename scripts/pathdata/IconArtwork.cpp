#include "IconArtwork.h"

#include <cmath>

namespace IconArtwork
{
namespace
{

// Control-point distance of a cubic that approximates a quarter circle of radius 1.
constexpr double quarterArc = 0.5522847498307936;

using Point = juce::Point<double>;

void moveTo (juce::Path& p, Point a)  { p.startNewSubPath ((float) a.x, (float) a.y); }
void lineTo (juce::Path& p, Point a)  { p.lineTo ((float) a.x, (float) a.y); }

void cubicTo (juce::Path& p, Point c1, Point c2, Point end)
{
    p.cubicTo ((float) c1.x, (float) c1.y, (float) c2.x, (float) c2.y, (float) end.x, (float) end.y);
}

Point onCircle (Point centre, double radius, double angle)
{
    return { centre.x + radius * std::cos (angle), centre.y + radius * std::sin (angle) };
}

/** Appends a circular arc from angle a0 to a1 (radians, either direction; the path must already be
    at its start). The arc is split wherever it crosses an axis direction, so its extreme points are
    segment ends and no control point pokes out of the arc's bounding box. */
void arcTo (juce::Path& p, Point centre, double radius, double a0, double a1)
{
    const double quarter = juce::MathConstants<double>::halfPi;
    std::vector<double> stops { a0 };

    if (a1 > a0)
        for (double a = (std::floor (a0 / quarter) + 1.0) * quarter; a < a1 - 1.0e-9; a += quarter)
            stops.push_back (a);
    else
        for (double a = (std::ceil (a0 / quarter) - 1.0) * quarter; a > a1 + 1.0e-9; a -= quarter)
            stops.push_back (a);

    stops.push_back (a1);

    for (size_t i = 1; i < stops.size(); ++i)
    {
        const double from = stops[i - 1], to = stops[i];

        if (std::abs (to - from) < 1.0e-9)
            continue;

        const double k = 4.0 / 3.0 * std::tan ((to - from) / 4.0) * radius;
        const Point start = onCircle (centre, radius, from), end = onCircle (centre, radius, to);
        cubicTo (p,
                 start + Point (-std::sin (from), std::cos (from)) * k,
                 end - Point (-std::sin (to), std::cos (to)) * k,
                 end);
    }
}

void addDisc (juce::Path& p, Point centre, double radius)
{
    moveTo (p, onCircle (centre, radius, 0.0));
    arcTo (p, centre, radius, 0.0, juce::MathConstants<double>::twoPi);
    p.closeSubPath();
}

//==============================================================================
/** Up and down arrows with rounded corners: the up arrow's tip at y 0, the down arrow's at y 12.5. */
juce::Path dropdownArrows()
{
    juce::Path p;
    p.setUsingNonZeroWinding (true);

    p.startNewSubPath (10.8f, 8.9f);
    p.lineTo (6.1f, 12.3f);
    p.cubicTo (5.8f, 12.5f, 5.4f, 12.5f, 5.1f, 12.3f);
    p.lineTo (0.4f, 8.9f);
    p.cubicTo (-0.3f, 8.4f, 0.0f, 7.3f, 0.9f, 7.3f);
    p.lineTo (10.4f, 7.3f);
    p.cubicTo (11.2f, 7.3f, 11.5f, 8.4f, 10.8f, 8.9f);
    p.closeSubPath();

    p.startNewSubPath (10.8f, 3.6f);
    p.lineTo (6.1f, 0.2f);
    p.cubicTo (5.8f, 0.0f, 5.4f, 0.0f, 5.1f, 0.2f);
    p.lineTo (0.4f, 3.6f);
    p.cubicTo (-0.3f, 4.1f, 0.0f, 5.2f, 0.9f, 5.2f);
    p.lineTo (10.4f, 5.2f);
    p.cubicTo (11.2f, 5.2f, 11.5f, 4.1f, 10.8f, 3.6f);
    p.closeSubPath();

    return p;
}

/** A triangle with rounded corners pointing right, its flat side on x = 0. */
juce::Path rightArrow()
{
    juce::Path p;
    p.setUsingNonZeroWinding (true);

    p.startNewSubPath (0.0f, 7.6f);
    p.lineTo (0.0f, 0.6f);
    p.cubicTo (0.0f, 0.0f, 1.1f, -0.2f, 1.6f, 0.3f);
    p.lineTo (5.0f, 3.7f);
    p.cubicTo (5.2f, 4.0f, 5.2f, 4.3f, 5.0f, 4.5f);
    p.lineTo (1.6f, 8.0f);
    p.cubicTo (1.1f, 8.5f, 0.0f, 8.2f, 0.0f, 7.6f);
    p.closeSubPath();

    return p;
}

//==============================================================================
/** A horizontal chain link: two C-shaped loops facing each other, joined by a bar across the gap. */
juce::Path lockLink()
{
    constexpr double height = lockHeight, width = lockWidth;
    constexpr double wall = 4.0;
    constexpr double loopEnd = 20.7;                       // where the loop's open ends stop
    constexpr double outerRadius = height / 2.0;           // the closed side is a half circle
    constexpr double innerRadius = outerRadius - wall;
    constexpr double endRadius = wall / 2.0;               // round ends of the two arms
    constexpr double endCentreX = loopEnd - endRadius;
    const double pi = juce::MathConstants<double>::pi, halfPi = pi / 2.0;

    const Point loopCentre { outerRadius, outerRadius };

    juce::Path loop;
    moveTo (loop, { endCentreX, 0.0 });
    lineTo (loop, { outerRadius, 0.0 });
    arcTo (loop, loopCentre, outerRadius, -halfPi, -3.0 * halfPi);               // outer half circle
    lineTo (loop, { endCentreX, height });
    arcTo (loop, { endCentreX, height - endRadius }, endRadius, halfPi, -halfPi); // lower arm's end
    lineTo (loop, { outerRadius, height - wall });
    arcTo (loop, loopCentre, innerRadius, halfPi, 3.0 * halfPi);                  // inner half circle
    lineTo (loop, { endCentreX, wall });
    arcTo (loop, { endCentreX, endRadius }, endRadius, halfPi, -halfPi);          // upper arm's end
    loop.closeSubPath();

    juce::Path p;
    p.setUsingNonZeroWinding (true);
    p.addPath (loop);
    p.addPath (loop, juce::AffineTransform::scale (-1.0f, 1.0f).translated ((float) width, 0.0f));

    // The bar: 4 units thick with round ends, centred between the loops.
    constexpr double barLeft = 14.5, barRight = width - barLeft, barTop = 6.4, barRadius = 2.0;
    const double barMid = barTop + barRadius;
    moveTo (p, { barLeft + barRadius, barTop });
    lineTo (p, { barRight - barRadius, barTop });
    arcTo (p, { barRight - barRadius, barMid }, barRadius, -halfPi, halfPi);
    lineTo (p, { barLeft + barRadius, barTop + 2.0 * barRadius });
    arcTo (p, { barLeft + barRadius, barMid }, barRadius, halfPi, 3.0 * halfPi);
    p.closeSubPath();

    return p;
}

//==============================================================================
/** The brand mark: a ribbon of two sine periods with round ends, filling the mark's box from edge to
    edge, and two dots tucked under its first crest and over its last trough. The wave alone is the
    part drawn on top in the text colour; the dots show in the accent colour beneath it. */
struct LogoMark
{
    juce::Path wave, full;
};

LogoMark logoMark()
{
    constexpr double boxWidth = logoWidth, boxHeight = logoHeight;
    constexpr double halfThickness = 3.5;
    constexpr int periods = 2, segmentsPerPeriod = 12;    // a multiple of 4 puts every crest on a segment end
    const double twoPi = juce::MathConstants<double>::twoPi, pi = juce::MathConstants<double>::pi;

    const double x0 = halfThickness, x1 = boxWidth - halfThickness;
    const double midY = boxHeight / 2.0;
    const double amplitude = midY - halfThickness;
    const double period = (x1 - x0) / periods;

    auto centre = [&] (double u) -> Point
    {
        return { x0 + u * (x1 - x0), midY - amplitude * std::sin (twoPi * periods * u) };
    };

    auto tangent = [&] (double u) -> Point
    {
        const Point d { x1 - x0, -amplitude * twoPi * periods * std::cos (twoPi * periods * u) };
        return d / d.getDistanceFromOrigin();
    };

    // The ribbon's two edges, offset from the centre line along its normal.
    auto edge = [&] (double u, double side) -> Point
    {
        const Point t = tangent (u);
        return centre (u) + Point (-t.y, t.x) * (side * halfThickness);
    };

    auto edgeVelocity = [&] (double u, double side) -> Point
    {
        constexpr double h = 1.0e-6;
        return (edge (u + h, side) - edge (u - h, side)) / (2.0 * h);
    };

    const int segments = periods * segmentsPerPeriod;

    // Hermite segments between samples of the exact offset curve, as cubics.
    auto traceEdge = [&] (juce::Path& p, double side, bool forwards)
    {
        for (int i = 0; i < segments; ++i)
        {
            const double ua = forwards ? (double) i / segments : 1.0 - (double) i / segments;
            const double ub = forwards ? (double) (i + 1) / segments : 1.0 - (double) (i + 1) / segments;
            const double step = (ub - ua) / 3.0;
            cubicTo (p, edge (ua, side) + edgeVelocity (ua, side) * step,
                        edge (ub, side) - edgeVelocity (ub, side) * step,
                        edge (ub, side));
        }
    };

    auto angleOf = [] (Point v) { return std::atan2 (v.y, v.x); };

    juce::Path wave;
    wave.setUsingNonZeroWinding (true);

    const Point endNormal { -tangent (1.0).y, tangent (1.0).x };
    const Point startNormal { -tangent (0.0).y, tangent (0.0).x };

    moveTo (wave, edge (0.0, 1.0));
    traceEdge (wave, 1.0, true);
    arcTo (wave, centre (1.0), halfThickness, angleOf (endNormal), angleOf (endNormal) - pi);
    traceEdge (wave, -1.0, false);
    arcTo (wave, centre (0.0), halfThickness, angleOf (startNormal) + pi, angleOf (startNormal));
    wave.closeSubPath();

    constexpr double dotRadius = 4.5, dotDrop = 24.5;
    juce::Path full (wave);
    addDisc (full, { x0 + period / 4.0, dotDrop }, dotRadius);
    addDisc (full, { x1 - period / 4.0, boxHeight - dotDrop }, dotRadius);

    // Pin the mark to its nominal box exactly, whatever float rounding did to the extremes.
    const auto fit = full.getTransformToScaleToFit (0.0f, 0.0f, (float) boxWidth, (float) boxHeight, false);
    wave.applyTransform (fit);
    full.applyTransform (fit);

    return { wave, full };
}

juce::String cArray (const juce::MemoryBlock& block)
{
    juce::String out;
    const auto* bytes = static_cast<const unsigned char*> (block.getData());

    for (size_t i = 0; i < block.getSize(); ++i)
    {
        out << (i % 16 == 0 ? "\n    " : " ") << juce::String::formatted ("0x%02x", bytes[i]);

        if (i + 1 < block.getSize())
            out << ",";
    }

    return out;
}

} // namespace

//==============================================================================
std::vector<Icon> buildAll()
{
    auto logo = logoMark();

    return {
        { "dropdownArrows", "Up and down arrows drawn at the right end of a dropdown box.", dropdownArrows() },
        { "rightArrow", "Right-pointing triangle: sub-menu items, previous/next buttons (turned for previous).", rightArrow() },
        { "lockLink", "Chain link of the band-lock toggle.", lockLink() },
        { "logoFull", "The brand mark: the wave with its two dots (filled in the accent colour).", logo.full },
        { "logoWave", "The wave of the brand mark alone (filled over logoFull in the text colour).", logo.wave },
    };
}

juce::MemoryBlock toPathData (const juce::Path& path)
{
    juce::MemoryOutputStream out;
    path.writePathToStream (out);
    out.writeShort (0); // padding after the end marker; the loader stops at the marker
    return out.getMemoryBlock();
}

juce::String generateHeader (const std::vector<Icon>& icons)
{
    juce::String out;
    out << "// Written by the zontrel_make_path_data tool from scripts/pathdata/IconArtwork.cpp: edit the\n"
           "// artwork there and run the tool, never this file.\n"
           "#pragma once\n\n"
           "#include <cstddef>\n\n"
           "/** Icons in JUCE's path stream format: load them with juce::Path::loadPathFromData. */\n"
           "namespace QV::PathDatas\n{\n\n";

    for (const auto& icon : icons)
        out << "/** " << icon.description << " */\n"
            << "extern const unsigned char " << icon.name << "[" << (int) toPathData (icon.path).getSize() << "];\n\n";

    out << "} // namespace QV::PathDatas\n";
    return out;
}

juce::String generateSource (const std::vector<Icon>& icons)
{
    juce::String out;
    out << "// Written by the zontrel_make_path_data tool from scripts/pathdata/IconArtwork.cpp: edit the\n"
           "// artwork there and run the tool, never this file.\n"
           "#include \"QV_PathDatas.h\"\n\n"
           "namespace QV::PathDatas\n{\n\n";

    for (const auto& icon : icons)
    {
        const auto data = toPathData (icon.path);
        out << "const unsigned char " << icon.name << "[" << (int) data.getSize() << "] = {"
            << cArray (data) << "\n};\n\n";
    }

    out << "} // namespace QV::PathDatas\n";
    return out;
}

} // namespace IconArtwork
