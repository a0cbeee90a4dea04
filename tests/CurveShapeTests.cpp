// Every curve's table against its description: the shape summary (symmetry, extremes, eight sample
// values, slope at 0) and the shape notes (exact regions, bounds, zero crossings, named points), each
// number checked at the precision it is written in.

#include "DistortionFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace
{
using Result = ::testing::AssertionResult;

//==============================================================================
// Reading a table.

struct Curve
{
    // The 501 table entries of one curve; entry k is at input (k - 250) / 50.
    const float* t;

    // Rounds (x + 5) × 50 to an entry index, so 0.58 gives 279. An input off the 0.02 grid is
    // reported as a non-fatal failure of the running test. The index is clamped to 0..500, so
    // inputs outside ±5 read the end entries.
    static int indexOf (double x)
    {
        const int k = (int) std::lround ((x + 5.0) * 50.0);
        EXPECT_NEAR (-5.0 + 0.02 * k, x, 1e-9) << "not a grid input";
        return std::clamp (k, 0, 500);
    }

    // The grid input of entry k: 279 gives 0.58, and 250 gives 0.
    static double inputOf (int k) { return (k - 250) / 50.0; }

    double at (double x) const { return t[indexOf (x)]; }
    // The slope of the single step from entry k to k + 1; k must be at most 499.
    double stepSlope (int k) const { return (t[k + 1] - t[k]) / 0.02; } // from entry k to k + 1
    // The centred slope across the two steps around x. x must lie strictly inside ±5, since
    // entries k - 1 and k + 1 are read.
    double slopeAround (double x) const { const int k = indexOf (x); return (t[k + 1] - t[k - 1]) / 0.04; }

    // Interpolated zero crossings of the table with from < x <= to (0 itself is not a crossing).
    std::vector<double> crossings (double from, double to) const
    {
        std::vector<double> xs;

        // Walks all 500 steps. An entry of exactly 0 between neighbours of opposite, nonzero sign
        // counts as a crossing at its own input. A touch that returns to the same sign counts as
        // no crossing, and so does a run of two or more zeros.
        for (int k = 0; k < 500; ++k)
        {
            const double a = t[k], b = t[k + 1], x0 = inputOf (k);
            double x;

            // A sign change between neighbours is placed by linear interpolation. With a = -0.1
            // and b = 0.3 after input 1.00, the crossing is at 1.00 + 0.02 × 0.25 = 1.005.
            if ((a < 0 && b > 0) || (a > 0 && b < 0))
                x = x0 + 0.02 * a / (a - b);
            else if (b == 0 && a != 0 && k + 2 <= 500 && ((a < 0) != (t[k + 2] < 0)) && t[k + 2] != 0)
                x = inputOf (k + 1); // touches 0 on the grid and carries on across
            else
                continue;

            // from is exclusive and to is inclusive, with 1e-9 of slack for the rounding of grid
            // inputs; crossings at 0 are dropped.
            if (x > from + 1e-9 && x <= to + 1e-9 && std::abs (x) > 1e-9)
                xs.push_back (x);
        }

        return xs;
    }
};

// Half a unit of the last digit written: "0.841" is good to 0.0005, "0.72" to 0.005. Whole numbers are
// read like the three-decimal summary values.
double precisionOf (const char* number)
{
    // "1.0" has one decimal and is good to 0.05, looser than "1", which counts as three decimals
    // and is good to 0.0005.
    const char* dot = std::strchr (number, '.');
    const int decimals = dot == nullptr ? 3 : (int) std::strlen (dot + 1);
    return 0.5 * std::pow (10.0, -decimals);
}

//==============================================================================
// Checks read from the shape notes.

struct NoteCheck
{
    // The label shown when the check fails.
    std::string what;
    // Runs against one curve's table. A failure carries its own detail through the AssertionResult
    // stream.
    std::function<Result (const Curve&)> run;
};

Result pass() { return ::testing::AssertionSuccess(); }
Result fail() { return ::testing::AssertionFailure(); }

// The value is parsed from the written string, and the tolerance is taken from its digits unless
// one is given; at (0.2, "0.841") accepts 0.8405 to 0.8415, plus 1e-9. Everything is captured by
// value, so the check can run after this call returns.
NoteCheck at (double x, const char* y, double tolerance = 0)
{
    const double tol = tolerance > 0 ? tolerance : precisionOf (y);
    return { std::string (y) + " at " + std::to_string (x), [=] (const Curve& c) {
                 const double v = c.at (x);
                 return std::abs (v - std::atof (y)) <= tol + 1e-9 ? pass() : fail() << "is " << v;
             } };
}

// A turn first has to pass the value check. Then the entry must be at least (peak) or at most
// (trough) both neighbours, and equal neighbours still count. At the ends the missing neighbour is
// the entry itself, so peakAt (5, ...) only compares with the entry before it.
NoteCheck turn (double x, const char* y, bool peak)
{
    auto value = at (x, y);
    return { std::string (peak ? "peak " : "trough ") + value.what, [=] (const Curve& c) {
                 if (auto r = value.run (c); ! r)
                     return r;
                 const int k = Curve::indexOf (x);
                 const double v = c.t[k], before = c.t[std::max (k - 1, 0)], after = c.t[std::min (k + 1, 500)];
                 const bool turns = peak ? (v >= before && v >= after) : (v <= before && v <= after);
                 return turns ? pass() : fail() << "neighbours " << before << " and " << after << " around " << v;
             } };
}

NoteCheck peakAt (double x, const char* y) { return turn (x, y, true); }
NoteCheck troughAt (double x, const char* y) { return turn (x, y, false); }

// Looks for interpolated crossings within 0.1 either side of the written position, and passes if
// one lies within the written precision: "1.47" needs a crossing in 1.465 to 1.475.
NoteCheck crossesZeroAt (const char* x)
{
    const double where = std::atof (x), tol = precisionOf (x);
    return { std::string ("crosses 0 at ") + x, [=] (const Curve& c) {
                 for (double found : c.crossings (where - 0.1, where + 0.1))
                     if (std::abs (found - where) <= tol + 1e-9)
                         return pass();
                 return fail() << "no crossing within " << tol;
             } };
}

// Counts crossings in (from, to], so a crossing at 0 or exactly at from is never counted.
NoteCheck zeroCrossings (double from, double to, int count)
{
    return { std::to_string (count) + " zero crossings in (" + std::to_string (from) + ", " + std::to_string (to) + "]", [=] (const Curve& c) {
                 const auto n = (int) c.crossings (from, to).size();
                 return n == count ? pass() : fail() << n << " found";
             } };
}

// Only the gaps between consecutive crossings in (from, to] are checked; with fewer than two
// crossings there is nothing to compare, and the check passes.
NoteCheck crossingSpacing (double from, double to, double least, double most)
{
    return { "zero crossings " + std::to_string (least) + " to " + std::to_string (most) + " apart", [=] (const Curve& c) {
                 const auto xs = c.crossings (from, to);
                 for (size_t i = 1; i < xs.size(); ++i)
                     if (xs[i] - xs[i - 1] < least || xs[i] - xs[i - 1] > most)
                         return fail() << "crossings at " << xs[i - 1] << " and " << xs[i];
                 return pass();
             } };
}

// Every entry from..to within the range.
NoteCheck within (double from, double to, double lo, double hi)
{
    return { "within [" + std::to_string (lo) + ", " + std::to_string (hi) + "] from " + std::to_string (from) + " to " + std::to_string (to),
             [=] (const Curve& c) {
                 // Both ends are included, and each bound has 1e-9 of slack.
                 for (int k = Curve::indexOf (from); k <= Curve::indexOf (to); ++k)
                     if (c.t[k] < lo - 1e-9 || c.t[k] > hi + 1e-9)
                         return fail() << c.t[k] << " at " << Curve::inputOf (k);
                 return pass();
             } };
}

NoteCheck shelf (double from, double to, const char* y)
{
    // The band is the written value plus or minus its precision: "0.33" allows 0.325 to 0.335, and
    // "-1" allows -1.0005 to -0.9995.
    const double v = std::atof (y), tol = precisionOf (y);
    auto range = within (from, to, v - tol, v + tol);
    // Relabelled so that a failure reads as a shelf rather than a plain range.
    range.what = std::string ("holds ") + y + " from " + std::to_string (from) + " to " + std::to_string (to);
    return range;
}

NoteCheck monotone (double from, double to, bool rising)
{
    return { std::string (rising ? "rises" : "falls") + " from " + std::to_string (from) + " to " + std::to_string (to), [=] (const Curve& c) {
                 // The check is non-strict: equal neighbours pass, so a flat stretch counts both
                 // as rising and as falling. The last step compared ends at the entry for to.
                 for (int k = Curve::indexOf (from); k < Curve::indexOf (to); ++k)
                     if (rising ? c.t[k + 1] < c.t[k] : c.t[k + 1] > c.t[k])
                         return fail() << "turns at " << Curve::inputOf (k);
                 return pass();
             } };
}

NoteCheck rising (double from, double to) { return monotone (from, to, true); }
NoteCheck falling (double from, double to) { return monotone (from, to, false); }

// The table follows f to within tolerance (1e-7 for an exact formula).
NoteCheck follows (const char* name, std::function<double (double)> f, double tolerance, double from = -5, double to = 5)
{
    return { std::string ("within ") + std::to_string (tolerance) + " of " + name + " from " + std::to_string (from) + " to " + std::to_string (to),
             [=] (const Curve& c) {
                 // Every grid entry from from to to, both included, is compared with f at that
                 // entry's input.
                 for (int k = Curve::indexOf (from); k <= Curve::indexOf (to); ++k)
                     if (std::abs (c.t[k] - f (Curve::inputOf (k))) > tolerance)
                         return fail() << c.t[k] << " at " << Curve::inputOf (k) << " against " << f (Curve::inputOf (k));
                 return pass();
             } };
}

NoteCheck exactly (const char* name, std::function<double (double)> f, double from = -5, double to = 5)
{
    return follows (name, std::move (f), 1e-7, from, to);
}

// Within tolerance of the straight line between the entries at from and to (1e-6: straight).
NoteCheck straight (double from, double to, double tolerance = 1e-6)
{
    return { "straight from " + std::to_string (from) + " to " + std::to_string (to) + " within " + std::to_string (tolerance),
             [=] (const Curve& c) {
                 // The line runs through the table's own entries at from and to, not through a
                 // formula, so the end entries lie on it and only the entries between are really
                 // tested.
                 const double y0 = c.at (from), y1 = c.at (to);
                 for (int k = Curve::indexOf (from); k <= Curve::indexOf (to); ++k)
                 {
                     const double line = y0 + (y1 - y0) * (Curve::inputOf (k) - from) / (to - from);
                     if (std::abs (c.t[k] - line) > tolerance)
                         return fail() << c.t[k] << " at " << Curve::inputOf (k) << ", the line gives " << line;
                 }
                 return pass();
             } };
}

// Every grid step from..to has a slope in [lo, hi].
NoteCheck slopes (double from, double to, double lo, double hi)
{
    return { "slopes in [" + std::to_string (lo) + ", " + std::to_string (hi) + "] from " + std::to_string (from) + " to " + std::to_string (to),
             [=] (const Curve& c) {
                 // Each step's slope gets 1e-4 of slack on either side, and the last step ends at
                 // to.
                 for (int k = Curve::indexOf (from); k < Curve::indexOf (to); ++k)
                     if (c.stepSlope (k) < lo - 1e-4 || c.stepSlope (k) > hi + 1e-4)
                         return fail() << "slope " << c.stepSlope (k) << " after " << Curve::inputOf (k);
                 return pass();
             } };
}

NoteCheck slopeAround (double x, const char* slope)
{
    const double s = std::atof (slope);
    // The tolerance is a fixed 0.005, whatever digits the slope is written with.
    return { std::string ("slope ") + slope + " around " + std::to_string (x), [=] (const Curve& c) {
                 return std::abs (c.slopeAround (x) - s) <= 0.005 ? pass() : fail() << "slope " << c.slopeAround (x);
             } };
}

// The grid slopes never rise (bending down) or never fall (bending up) from..to.
NoteCheck bends (double from, double to, bool down)
{
    return { std::string ("slopes ") + (down ? "fall" : "rise") + " from " + std::to_string (from) + " to " + std::to_string (to), [=] (const Curve& c) {
                 // Compares each step's slope with the next one, and the last pair ends at to.
                 // Bending down allows the slope to rise by at most 1e-4 from one step to the
                 // next.
                 for (int k = Curve::indexOf (from); k + 1 < Curve::indexOf (to); ++k)
                     if (down ? c.stepSlope (k + 1) > c.stepSlope (k) + 1e-4 : c.stepSlope (k + 1) < c.stepSlope (k) - 1e-4)
                         return fail() << "slope " << c.stepSlope (k) << " then " << c.stepSlope (k + 1) << " after " << Curve::inputOf (k);
                 return pass();
             } };
}

// Flat stretches: runs of at least three equal entries.
NoteCheck shelves (double from, double to, int atLeast)
{
    return { "at least " + std::to_string (atLeast) + " shelves from " + std::to_string (from) + " to " + std::to_string (to), [=] (const Curve& c) {
                 int count = 0, run = 1;
                 for (int k = Curve::indexOf (from) + 1; k <= Curve::indexOf (to); ++k)
                 {
                     // run counts equal entries in a row and restarts at 1 on any change. A shelf
                     // is counted once, when its run reaches 3, so seven equal entries in a row
                     // still count as one shelf.
                     run = c.t[k] == c.t[k - 1] ? run + 1 : 1;
                     count += run == 3 ? 1 : 0;
                 }
                 return count >= atLeast ? pass() : fail() << count << " found";
             } };
}

// Local extremes (of the grid) from..to alternate in sign and have sizes in [lo, hi].
NoteCheck alternatingPeaks (double from, double to, double lo, double hi)
{
    return { "peaks of alternating sign, " + std::to_string (lo) + " to " + std::to_string (hi) + " in size", [=] (const Curve& c) {
                 double previous = 0;
                 // Starts no lower than entry 1, because entry k - 1 is read.
                 for (int k = std::max (Curve::indexOf (from), 1); k <= Curve::indexOf (to); ++k)
                 {
                     const double v = c.t[k], before = c.t[k - 1], after = k < 500 ? c.t[k + 1] : v;
                     // An extreme is strict on the side before and non-strict on the side after,
                     // so a flat top counts once, at its first entry. At entry 500 the entry after
                     // is taken as the entry itself.
                     if (! ((v > before && v >= after) || (v < before && v <= after)))
                         continue;
                     // previous starts at 0, so the first extreme may have either sign. After
                     // that, a product above 0 means two extremes in a row with the same sign.
                     if (std::abs (v) < lo - 1e-9 || std::abs (v) > hi + 1e-9 || v * previous > 0)
                         return fail() << v << " at " << Curve::inputOf (k);
                     previous = v;
                 }
                 return pass();
             } };
}

NoteCheck steepestAtZero()
{
    return { "steepest at 0", [] (const Curve& c) {
                 // The reference is the step from input 0 to 0.02; no step anywhere may be steeper
                 // than it, by magnitude, by more than 1e-4.
                 const double atZero = c.stepSlope (250);
                 for (int k = 0; k < 500; ++k)
                     if (std::abs (c.stepSlope (k)) > std::abs (atZero) + 1e-4)
                         return fail() << "slope " << c.stepSlope (k) << " after " << Curve::inputOf (k);
                 return pass();
             } };
}

// Wraps a one-off check written inline in a row.
NoteCheck custom (std::string what, std::function<Result (const Curve&)> run) { return { std::move (what), std::move (run) }; }

//==============================================================================
// The shape summary of each curve, and its notes.

enum class Symmetry { odd, even, none, nearlyOdd };
// Selects how checkSummary tests the slope at 0.
enum class SlopeKind { centred, sides, jump, vee, flat };

struct Row
{
    const char* name;
    Symmetry symmetry;
    double min, max;
    std::array<double, 8> values; // at -5, -2, -1, -0.5, 0.5, 1, 2, 5
    SlopeKind slopeKind;
    double slope, rightSlope;      // centred slope, the left / right slopes of sides, a V's one-sided size
    // The notes run after the summary, each one reported under its what.
    std::vector<NoteCheck> notes;
};

// The inputs of the eight values in Row, in the same order.
constexpr std::array<double, 8> sampleInputs { -5, -2, -1, -0.5, 0.5, 1, 2, 5 };

// Returns 0 at 0, which matches the exact 0 that checkSummary requires at the table's centre.
double sign (double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }
double clampUnit (double x) { return std::clamp (x, -1.0, 1.0); }
double identity (double x) { return x; }

// Built once on the first call; later calls return the same table, and the test calls it once per
// curve.
const std::vector<Row>& rows()
{
    using S = Symmetry;
    using K = SlopeKind;

    // Rows are in menu order and are matched to curves by name in the test. Summary numbers are
    // checked to 0.0005, while string values in the notes carry their own precision.
    static const std::vector<Row> table {
        { "Linear", S::odd, -1, 1, { -1, -0.4, -0.2, -0.1, 0.1, 0.2, 0.4, 1 }, K::centred, 0.20, 0,
          { exactly ("x/5", [] (double x) { return x / 5; }) } },
        { "Invert", S::odd, -1, 1, { 1, 0.4, 0.2, 0.1, -0.1, -0.2, -0.4, -1 }, K::centred, -0.20, 0,
          { exactly ("-x/5", [] (double x) { return -x / 5; }) } },
        { "Fat", S::odd, -1, 1, { -1, -0.996, -0.978, -0.934, 0.934, 0.978, 0.996, 1 }, K::centred, 7.47, 0,
          { rising (-5, 5), steepestAtZero(), at (0.2, "0.841"), at (0.6, "0.950") } },
        { "Shy", S::odd, -1, 1, { -1, -0.804, -0.782, -0.802, 0.802, 0.782, 0.804, 1 }, K::centred, 0.77, 0,
          { at (0.04, "0.077"), peakAt (0.58, "0.808"), troughAt (1.12, "0.781"), rising (1.12, 5), straight (1.12, 5, 0.03), at (5, "1") } },
        { "Circle", S::odd, -1, 1, { -1, -0.8, -0.6, -0.436, 0.436, 0.6, 0.8, 1 }, K::centred, 4.50, 0,
          { rising (-5, 5), at (1, "0.6"), at (2, "0.8"),
            follows ("the quarter circle", [] (double x) { return sign (x) * std::sqrt (1 - std::pow (1 - std::abs (x) / 5, 2)); }, 0.001),
            custom ("slightly above the quarter circle near 0", [] (const Curve& c) {
                // At 0.02 the quarter circle gives about 0.0894, and the entry must lie above it.
                return c.at (0.02) > std::sqrt (1 - std::pow (1 - 0.02 / 5, 2)) ? pass() : fail();
            }) } },
        { "Stressed", S::odd, -1, 1, { -1, -0.971, -0.958, -0.938, 0.938, 0.958, 0.971, 1 }, K::centred, 18.75, 0,
          { at (0.04, "0.72"), at (0.2, "0.89"), at (1, "0.958"), rising (-5, 5), straight (1, 5, 0.003), at (5, "1") } },
        { "Slide", S::odd, -1, 1, { 1, 0.306, -0.382, -0.933, 0.933, 0.382, -0.306, -1 }, K::centred, 2.44, 0,
          { peakAt (0.32, "1.0"), falling (0.32, 5), crossesZeroAt ("1.47"), at (5, "-1") } },
        { "Fresh", S::odd, -1, 1, { -1, -0.867, -0.238, -0.908, 0.908, 0.238, 0.867, 1 }, K::centred, 9.20, 0,
          { peakAt (0.36, "1"), peakAt (1.62, "1"), troughAt (0.90, "0.2"), troughAt (3.40, "0"), at (5, "1"), within (0, 5, 0, 1) } },
        { "Sabertooth", S::odd, -1, 1, { -1, -0.812, -0.624, -0.414, 0.414, 0.624, 0.812, 1 }, K::centred, 4.28, 0,
          { at (0.2, "0.605"), troughAt (0.38, "0.362"), rising (0.38, 5), at (5, "1") } },
        { "Brickwall", S::odd, -1, 1, { -1, -1, -1, -1, 1, 1, 1, 1 }, K::jump, 0, 0,
          { exactly ("the sign of x", sign) } },

        { "Crisp", S::none, -1, 1, { -1, -0.606, -0.465, -0.306, 0.491, 0.871, 0.930, 1 }, K::sides, 0.61, 0.99,
          { rising (-5, 5), slopes (0, 0.8, 0.92, 1.02), at (0.8, "0.777"), at (1, "0.871"), at (-0.8, "-0.42"),
            slopes (-5, -2, 0.11, 0.15) } },
        { "Loose", S::none, -0.847, 1, { -0.465, -0.791, -0.417, -0.190, 0.363, 0.670, 0.763, 1 }, K::sides, 0.25, 0.25,
          { at (0.2, "0.073"), at (0.6, "0.5"), straight (0.8, 5, 0.02), at (5, "1"), troughAt (-2.40, "-0.847"), at (-5, "-0.465"),
            rising (-2.4, 5), falling (-5, -2.4) } },
        { "Ripple", S::none, -1, 1, { -1, -0.940, -0.861, -0.433, 0.740, 0.913, 0.945, 1 }, K::sides, 2.89, 2.28,
          { at (0.6, "0.815"), at (1, "0.913"), rising (0, 5), troughAt (-0.30, "-0.712"), peakAt (-0.46, "-0.399"), at (-1.2, "-0.906"),
            rising (-5, -0.46) } },
        { "Dented", S::none, -1, 0.922, { -1, -1, -1, -0.974, 0.919, 0.841, 0.631, 0.442 }, K::sides, 8.55, 7.31,
          { shelf (-5, -0.6, "-1"), peakAt (0.56, "0.922"), falling (0.56, 5), at (5, "0.442") } },
        { "Lifted", S::none, -0.375, 1, { -0.375, -0.354, -0.338, -0.323, 0.755, 0.924, 0.959, 1 }, K::sides, 4.15, 2.61,
          { at (0.8, "0.903"), at (5, "1"), at (-0.2, "-0.305"), at (-5, "-0.375"), rising (-5, 5) } },
        { "Stinger", S::none, -1, 1, { 1, -0.621, -1, -0.987, 0.427, 0.477, 0.780, 1 }, K::sides, 4.56, 0.84,
          { peakAt (0.6, "0.482"), troughAt (0.76, "0.460"), rising (0.76, 5), at (5, "1"), shelf (-1.06, -0.58, "-1"), crossesZeroAt ("-3.19"),
            straight (-5, -2, 0.03), at (-5, "1"), falling (-5, -1.06) } },
        { "Abrupt", S::none, -1, 1, { -1, -0.321, -0.001, -0.998, 0.212, 0.325, 0.932, 1 }, K::sides, 0.93, 0.79,
          { at (1.0, "0.325"), at (1.2, "0.860"), rising (0, 5), at (5, "1"), troughAt (-0.54, "-1"), peakAt (-1.38, "0.408"),
            troughAt (-2.18, "-0.354"), peakAt (-2.96, "0.410"), crossesZeroAt ("-1.01"), crossesZeroAt ("-1.77"), crossesZeroAt ("-2.55"),
            crossesZeroAt ("-3.33"), zeroCrossings (-5, 0, 4), rising (-5, -2.96), at (-5, "-1") } },
        { "Rough", S::none, -1, 1, { -1, -0.896, 0.092, -0.145, 0.344, 0.554, 0.797, 1 }, K::sides, 1.72, 1.57,
          { at (0.2, "0.313"), shelf (0.22, 0.46, "0.33"), at (1.58, "0.797"), shelf (1.58, 3.32, "0.797"), straight (3.32, 5), at (5, "1"),
            troughAt (-0.2, "-0.334"), crossesZeroAt ("-0.73"), peakAt (-0.96, "0.145"), crossesZeroAt ("-1.05"), at (-1.6, "-0.882"),
            straight (-5, -1.6, 0.005), at (-5, "-1") } },

        { "Amp", S::odd, -1, 1, { -1, -0.933, -0.779, -0.515, 0.515, 0.779, 0.933, 1 }, K::centred, 1.55, 0,
          { rising (-5, 5), at (0.2, "0.253"), at (0.5, "0.515"), at (1, "0.779"), at (2, "0.933"),
            follows ("x / sqrt(x^2 + 0.674), scaled", [] (double x) { return x / std::sqrt (x * x + 0.674) * std::sqrt (25.674) / 5; }, 0.017) } },
        { "Razor", S::odd, -1, 1, { -1, -0.936, -0.920, -0.816, 0.816, 0.920, 0.936, 1 }, K::centred, 2.85, 0,
          { at (0.6, "0.883"), within (0.66, 4.98, 0.895, 0.955),
            custom ("jagged: turns at least 20 times on the plateau", [] (const Curve& c) {
                // Counts the places where the step slope changes sign, that is, where the table
                // turns.
                int turns = 0;
                // Starts at entry 283 (input 0.66), so the step before it, from 0.64, is also
                // read.
                for (int k = Curve::indexOf (0.66); k < Curve::indexOf (4.98); ++k)
                    turns += c.stepSlope (k) * c.stepSlope (k - 1) < 0 ? 1 : 0;
                return turns >= 20 ? pass() : fail() << turns << " turns";
            }),
            at (5, "1") } },
        { "Neat Fold", S::nearlyOdd, -2, 2, { -2, 0.001, -2, -1.576, 1.577, 2, 0.001, 2 }, K::centred, 4.00, 0,
          { peakAt (1, "2"), at (2, "0", 0.003), troughAt (3, "-2"), at (4, "0", 0.003), peakAt (5, "2"), slopeAround (2, "-4"),
            slopeAround (4, "4"),
            custom ("broader at the peaks than a sine of period 4", [] (const Curve& c) {
                // Entries 251 to 499 cover inputs 0.02 to 4.98. There the table's size must reach
                // that of 2 sin(πx/2), less 0.003; that sine shares the table's peaks at 1, 3 and
                // 5 and its zeros at 2 and 4.
                for (int k = 251; k < 500; ++k)
                {
                    const double x = Curve::inputOf (k), s = 2 * std::sin (M_PI * x / 2);
                    if (std::abs (c.t[k]) < std::abs (s) - 0.003)
                        return fail() << c.t[k] << " at " << x << " inside the sine's " << s;
                }
                return pass();
            }) } },
        { "Bumpy", S::odd, -1, 1, { 1, -1, -0.974, -0.764, 0.764, 0.974, 1, -1 }, K::centred, 2.65, 0,
          { at (0.5, "0.764"), rising (0, 1.34), shelf (1.34, 2.30, "1"), falling (2.3, 5), crossesZeroAt ("3.51"), at (5, "-1") } },
        { "Wavy", S::odd, -1, 1, { -1, -0.399, -0.199, -0.150, 0.150, 0.199, 0.399, 1 }, K::centred, 0.64, 0,
          { follows ("x/5", [] (double x) { return x / 5; }, 0.054),
            custom ("meets x/5 within 0.001 at every integer", [] (const Curve& c) {
                // At each integer from -5 to 5 the entry must be within 0.001 of n / 5, so 0.6 at
                // 3.
                for (int n = -5; n <= 5; ++n)
                    if (std::abs (c.at (n) - n / 5.0) > 0.001 + 1e-9)
                        return fail() << c.at (n) << " at " << n;
                return pass();
            }),
            custom ("steep near even integers, almost flat near odd ones", [] (const Curve& c) {
                // The centred slopes must be at most 0.05 in size at 1 and 3, and at least 0.5 at
                // 2 and 4.
                for (double x : { 1.0, 3.0 })
                    if (std::abs (c.slopeAround (x)) > 0.05)
                        return fail() << "slope " << c.slopeAround (x) << " at " << x;
                for (double x : { 2.0, 4.0 })
                    if (c.slopeAround (x) < 0.5)
                        return fail() << "slope " << c.slopeAround (x) << " at " << x;
                return pass();
            }) } },
        { "Hook", S::odd, -1, 1, { -1, 0.926, 0.646, -0.389, 0.389, -0.646, -0.926, 1 }, K::centred, 2.28, 0,
          { peakAt (0.38, "0.492"), crossesZeroAt ("0.67"), troughAt (2.22, "-0.930"), crossesZeroAt ("4.37"), at (5, "1") } },

        { "Wobbly", S::odd, -1, 1, { -1, -0.280, -0.221, -0.056, 0.056, 0.221, 0.280, 1 }, K::centred, 0.56, 0,
          { peakAt (0.2, "0.103"), troughAt (0.4, "0.023"), at (2.2, "0.29"), at (2.4, "0.325"), at (2.8, "0.657"), rising (0.4, 5), at (5, "1") } },
        { "Pixelated", S::none, -1, 1, { -1, -0.420, -0.220, -0.120, 0.100, 0.200, 0.400, 1 }, K::sides, 0.91, 0.86,
          { rising (-5, 5), at (-0.5, "-0.120"), at (0.5, "0.100"),
            custom ("treads 0.1 wide and 0.02 high along x/5, one step lower for x < 0", [] (const Curve& c) {
                // For x = 0.1 to 5.0 in steps of 0.1, the entry at x is x / 5. The entry at -x is
                // one step lower, at -x / 5 - 0.02, but not below -1; at 0.5 that gives 0.1 and
                // -0.12.
                for (int n = 1; n <= 50; ++n)
                {
                    const double x = 0.1 * n;
                    if (std::abs (c.at (x) - x / 5) > 1e-6 || std::abs (c.at (-x) - std::max (-x / 5 - 0.02, -1.0)) > 1e-6)
                        return fail() << "at +-" << x << ": " << c.at (x) << " and " << c.at (-x);
                    // On the right, each tread reaches 0.04 back toward 0 from its point, and on
                    // the left 0.04 further out: 0.46 must read the same as 0.5, and -0.54 the
                    // same as -0.5.
                    if (c.at (x - 0.04) != c.at (x) || c.at (-x) != c.at (-x - 0.04))
                        return fail() << "no tread at +-" << x;
                }
                return pass();
            }) } },
        { "Mountains", S::odd, -0.997, 0.997, { 0, -0.830, -0.981, -0.459, 0.459, 0.981, 0.830, 0 }, K::centred, 2.89, 0,
          { peakAt (0.18, "0.505"), within (0.26, 0.92, 0.385, 0.505), shelves (0.26, 0.92, 3), peakAt (0.94, "0.997"), falling (0.94, 5),
            shelves (0.94, 3.02, 4), at (1.58, "0.883"), at (2.32, "0.802"), at (3.02, "0.595"), straight (3.02, 5), slopes (3.02, 5, -0.35, -0.25),
            at (5, "0") } },
        { "Comb", S::odd, -1, 1, { 0, -0.099, -0.115, -1, 1, 0.115, 0.099, 0 }, K::centred, 14.16, 0,
          { peakAt (0.5, "1"), peakAt (1.5, "1"), peakAt (2.5, "1"), peakAt (3.5, "1"), peakAt (4.5, "1"), troughAt (1, "0.115"),
            troughAt (2, "0.099"), troughAt (3, "0.081"), troughAt (4, "0.058"), at (5, "0"), within (0, 5, 0, 1) } },
        { "Winding", S::odd, -1, 1, { -1, -0.773, -0.967, 0.604, -0.604, 0.967, 0.773, 1 }, K::centred, -1.11, 0,
          { at (0.5, "-0.604"), peakAt (0.9, "1.0"), troughAt (1.6, "0.044"), peakAt (2.28, "0.889"), troughAt (2.9, "-0.752"),
            peakAt (3.38, "0.378"), troughAt (4.16, "-0.524"), at (5, "1"), crossesZeroAt ("0.67"), crossesZeroAt ("2.61"),
            crossesZeroAt ("3.21"), crossesZeroAt ("3.71"), crossesZeroAt ("4.67"), zeroCrossings (0, 5, 5) } },
        { "Zig Zag", S::odd, -1, 1, { 1, 0.230, -0.626, -0.183, 0.183, 0.626, -0.230, -1 }, K::centred, 5.18, 0,
          { zeroCrossings (0, 5, 25), crossesZeroAt ("0.29"), crossingSpacing (0, 5, 0.15, 0.25), peakAt (0.18, "0.933"),
            alternatingPeaks (0, 5, 0.895, 1.0), at (5, "-1") } },
        { "Bars", S::none, -1, 1, { -1, -1, -1, -1, 1, 0, 1, 1 }, K::jump, 0, 0,
          { custom ("bands 0.2 wide alternate between the sign of x and 0; the edges go either way", [] (const Curve& c) {
                for (int k = 0; k <= 500; ++k)
                {
                    // steps counts entries from the centre, and every 10 entries (0.2 of input)
                    // start a new band: even bands take the sign of x, odd ones 0. At an edge, a
                    // multiple of 10, either band's value is allowed, so entry 270 (0.4) may be 0
                    // or 1 while entry 265 (0.3) must be 0.
                    const int steps = std::abs (k - 250);
                    if (steps == 0)
                        continue;
                    const double s = k > 250 ? 1 : -1;
                    const double inner = (steps - 1) / 10 % 2 == 0 ? s : 0, outer = steps / 10 % 2 == 0 ? s : 0;
                    const bool edge = steps % 10 == 0;
                    if (edge ? (c.t[k] != inner && c.t[k] != outer) : c.t[k] != outer)
                        return fail() << c.t[k] << " at " << Curve::inputOf (k);
                }
                return pass();
            }),
            at (5, "1"), at (-5, "-1"), at (4.9, "1"), at (-4.9, "-1"),
            custom ("not exactly odd", [] (const Curve& c) {
                // Passes at the first pair that are not exact opposites, and fails only if all 250
                // pairs are.
                for (int j = 1; j <= 250; ++j)
                    if (c.t[250 + j] != -c.t[250 - j])
                        return pass();
                return fail();
            }) } },

        { "Triangle-", S::even, -1, 0, { -1, -1, -1, -0.5, -0.5, -1, -1, -1 }, K::vee, 1, 0,
          { exactly ("-|clamp(x, -1, 1)|", [] (double x) { return -std::abs (clampUnit (x)); }) } },
        { "Triangle+", S::even, 0, 1, { 1, 1, 1, 0.5, 0.5, 1, 1, 1 }, K::vee, 1, 0,
          { exactly ("|clamp(x, -1, 1)|", [] (double x) { return std::abs (clampUnit (x)); }) } },
        { "Samurai", S::even, -1, 0, { -1, -0.874, -0.658, -0.172, -0.172, -0.658, -0.874, -1 }, K::flat, 0, 0,
          { within (-5, 5, -1, 0), follows ("-0.69 x^2", [] (double x) { return -0.69 * x * x; }, 0.005, -0.6, 0.6), at (0.2, "-0.027"),
            at (0.6, "-0.249"), at (1, "-0.658"), falling (0, 5), at (5, "-1") } },
        { "Horns", S::even, 0, 1, { 1, 0.662, 0.771, 0.774, 0.774, 0.771, 0.662, 1 }, K::vee, 6.8, 0,
          { within (-5, 5, 0, 1), at (0.2, "0.572"), peakAt (0.70, "0.789"), troughAt (2.78, "0.640"), rising (2.78, 5), at (5, "1") } },
        { "Manta", S::even, -1, 0, { -1, -0.794, -0.543, -0.845, -0.845, -0.543, -0.794, -1 }, K::vee, 0.2, 0,
          { within (-5, 5, -1, 0), at (0.2, "-0.064"), troughAt (0.60, "-0.871"), peakAt (0.82, "-0.489"), falling (0.82, 5), at (5, "-1") } },
        { "Gorge", S::none, 0, 1, { 0.148, 0.148, 0.092, 0.046, 0.091, 0.235, 0.435, 1 }, K::sides, -0.08, 0.57,
          { within (-5, 5, 0, 1), rising (0, 5), shelves (0, 3.6, 5), at (0.2, "0.054"), at (1, "0.235"), at (2, "0.435"), at (3.2, "0.549"),
            at (3.6, "0.838"), straight (3.8, 5), at (5, "1"), falling (-1.66, 0), straight (-1.66, 0, 0.005), at (-1.66, "0.148"),
            shelf (-5, -1.66, "0.148") } },
        { "Spring", S::none, -1, 0, { -1, -0.875, -0.803, -0.569, -0.985, -0.066, -0.312, -1 }, K::sides, 1.57, -0.09,
          { within (-5, 5, -1, 0), at (-0.2, "-0.272"), at (-1, "-0.803"), at (-5, "-1"), rising (-5, 0), troughAt (0.56, "-1"),
            troughAt (1.66, "-1"), troughAt (2.78, "-1"), troughAt (3.88, "-1"), peakAt (1.12, "0"), peakAt (2.22, "0"), peakAt (3.34, "0"),
            peakAt (4.44, "0"), at (5, "-1") } },

        { "Pinch", S::odd, -1, 1, { -1, -0.639, -0.453, -0.250, 0.250, 0.453, 0.639, 1 }, K::centred, 0.65, 0,
          { rising (-5, 5), at (0.2, "0.108"), at (1, "0.453"), at (1.6, "0.589"), straight (1.6, 5, 0.002), slopes (1.6, 5, 0.116, 0.126),
            at (5, "1") } },
        { "Cultured", S::odd, -1, 1, { -1, -0.489, -0.280, -0.158, 0.158, 0.280, 0.489, 1 }, K::centred, 0.40, 0,
          { rising (-5, 5), follows ("sign(x) (|x|/5)^0.8", [] (double x) { return sign (x) * std::pow (std::abs (x) / 5, 0.8); }, 0.009) } },
        { "Plain", S::odd, -1, 1, { -1, -0.973, -0.890, -0.678, 0.678, 0.890, 0.973, 1 }, K::centred, 1.67, 0,
          { rising (-5, 5), bends (0, 5, true), at (0.4, "0.572"), at (0.8, "0.844"), at (1.6, "0.955"), at (3.2, "0.99"), at (5, "1") } },
        { "Sharp", S::odd, -0.999, 0.999, { -0.548, -0.870, -0.969, -0.832, 0.832, 0.969, 0.870, 0.548 }, K::centred, 1.66, 0,
          { slopes (0, 0.5, 1.61, 1.71), peakAt (0.62, "0.999"), falling (0.62, 5), straight (0.62, 5, 0.02), at (5, "0.548") } },
        { "Worn", S::odd, -1, 1, { -1, -0.400, -0.201, -0.101, 0.101, 0.201, 0.400, 1 }, K::centred, 0.23, 0,
          { rising (-5, 5), follows ("x/5", [] (double x) { return x / 5; }, 0.025),
            custom ("an uneven, step-like slope", [] (const Curve& c) {
                // least and most gather the step slopes right of 0. The check asks for a step
                // under 0.1 and one over 0.3, both well away from x / 5's steady slope of 0.2.
                double least = 1, most = 0;
                for (int k = 250; k < 500; ++k)
                    least = std::min (least, c.stepSlope (k)), most = std::max (most, c.stepSlope (k));
                return least < 0.1 && most > 0.3 ? pass() : fail() << "slopes " << least << " to " << most;
            }) } },
        { "Dome", S::odd, -1, 1, { -1, -0.879, -0.688, -0.440, 0.440, 0.688, 0.879, 1 }, K::centred, 0.90, 0,
          { straight (0, 0.42), slopes (0, 0.42, 0.85, 0.95), bends (0, 5, true), at (2.78, "1"), shelf (2.78, 5, "1"),
            custom ("straight pieces of slope about 0.75, 0.42, 0.24 and 0.157", [] (const Curve& c) {
                // Each wanted slope needs at least three steps on the right half within 0.03 of
                // it; those steps need not be next to each other.
                for (double wanted : { 0.75, 0.42, 0.24, 0.157 })
                {
                    int steps = 0;
                    for (int k = 250; k < 500; ++k)
                        steps += std::abs (c.stepSlope (k) - wanted) <= 0.03 ? 1 : 0;
                    if (steps < 3)
                        return fail() << "no piece of slope " << wanted;
                }
                return pass();
            }) } },

        { "Gate", S::odd, -1, 1, { -1, -0.349, -0.132, -0.023, 0.023, 0.132, 0.349, 1 }, K::centred, 0.00, 0,
          { shelf (-0.26, 0.26, "0"), bends (0.26, 0.5, false), at (0.5, "0.023"), straight (0.5, 5), slopes (0.5, 5, 0.2165, 0.2175), at (5, "1"),
            rising (-5, 5) } },
        { "Rev Gate", S::odd, -0.292, 0.292, { 0, 0, 0, -0.162, 0.162, 0, 0, 0 }, K::centred, 1.00, 0,
          { exactly ("x", identity, -0.28, 0.28), peakAt (0.34, "0.292"), straight (0.42, 0.58), slopes (0.42, 0.58, -1.2355, -1.2345),
            bends (0.58, 0.88, false), at (0.88, "0"), shelf (0.88, 5, "0") } },
        { "Hard Clip", S::odd, -1, 1, { -1, -1, -1, -0.5, 0.5, 1, 1, 1 }, K::centred, 1.00, 0,
          { exactly ("clamp(x, -1, 1)", clampUnit) } },
        { "Soft Clip", S::odd, -1, 1, { -1, -0.988, -0.847, -0.500, 0.500, 0.847, 0.988, 1 }, K::centred, 1.00, 0,
          { exactly ("x", identity, -0.7, 0.7), bends (0.7, 2.5, true), at (1, "0.847"), at (1.5, "0.943"), at (2, "0.988"), at (2.5, "1"),
            shelf (2.5, 5, "1"), rising (-5, 5) } },
    };

    return table;
}

// Checks the summary every curve has: an exact 0 at input 0, finite entries within the bound, and
// the extremes and the eight values to 0.0005. Then it checks the symmetry, and finally the slope
// at 0 in the way the row's kind selects.
void checkSummary (const Row& row, const Curve& c)
{
    const float* t = c.t;
    // Neat Fold, the only nearlyOdd row, reaches ±2; every other curve must stay within ±1.
    const double bound = row.symmetry == Symmetry::nearlyOdd ? 2 : 1;

    EXPECT_EQ (t[250], 0.0f);

    for (int k = 0; k <= 500; ++k)
    {
        // These assertions end checkSummary at the first bad entry; the notes for the curve still
        // run afterwards.
        ASSERT_TRUE (std::isfinite (t[k])) << k;
        ASSERT_LE (std::abs (t[k]), bound) << k;
    }

    EXPECT_NEAR (*std::min_element (t, t + 501), row.min, 0.0005) << "min";
    EXPECT_NEAR (*std::max_element (t, t + 501), row.max, 0.0005) << "max";

    for (size_t i = 0; i < sampleInputs.size(); ++i)
        EXPECT_NEAR (c.at (sampleInputs[i]), row.values[i], 0.0005) << "y(" << sampleInputs[i] << ")";

    // Pairs entry 250 + j with entry 250 - j, that is, inputs ±0.02 j.
    for (int j = 1; j <= 250; ++j)
    {
        const double right = t[250 + j], left = t[250 - j];

        switch (row.symmetry)
        {
            case Symmetry::odd: ASSERT_NEAR (left, -right, 1e-7) << "odd at +-" << j * 0.02; break;
            case Symmetry::even: ASSERT_NEAR (left, right, 1e-7) << "even at +-" << j * 0.02; break;
            case Symmetry::nearlyOdd: ASSERT_NEAR (left, -right, 0.003) << "nearly odd at +-" << j * 0.02; break;
            case Symmetry::none: break;
        }
    }

    // One-sided slopes from the entry at 0 to its neighbours at -0.02 and 0.02. For Triangle+, the
    // entries 0.02, 0, 0.02 give -1 and 1: both of size 1 and of opposite sign, as the vee case
    // expects.
    const double leftSlope = (t[250] - t[249]) / 0.02, rightSlope = (t[251] - t[250]) / 0.02;

    switch (row.slopeKind)
    {
        case SlopeKind::centred:
            // For Linear, the entries -0.004 and 0.004 give 0.008 / 0.04 = 0.2.
            EXPECT_NEAR ((t[251] - t[249]) / 0.04, row.slope, 0.005) << "slope at 0";
            break;
        case SlopeKind::sides:
            EXPECT_NEAR (leftSlope, row.slope, 0.005) << "slope left of 0";
            EXPECT_NEAR (rightSlope, row.rightSlope, 0.005) << "slope right of 0";
            break;
        case SlopeKind::jump:
            // A jump goes straight from -1 to 1 across the single entry at 0.
            EXPECT_EQ (t[249], -1.0f);
            EXPECT_EQ (t[251], 1.0f);
            break;
        case SlopeKind::vee:
            EXPECT_NEAR (std::abs (leftSlope), row.slope, 0.005) << "slope left of 0";
            EXPECT_NEAR (std::abs (rightSlope), row.slope, 0.005) << "slope right of 0";
            EXPECT_LT (leftSlope * rightSlope, 0) << "a corner at 0";
            break;
        case SlopeKind::flat:
            EXPECT_NEAR ((t[251] - t[249]) / 0.04, 0.0, 0.005) << "slope at 0";
            break;
    }
}
} // namespace

TEST (CurveShapes, EveryCurveMatchesItsDescription)
{
    // Display names in menu order, used to tie each row to its curve.
    const auto names = getDistortionDisplayNames();
    ASSERT_EQ (rows().size(), (size_t) totalNumDistortionFunctions);

    for (size_t i = 0; i < rows().size(); ++i)
    {
        const auto& row = rows()[i];
        SCOPED_TRACE (row.name);
        // A name mismatch stops the test, since rows and tables are matched by position.
        ASSERT_EQ (names[i], row.name);

        // allDistortionFunctions is in the same menu order as the names.
        const Curve curve { allDistortionFunctions[i]->table };
        checkSummary (row, curve);

        for (const auto& note : row.notes)
            EXPECT_TRUE (note.run (curve)) << note.what;
    }
}
