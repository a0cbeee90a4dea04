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

/** Appends, to a path already at its start, one edge of a thick line: the centre line offset sideways
    by `offset` (positive to the right of the direction of travel, in y-down coordinates), over the
    parameter range 0..1 or back. The edge is traced as Hermite cubics through samples of the exact
    offset curve, so it follows the centre line's curvature with few segments. */
template <typename CentreFn, typename TangentFn>
void traceOffsetEdge (juce::Path& p, CentreFn centre, TangentFn unitTangent, double offset, int pieces, bool forwards)
{
    auto edge = [&] (double u) -> Point
    {
        const Point t = unitTangent (u);
        return centre (u) + Point (-t.y, t.x) * offset;
    };

    auto edgeVelocity = [&] (double u) -> Point
    {
        constexpr double h = 1.0e-6;
        return (edge (u + h) - edge (u - h)) / (2.0 * h);
    };

    for (int i = 0; i < pieces; ++i)
    {
        const double ua = forwards ? (double) i / pieces : 1.0 - (double) i / pieces;
        const double ub = forwards ? (double) (i + 1) / pieces : 1.0 - (double) (i + 1) / pieces;
        const double step = (ub - ua) / 3.0;
        cubicTo (p, edge (ua) + edgeVelocity (ua) * step,
                    edge (ub) - edgeVelocity (ub) * step,
                    edge (ub));
    }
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

    const int segments = periods * segmentsPerPeriod;

    auto traceEdge = [&] (juce::Path& p, double side, bool forwards)
    {
        traceOffsetEdge (p, centre, tangent, side * halfThickness, segments, forwards);
    };

    auto angleOf = [] (Point v) { return std::atan2 (v.y, v.x); };

    juce::Path wave;
    wave.setUsingNonZeroWinding (true);

    const Point endNormal { -tangent (1.0).y, tangent (1.0).x };
    const Point startNormal { -tangent (0.0).y, tangent (0.0).x };

    moveTo (wave, centre (0.0) + startNormal * halfThickness);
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

//==============================================================================
/** Pins a path to its nominal box exactly, whatever float rounding did to its extremes. */
void fitToBox (juce::Path& p, double width, double height)
{
    p.applyTransform (p.getTransformToScaleToFit (0.0f, 0.0f, (float) width, (float) height, false));
}

/** The attack toggle's arrow, pointing up: a chevron head with round arm ends over a shaft with a
    round lower end. Both parts wind the same way, so where they overlap they stay filled. */
juce::Path dynamicsArrowUp()
{
    constexpr double width = dynamicsArrowWidth, height = dynamicsArrowHeight;
    constexpr double armRadius = 4.0;                              // half the arms' thickness
    constexpr double armEndY = 21.0 - armRadius;                   // the arm ends reach down to y 21
    constexpr double shaftLeft = 12.5, shaftRight = 20.4, shaftTop = 8.0;
    const double pi = juce::MathConstants<double>::pi;

    const Point apex { width / 2.0, armRadius };                   // its round outer corner is the tip at y 0
    const Point leftEnd { armRadius, armEndY }, rightEnd { width - armRadius, armEndY };

    auto angleOf = [] (Point v) { return std::atan2 (v.y, v.x); };

    // Outward normals of the two arms (pointing up and away from the shaft).
    const Point leftDir = (apex - leftEnd) / (apex - leftEnd).getDistanceFromOrigin();
    const Point leftNormal { leftDir.y, -leftDir.x };
    const Point rightNormal { -leftNormal.x, leftNormal.y };

    // Where the arms' inner edges meet, on the axis under the apex.
    const Point innerLeft = leftEnd - leftNormal * armRadius;
    const Point inner { apex.x, innerLeft.y + (apex.x - innerLeft.x) / leftDir.x * leftDir.y };

    juce::Path p;
    p.setUsingNonZeroWinding (true);

    moveTo (p, leftEnd + leftNormal * armRadius);
    lineTo (p, apex + leftNormal * armRadius);
    arcTo (p, apex, armRadius, angleOf (leftNormal), angleOf (rightNormal));
    lineTo (p, rightEnd + rightNormal * armRadius);
    arcTo (p, rightEnd, armRadius, angleOf (rightNormal), angleOf (rightNormal) + pi);
    lineTo (p, inner);
    lineTo (p, innerLeft);
    arcTo (p, leftEnd, armRadius, angleOf (leftNormal) + pi, angleOf (leftNormal) + 2.0 * pi);
    p.closeSubPath();

    // The shaft starts inside the head, so the two join without a seam.
    const double shaftRadius = (shaftRight - shaftLeft) / 2.0;
    moveTo (p, { shaftLeft, shaftTop });
    lineTo (p, { shaftRight, shaftTop });
    lineTo (p, { shaftRight, height - shaftRadius });
    arcTo (p, { shaftLeft + shaftRadius, height - shaftRadius }, shaftRadius, 0.0, pi);
    p.closeSubPath();

    return p;
}

juce::Path dynamicsArrowDown()
{
    auto p = dynamicsArrowUp();
    p.applyTransform (juce::AffineTransform::verticalFlip (dynamicsArrowHeight));
    return p;
}

//==============================================================================
struct Cubic
{
    Point p0, p1, p2, p3;

    Point at (double u) const
    {
        const double v = 1.0 - u;
        return p0 * (v * v * v) + p1 * (3.0 * v * v * u) + p2 * (3.0 * v * u * u) + p3 * (u * u * u);
    }

    Point velocity (double u) const
    {
        const double v = 1.0 - u;
        return (p1 - p0) * (3.0 * v * v) + (p2 - p1) * (6.0 * v * u) + (p3 - p2) * (3.0 * u * u);
    }
};

Cubic straight (Point a, Point b)
{
    return { a, a + (b - a) / 3.0, b - (b - a) / 3.0, b };
}

/** Appends the outline of a thick line with round ends along a centre line of joined cubics (each
    continuing in the direction the previous one ends in). */
void addThickLine (juce::Path& p, const std::vector<Cubic>& centre, double halfThickness, int piecesPerCubic)
{
    const double pi = juce::MathConstants<double>::pi;

    auto tangent = [] (const Cubic& c, double u) { return c.velocity (u) / c.velocity (u).getDistanceFromOrigin(); };
    auto normal = [&] (const Cubic& c, double u) { return Point (-tangent (c, u).y, tangent (c, u).x); };

    auto traceEdge = [&] (const Cubic& c, double side, bool forwards)
    {
        traceOffsetEdge (p, [&] (double u) { return c.at (u); }, [&] (double u) { return tangent (c, u); },
                         side * halfThickness, piecesPerCubic, forwards);
    };

    auto angleOf = [] (Point v) { return std::atan2 (v.y, v.x); };

    const auto& first = centre.front();
    const auto& last = centre.back();

    moveTo (p, first.p0 + normal (first, 0.0) * halfThickness);

    for (const auto& c : centre)
        traceEdge (c, 1.0, true);

    const double endAngle = angleOf (normal (last, 1.0));
    arcTo (p, last.p3, halfThickness, endAngle, endAngle - pi);

    for (auto c = centre.rbegin(); c != centre.rend(); ++c)
        traceEdge (*c, -1.0, false);

    const double startAngle = angleOf (normal (first, 0.0));
    arcTo (p, first.p0, halfThickness, startAngle + pi, startAngle);
    p.closeSubPath();
}

/** Band-count icon: `bands` crossover responses side by side, each a flat top whose ends slope down
    to the bottom edge, neighbours' slopes crossing. Every band is its own outline, all wound alike,
    so the crossings stay filled. All four counts share one box, so the button keeps its icon size. */
juce::Path bandLayout (int bands)
{
    constexpr double width = bandLayoutWidth, height = bandLayoutHeight;
    constexpr double halfThickness = 2.2;
    constexpr double skirtWidth = 11.0;    // horizontal run of a slope, from the top to the line's end
    constexpr double kneeGap = 11.0;       // between one band's top and the next band's
    constexpr double endSlope = 1.15;      // radians below horizontal at the line's ends

    const double top = halfThickness, bottom = height - halfThickness;
    const double drop = bottom - top;
    const double span = width - 2.0 * halfThickness;
    const double flat = (span - 2.0 * skirtWidth - (bands - 1) * kneeGap) / bands;

    const Point endDir { std::cos (endSlope), std::sin (endSlope) };

    juce::Path p;
    p.setUsingNonZeroWinding (true);

    for (int b = 0; b < bands; ++b)
    {
        const double kneeLeft = halfThickness + skirtWidth + b * (flat + kneeGap);
        const double kneeRight = kneeLeft + flat;
        const Point leftEnd { kneeLeft - skirtWidth, bottom }, rightEnd { kneeRight + skirtWidth, bottom };
        const Point leftKnee { kneeLeft, top }, rightKnee { kneeRight, top };

        const Point mirroredDir { -endDir.x, endDir.y };

        addThickLine (p,
                      { { leftEnd, leftEnd - mirroredDir * (drop * 0.4), leftKnee - Point (skirtWidth * 0.6, 0.0), leftKnee },
                        straight (leftKnee, rightKnee),
                        { rightKnee, rightKnee + Point (skirtWidth * 0.6, 0.0), rightEnd - endDir * (drop * 0.4), rightEnd } },
                      halfThickness, 4);
    }

    fitToBox (p, width, height);
    return p;
}

//==============================================================================
/** Two thick arcs around a circle, each ending in an arrow head that points at the other's round
    tail. The heads sit at the top and bottom, their barbs setting the height; the arcs' outer
    edges set the width. */
juce::Path randomizeArrows()
{
    constexpr double width = randomizeWidth, height = randomizeHeight;
    constexpr double halfThickness = 2.5;
    constexpr double radius = width / 2.0 - halfThickness;         // of the arcs' centre line
    constexpr double barb = height / 2.0 - radius;                 // head's half width
    constexpr double headAngle = 0.5;                              // radians from the head's base to its tip
    constexpr double gapAngle = 0.3;                               // between a tip and the next tail
    const double pi = juce::MathConstants<double>::pi, halfPi = pi / 2.0;

    const Point centre { width / 2.0, height / 2.0 };

    juce::Path arrow;
    const double base = 3.0 * halfPi;                              // head's base at the top
    const double tail = halfPi + headAngle + gapAngle;             // the other head's tip points here

    moveTo (arrow, onCircle (centre, radius + halfThickness, tail));
    arcTo (arrow, centre, radius + halfThickness, tail, base);
    lineTo (arrow, onCircle (centre, radius + barb, base));
    lineTo (arrow, onCircle (centre, radius, base + headAngle));
    lineTo (arrow, onCircle (centre, radius - barb, base));
    lineTo (arrow, onCircle (centre, radius - halfThickness, base));
    arcTo (arrow, centre, radius - halfThickness, base, tail);

    // Round tail: half a circle around the centre line's end.
    const Point tailCentre = onCircle (centre, radius, tail);
    arcTo (arrow, tailCentre, halfThickness, tail + pi, tail + 2.0 * pi);
    arrow.closeSubPath();

    juce::Path p;
    p.setUsingNonZeroWinding (true);
    p.addPath (arrow);
    p.addPath (arrow, juce::AffineTransform::rotation ((float) pi, (float) centre.x, (float) centre.y));
    return p;
}

//==============================================================================
/** A gear of eight flat-topped teeth around a round hole; the hole winds against the outline. */
juce::Path gear()
{
    constexpr int teeth = 8;
    constexpr double tipRadius = 12.1, rootRadius = 9.0, holeRadius = 4.2;
    const double twoPi = juce::MathConstants<double>::twoPi;
    const double pitch = twoPi / teeth;
    const double tipHalf = pitch * 0.2, rootHalf = pitch * 0.3;  // half widths of a tooth's top and base

    const Point centre { tipRadius, tipRadius };

    juce::Path p;
    p.setUsingNonZeroWinding (true);

    moveTo (p, onCircle (centre, tipRadius, -tipHalf));

    for (int i = 0; i < teeth; ++i)
    {
        const double mid = i * pitch;
        arcTo (p, centre, tipRadius, mid - tipHalf, mid + tipHalf);
        lineTo (p, onCircle (centre, rootRadius, mid + rootHalf));
        arcTo (p, centre, rootRadius, mid + rootHalf, mid + pitch - rootHalf);
        lineTo (p, onCircle (centre, tipRadius, mid + pitch - tipHalf));
    }

    p.closeSubPath();

    moveTo (p, onCircle (centre, holeRadius, 0.0));
    arcTo (p, centre, holeRadius, 0.0, -twoPi);
    p.closeSubPath();

    fitToBox (p, gearWidth, gearHeight);
    return p;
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
        { "processAttack", "Up arrow of a band's attack-only toggle.", dynamicsArrowUp() },
        { "processRelease", "Down arrow of a band's release-only toggle.", dynamicsArrowDown() },
        { "bandLayout1", "Band-count button with one band: a single crossover response.", bandLayout (1) },
        { "bandLayout2", "Band-count button with two bands: two responses crossing in the middle.", bandLayout (2) },
        { "bandLayout3", "Band-count button with three bands.", bandLayout (3) },
        { "bandLayout4", "Band-count button with four bands.", bandLayout (4) },
        { "randomize", "Two arrows chasing each other round a circle: the randomize button.", randomizeArrows() },
        { "settingsButton", "Gear of the settings button and of the settings panel's theme edit button.", gear() },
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
